// The status item's title (the time left of a session) and its length.

#include <optional>
#include <string>
#include <string_view>

#include "core/KorvSession.h"
#include "core/StatusTitleFormat.h"
#include "interface/debug/DebugScope.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuSession.h"
#include "interface/status/SystemBlockNote.h"
#include "platform/Platform.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"

namespace {

// The text without its first n characters (UTF-8 code points).
std::string dropLeadingCharacters(const std::string& text, size_t n) {
    size_t at = 0;
    while (n > 0 && at < text.size()) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
            ++at;
        }
        --n;
    }
    return text.substr(at);
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return;
    }
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

constexpr double kLargeTitleSize = 14.0;
constexpr double kSmallTitleSize = 11.0;

}  // namespace

void StatusMenu::applyStatusItemAttributedTitle(const std::string& title) {
    DebugScope scope(console_, "applyStatusItemAttributedTitle", DebugExit::EndPrefix);
    std::string text = title;

    // Tidying: a leading zero-hours part goes, except for an until-clock session.
    const KorvSession* session = session_.record();
    if (text.find("00: ") != std::string::npos && !(session && session->isClockBased())) {
        text = " " + dropLeadingCharacters(text, 2);
    }
    // In the units form, a zero-minutes part between hours and seconds goes.
    const auto& strings = *platform_.strings;
    const std::string secondsUnit = strings.localized("duration_abbrv_seconds_s");
    const std::string minutesUnit = strings.localized("duration_abbrv_minutes_m");
    if (titleFormat.get() == StatusTitleFormatUnits &&
        text.find(secondsUnit) != std::string::npos && text.find("00" + minutesUnit) != std::string::npos) {
        replaceAll(text, " 00" + minutesUnit, " ");
    }

    const int64_t sizeIndex = titleFontSize.get();
    const double size = sizeIndex == 0 ? kLargeTitleSize : sizeIndex == 1 ? kSmallTitleSize : 0.0;
    auto attributes = platform::ui::TextAttributes::ofFont(platform::ui::Font::monospacedDigitSystem(size));
    if (sizeIndex == 1) {
        attributes = attributes.withBaselineOffset(-1.0);
    }
    updateStatusItemAttributedTitle(platform::ui::AttributedString(std::move(text), attributes));
}

void StatusMenu::updateStatusItemFontSize() {
    DebugScope scope(console_, "updateStatusItemFontSize");
    if (!statusItem || !statusItem->button()) {
        return;
    }
    const auto& shown = statusItem->button()->attributedTitle();
    applyStatusItemAttributedTitle(shown ? shown->string() : statusItem->button()->title());
}

void StatusMenu::updateStatusItemAttributedTitle(const platform::ui::AttributedString& title) {
    DebugScope scope(console_, "updateStatusItemAttributedTitle", DebugExit::EndPrefix);
    if (statusItem && statusItem->button()) {
        statusItem->button()->setAttributedTitle(title);
    }
    updateStatusItemToolTip();
    setStatusBarItemLength(nullptr);
}

void StatusMenu::updateStatusItemTitle(const std::string& title) {
    DebugScope scope(console_, "updateStatusItemTitle", DebugExit::EndPrefix);
    if (statusItem && statusItem->button()) {
        statusItem->button()->setTitle(title);
    }
    updateStatusItemToolTip();
    setStatusBarItemLength(nullptr);
}

// Every title change passes here. The tooltip says only what stays true
// until the next change of the title, whenever that comes: the time a timed
// session ends, or that the session has no end time of its own; never a
// count that would stand still between ticks. So it follows the session also
// while the menu is open (a panel may ask for the menu without showing it):
// the open menu's ticks leave it as it is.
void StatusMenu::updateStatusItemToolTip() {
    if (!statusItem || !statusItem->button()) {
        return;
    }
    std::string tip;
    if (sessionIsRunning()) {
        std::optional<platform::Date> end = session_.clockSessionEnd();
        if (!end && session_.countingDown()) {
            // A countdown ends on the monotonic clock; shown as the wall-clock time it reaches.
            end = platform_.clock->now() + session_.countdownSecondsLeft();
        }
        tip = end ? platform::format(platform_.strings->localized("status_tip_ends_at"),
                                     {session_.record()->endTimeText(*end, use24HourClock.get())})
                  : sessionTimeRemainingText();
        if (const std::string note = systemBlockNote(platform_); !note.empty()) tip += "\n" + note;
    }
    statusItem->button()->setToolTip(tip);
}

void StatusMenu::setStatusBarItemLength(platform::Object*) {
    DebugScope scope(console_, "setStatusBarItemLength", DebugExit::EndPrefix);
    const int64_t pixels = padding.get();
    const bool timeTitleOff = !showTime.get();

    if (statusItem) {
        const auto& button = statusItem->button();
        if (timeTitleOff && managePadding.get() && button) {
            button->setTitle("");
            const double imageWidth = button->image() ? button->image()->size().width : 0.0;
            statusItem->setLength(imageWidth + static_cast<double>(pixels));
        } else {
            statusItem->setLength(platform::ui::StatusItem::VariableLength);
        }
    }

    // Rewritten only when the number changes: this runs with every title.
    if (pAppr_StatusItemPadSldrLbl && pixels != shownPaddingPixels) {
        shownPaddingPixels = pixels;
        const auto& strings = *platform_.strings;
        pAppr_StatusItemPadSldrLbl->setStringValue(platform::format(
            "%i %@", {pixels, strings.localized(pixels < 2 ? "gen_use_pixel" : "gen_use_pixels")}));
    }
}

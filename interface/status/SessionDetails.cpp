// The session-details item at the top of the status menu: a view with the
// details text (title, time left, why the session runs) and an end button,
// with the tagged separator below it.

#include <algorithm>
#include <string>

#include "core/KorvSession.h"
#include "core/StatusMenuItemTag.h"
#include "interface/debug/DebugConsole.h"
#include "interface/debug/DebugScope.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuSession.h"
#include "interface/status/SystemBlockNote.h"
#include "platform/Platform.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/TextMeasurer.h"

namespace ui = platform::ui;

namespace {

// A line break and four blanks before each detail line.
constexpr std::string_view kDetailIndent = "\n    ";
// The length of kDetailIndent: one line break and four blanks.
constexpr size_t kDetailIndentLength = 5;
constexpr double kTitleFontSize = 14.0;
constexpr double kDetailFontSize = 11.0;
// The view's frame is never narrower than this, even when no measurer is available and the
// measured width stays 0.
constexpr double kMinimumDetailsWidth = 310.0;
// The height is fixed whether or not the optional system-block line is present.
constexpr double kDetailsHeight = 145.0;

// Strips only leading and trailing '\n' and '\r'. Breaks inside the text and other whitespace
// stay. An empty or all-break input gives an empty string.
std::string trimLineBreaks(std::string text) {
    const auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    while (!text.empty() && isBreak(text.front())) {
        text.erase(text.begin());
    }
    while (!text.empty() && isBreak(text.back())) {
        text.pop_back();
    }
    return text;
}

// The details' figures are drawn at one width, so a text that differs from
// the one last measured only in its digits is as wide: the open menu's count,
// which changes every second, is not measured again.
std::string digitsAsZeros(std::string text) {
    // Only ASCII digits change. For example, "12:05 left" becomes "00:00 left". UTF-8 continuation
    // bytes lie outside '0'..'9' and are left as they are.
    std::replace_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }, '0');
    return text;
}

// Counts UTF-8 code points by skipping continuation bytes of the form 10xxxxxx. For example,
// "Café" is 5 bytes but counts 4, so the title's font range ends on a character, not a byte.
size_t characterCount(std::string_view text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// Clears out any details item, then removes a tagged separator if one is at the top. Because the
// details item is removed first, a separator that sat below it has moved up to index 0 and is
// caught by the second check. Only then, if the show-details setting is on, the item goes back in
// at index 0 and a fresh separator at index 1, so repeated calls never stack copies.
void StatusMenu::addCurrentSessionDetails() {
    DebugScope scope(console_, "addCurrentSessionDetails", DebugExit::EndPrefix);
    if (!statusMenu) {
        return;
    }
    if (const auto details = statusMenu->itemWithTag(StatusMenuItemSessionDetails)) {
        statusMenu->removeItem(details.get());
    }
    if (const auto first = statusMenu->itemAtIndex(0); first && first->tag() == StatusMenuItemTaggedSeparator) {
        statusMenu->removeItem(first.get());
    }
    if (showDetails.get() && !statusMenu->itemWithTag(StatusMenuItemSessionDetails)) {
        statusMenu->insertItem(createSessionDetailsMenuItem(), 0);
        const auto separator = createTaggedSeparatorItem();
        separator->setFoldTitle(sessionSectionTitle());
        statusMenu->insertItem(separator, 1);
    }
}

platform::Ref<ui::MenuItem> StatusMenu::createTaggedSeparatorItem() {
    console_.row("CALLED: createTaggedSeparatorItem");
    auto separator = ui::MenuItem::separator();
    separator->setTag(StatusMenuItemTaggedSeparator);
    return separator;
}

// Reuses one menu item across calls. The text is filled and the view sized before the view is
// attached and redrawn.
platform::Ref<ui::MenuItem> StatusMenu::createSessionDetailsMenuItem() {
    console_.row("CALLED: createSessionDetailsMenuItem");
    if (!sessionDetailsMenuItem) {
        sessionDetailsMenuItem = std::make_shared<ui::MenuItem>();
    }
    updateSessionDetailsMenuItem(nullptr);
    sessionDetailsMenuItem->setView(currentSessionMI_View);
    sessionDetailsMenuItem->setTag(StatusMenuItemSessionDetails);
    sessionDetailsMenuItem->setFoldTitle(sessionSectionTitle());
    if (currentSessionMI_View) {
        currentSessionMI_View->setNeedsDisplay(true);
    }
    return sessionDetailsMenuItem;
}

// For example, "…12:34…" and then "…12:33…" give the same shape, so the frame is left alone. The
// shape is recorded only when a measurer exists. Without one, every call falls through and the
// frame is set to the minimum width.
void StatusMenu::updateSessionDetailsMenuItem(platform::Object*) {
    if (!currentSessionMI_Title || !currentSessionMI_View) {
        return;
    }
    currentSessionMI_Title->setAttributedStringValue(buildSessionDetailsString());
    std::string shape = digitsAsZeros(currentSessionMI_Title->stringValue());
    if (shape == measuredDetails_) {
        return;
    }
    double width = 0.0;
    if (platform_.textMeasurer) {
        currentSessionMI_Title->sizeToFit(*platform_.textMeasurer);
        width = platform_.textMeasurer->measure(currentSessionMI_Title->stringValue(), ui::Font{}).width;
        measuredDetails_ = std::move(shape);
    }
    // The width is the larger of the minimum and the measured text width.
    currentSessionMI_View->setFrameSize({std::max(kMinimumDetailsWidth, width), kDetailsHeight});
}

std::string StatusMenu::sessionSectionTitle() const {
    return trimLineBreaks(platform_.strings->localized("csdv_lbl_title"));
}

// Dereferences the session record, so a record must exist. When the session has no clock end, the
// current time is passed as the end date.
std::string StatusMenu::sessionTimeRemainingText() {
    session_.refreshTimeRemaining();
    const KorvSession& session = *session_.record();
    const platform::Date endDate = session_.clockSessionEnd().value_or(platform_.clock->now());
    return session.returnDurationStringForMenu(session.timeRemaining(), session.isAppBased(), session.isTrigger(),
                                               session.isClockBased(), session.isDownload(), endDate,
                                               use24HourClock.get());
}

ui::AttributedString StatusMenu::buildSessionDetailsString() {
    const auto& strings = *platform_.strings;
    const KorvSession& session = *session_.record();

    const std::string title = sessionSectionTitle();
    std::string text = title;
    text += kDetailIndent;
    text += sessionTimeRemainingText();
    text += kDetailIndent;
    text += session.activationReason().value_or(strings.localized("act_reason_manual"));
    if (const std::string note = systemBlockNote(platform_); !note.empty()) {
        text += kDetailIndent;
        text += note;
    }

    // The title in the heading font, the detail lines (after the first
    // line break and its indent) in the small font; ranges fitted to the
    // texts, whatever their length.
    ui::AttributedString details(std::move(text));
    // Worked example: a 7-character title gets the heading font on [0,7). detailStart is 7+5-1=11,
    // so the break and the first three blanks (7..10) get neither font. The small font starts at
    // the fourth blank. Both bounds are clamped to the string's length.
    const size_t length = details.length();
    const size_t titleLength = std::min(characterCount(title), length);
    const size_t detailStart = std::min(titleLength + kDetailIndentLength - 1, length);
    const ui::ParagraphStyle spacing{1.0, 1.0};
    details.addAttributes(0, titleLength,
                          ui::TextAttributes::ofFont(ui::Font::system(kTitleFontSize, ui::FontWeight::Semibold)));
    details.addAttributes(detailStart, length - detailStart,
                          ui::TextAttributes::ofFont(ui::Font::monospacedDigitSystem(kDetailFontSize)));
    // The same paragraph style is laid on [0,detailStart) and [detailStart,length), so it covers
    // the whole text.
    details.addAttributes(0, detailStart, ui::TextAttributes{}.withParagraphStyle(spacing));
    details.addAttributes(detailStart, length - detailStart, ui::TextAttributes{}.withParagraphStyle(spacing));
    return details;
}

void StatusMenu::updateStatusMenu() {
    DebugScope scope(console_, "updateStatusMenu", DebugExit::EndPrefix);
    // The text build dereferences the session record, so a missing record, title or view stops the
    // refresh here and only a log line is written.
    if (!session_.record() || !currentSessionMI_Title || !currentSessionMI_View) {
        platform_.log->write(
            "Could not update session details menu item, it may no longer exist if the session has ended.");
        return;
    }
    updateSessionDetailsMenuItem(nullptr);
}

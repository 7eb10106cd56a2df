// The status menu's section of the running session: its three checkboxes,
// the screen-saver checkbox's delay title, the details item and the End item
// (or the end-session hotkey on the end-hotkey item); and the duration items.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/ControlReads.h"
#include "core/KorvSession.h"
#include "core/StatusMenuItemTag.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/screen_saver/ScreenSaver.h"
#include "interface/debug/DebugScope.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuSession.h"
#include "platform/Platform.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Control.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/ShortcutText.h"
#include "platform/ui/TextField.h"

namespace ui = platform::ui;

namespace {

constexpr uint64_t kNoScreenSaverDelay = std::numeric_limits<uint64_t>::max();
// Steps above this are no delay anyone chose; they count as none.
constexpr double kLargestMenuDelayStep = 1'000'000.0;

// Minutes of a ScreenSaverDelayStep: 1, 5, 10, then quarter hours from 15.
int64_t delayMinutes(double step) {
    if (!std::isfinite(step) || step > kLargestMenuDelayStep) {
        return 0;
    }
    if (step >= 3.0) {
        return static_cast<int64_t>(15.0 * (step - 2.0));
    }
    if (step == 0.0) return 1;
    if (step == 1.0) return 5;
    if (step == 2.0) return 10;
    return 0;
}

}  // namespace

std::string StatusMenu::calculateScreenSaverDelayStringForButton(double step) {
    const auto& strings = *platform_.strings;
    const int64_t minutes = delayMinutes(step);
    const int64_t hours = minutes / 60;
    const int64_t rest = minutes % 60;
    const std::string label = strings.localized("pref_sess_nt_bttn_allow_screen_saver");
    if (hours == 0 && rest == 0) {
        return platform::format("%@...", {label});
    }
    if (hours == 0) {
        return platform::format("%@ %i%@ %@", {label, rest, strings.localized("duration_abbrv_minutes_m"),
                                               strings.localized("gen_use_of_inactivity")});
    }
    return platform::format("%@ %i%@ %i%@ %@",
                            {label, hours, strings.localized("duration_abbrv_hours_h"), rest,
                             strings.localized("duration_abbrv_minutes_m"), strings.localized("gen_use_of_inactivity")});
}

void StatusMenu::showCurrentSessionSection(bool shown) {
    if (!statusMenu) {
        return;
    }
    // The end-hotkey label says the recorded hotkey, and only while there is
    // one that works: a key the desktop takes would do its own thing instead.
    const auto endHotkey = features_.hotkeys.workingShortcut(features_.hotkeys.endRecorder);
    // A hidden item's view is hidden too, so that nothing in it can be clicked.
    for (const auto& item : statusMenu->items()) {
        const ui::View* view = item->view().get();
        const bool endLabel = item->tag() == StatusMenuItemEndShortcut;
        const bool inSection = endLabel || item->tag() == StatusMenuItemSessionSeparator ||
                               (view != nullptr && (view == csMenu_AllowDispSleep.get() || view == csMenu_AllowSS.get() ||
                                                    view == csMenu_AllowClsdDispSleep.get()));
        if (inSection) {
            const bool itemShown = shown && (!endLabel || endHotkey);
            item->setHidden(!itemShown);
            if (item->view()) {
                item->view()->setHidden(!itemShown);
            }
            if (endLabel) {
                const std::string text =
                    endHotkey ? platform::format(platform_.strings->localized("statbar_mi_end_session_shortcut"),
                                                 {ui::shortcutText(*endHotkey)})
                              : std::string();
                item->setTitle(text);
                if (auto* label = dynamic_cast<ui::TextField*>(item->view().get())) label->setStringValue(text);
            }
        }
    }
}

void StatusMenu::updateCurrentSessionMenu() {
    DebugScope scope(console_, "updateCurrentSessionMenu");
    const KorvSession* session = session_.record();
    if (!session || !statusMenu) {
        return;
    }
    showCurrentSessionSection(session->isActive());
    setTicked(csMenu_AllowClsdDispSleep, !session->cdmEnabled());
    setTicked(csMenu_AllowDispSleep, session->returnCanDisplaySleep());
    setTicked(csMenu_AllowSS, features_.screenSaver.sessionAllows);
    if (csMenu_AllowSS) {
        // A Trigger without a delay keeps "none" (all bits set): it is tested
        // as such, never turned into a number of steps.
        const uint64_t triggerDelay = session_.triggerScreenSaverDelay();
        const double step = session->isTrigger() ? (triggerDelay == kNoScreenSaverDelay
                                                        ? -1.0
                                                        : static_cast<double>(triggerDelay))
                                                 : static_cast<double>(features_.screenSaver.delayStep.get());
        csMenu_AllowSS->setTitle(calculateScreenSaverDelayStringForButton(step));
    }
    addCurrentSessionDetails();

    platform::Ref<ui::MenuItem> endItem;
    if (!statusMenu->itemWithTag(StatusMenuItemEndSession) && !statusMenu->itemWithTag(StatusMenuItemSessionDetails)) {
        endItem = ui::MenuItem::make(platform_.strings->localized("gen_use_end_session"));
        endItem->setTag(StatusMenuItemEndSession);
        endItem->setAction([this](platform::Object* sender) { statusItemClicked(sender); }, "statusItemClicked:");
        const auto count = static_cast<int64_t>(statusMenu->numberOfItems());
        statusMenu->insertItem(endItem, count > 0 ? count - 1 : 0);
    } else {
        endItem = statusMenu->itemWithTag(StatusMenuItemEndShortcut);
        if (endItem) {
            endItem->setAction([this](platform::Object* sender) { statusItemClicked(sender); }, "statusItemClicked:");
        }
    }
    // The key beside it is the one that ends the session from anywhere: the
    // recorded end-session hotkey where it works, or none.
    if (endItem) {
        const auto endHotkey = features_.hotkeys.workingShortcut(features_.hotkeys.endRecorder);
        endItem->setKeyEquivalent(endHotkey ? endHotkey->characters : std::string());
        endItem->setKeyEquivalentModifierMask(endHotkey ? endHotkey->modifierFlags : 0);
    }
}

void StatusMenu::startTimedSessionFromStatusMenu(platform::Object* sender) {
    DebugScope scope(console_, "startTimedSessionFromStatusMenu");
    const auto* item = dynamic_cast<const ui::MenuItem*>(sender);
    if (item == nullptr) {
        return;
    }
    session_.endSessionForNewOne();
    session_.startSession(statusMenu.get(), item->tag());
}

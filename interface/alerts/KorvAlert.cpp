/*
 * Provides two alert operations and a helper that brings the application forward. displayAlert
 * first brings the application forward, then runs a fresh one-button alert. askForScreenSaverDelay
 * builds a separate two-button alert whose accessory pop-up is filled from kDelayEntries and turns
 * the chosen menu item's tag into a step. Each menu item's tag is its entry's step, so the answer
 * does not depend on the item's position in the menu.
 */
#include "interface/alerts/KorvAlert.h"

#include <memory>

#include "platform/Platform.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Workspace.h"

namespace ui = platform::ui;

namespace {
// Marks the separator rows of kDelayEntries. It equals the cancel result, but a separator is never
// returned as a step, because the selection check below turns it into -1 too.
constexpr int64_t kSeparatorButton = -1;
constexpr std::string_view kOwnBundleIdentifier = "com.qz.Korvane";
}  // namespace

// Separators break the list after every full hour block, so a step is not its position.
const KorvAlert::DelayEntry KorvAlert::kDelayEntries[28] = {
    {"scrn_svr_delay_dur_1m", 0},     {"scrn_svr_delay_dur_5m", 1},     {"scrn_svr_delay_dur_10m", 2},
    {"scrn_svr_delay_dur_15m", 3},    {"scrn_svr_delay_dur_30m", 4},    {"scrn_svr_delay_dur_45m", 5},
    {"", kSeparatorButton},                 {"scrn_svr_delay_dur_1h", 6},     {"scrn_svr_delay_dur_1h15m", 7},
    {"scrn_svr_delay_dur_1h30m", 8},  {"scrn_svr_delay_dur_1h45m", 9},  {"", kSeparatorButton},
    {"scrn_svr_delay_dur_2h", 10},    {"scrn_svr_delay_dur_2h15m", 11}, {"scrn_svr_delay_dur_2h30m", 12},
    {"scrn_svr_delay_dur_2h45m", 13}, {"", kSeparatorButton},                 {"scrn_svr_delay_dur_3h", 14},
    {"scrn_svr_delay_dur_3h15m", 15}, {"scrn_svr_delay_dur_3h30m", 16}, {"scrn_svr_delay_dur_3h45m", 17},
    {"", kSeparatorButton},                 {"scrn_svr_delay_dur_4h", 18},    {"scrn_svr_delay_dur_4h15m", 19},
    {"scrn_svr_delay_dur_4h30m", 20}, {"scrn_svr_delay_dur_4h45m", 21}, {"", kSeparatorButton},
    {"scrn_svr_delay_dur_5h", 22},
};

int64_t KorvAlert::askForScreenSaverDelay(const platform::StringsTable& strings) {
    // Held shared so that whoever is shown it may keep it.
    auto picker = std::make_shared<ui::Alert>(application());
    // Enable is added first, so FirstButton below means the user chose to enable. Cancel is the
    // second button.
    picker->addButtonWithTitle(strings.localized("alert_trig_scn_svr_bttn_enable"));
    picker->addButtonWithTitle(strings.localized("gen_use_cancel"))->setKeyEquivalent("\x1b");
    picker->setMessageText(strings.localized("alert_trig_scn_svr_title"));
    picker->setInformativeText(strings.localized("alert_trig_scn_svr_body"));

    auto popUp = std::make_shared<ui::PopUpButton>(false);
    popUp->setFrame({0, 0, 200, 24});
    // The 28 entries give 23 items with steps 0 to 22 and 5 separators. For example, the "1h"
    // entry sits at index 7, after the separator at index 6, and carries step 6. Its item gets tag
    // 6, and choosing it returns 6.
    for (const auto& entry : kDelayEntries) {
        if (entry.step == kSeparatorButton) {
            popUp->menu()->addItem(ui::MenuItem::separator());
        } else {
            auto item = ui::MenuItem::make(strings.localized(entry.key));
            item->setTag(entry.step);
            popUp->menu()->addItem(item);
        }
    }
    picker->setAccessoryView(popUp);
    // The pop-up gets the keyboard focus first, so the choice can be changed without a click.
    picker->window()->setInitialFirstResponder(popUp);
    picker->setAlertStyle(ui::AlertStyle::Warning);

    // Any response other than the first button, including Cancel, answers -1.
    if (picker->runModal() != ui::AlertResponse::FirstButton) {
        return -1;
    }
    const auto selected = popUp->selectedItem();
    // A missing selection or a separator item also answers -1. Otherwise the item's tag is the
    // step.
    return selected && !selected->isSeparatorItem() ? selected->tag() : -1;
}

void KorvAlert::displayAlert(platform::Platform& platform, const std::string& title, const std::string& body,
                             ui::AlertStyle style) {
    ui::Application& application = *platform.application;
    // The first running instance found with the application's own bundle identifier is activated
    // ignoring other applications. Then this application is activated as well.
    const auto instances = application.workspace().runningApplicationsWithBundleIdentifier(kOwnBundleIdentifier);
    if (!instances.empty()) {
        instances.front()->activate(ui::ActivationOption::IgnoringOtherApps);
    }
    makeKorvaneFrontmost(application);

    // A new alert is built on each call. The title becomes the message text, the body the
    // informative text.
    auto alert = std::make_shared<ui::Alert>(application);
    alert->setAlertStyle(style);
    alert->setInformativeText(body);
    alert->setMessageText(title);
    alert->addButtonWithTitle(platform.strings->localized("alert_ok_button_title"));
    alert->runModal();
}

void KorvAlert::makeKorvaneFrontmost(ui::Application& application) { application.activate(true); }

/*
 * Maps each topic id to its strings keys through kStems, where id n is at index n−1.
 * topicsForButtonTag chooses which topics a pane's button lists, and showHelpMenu turns them into
 * tagged items in the shared menu and pops it up. getMessage resolves a topic's title and body. It
 * first tries the reach-Korvane variants that reachTextKey picks, then, for topic 3 only, a body
 * that depends on the system version. The Platform overload of getMessage reads the status bar and
 * hotkey state when it is called.
 */
#include "interface/help/KorvHelpMessages.h"

#include <string_view>

#include "core/KorvValues.h"
#include "platform/Platform.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/HotkeyBinder.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/SystemVersion.h"

namespace ui = platform::ui;

namespace {

// The stems of topics 1 to 48, in id order.
constexpr std::array<std::string_view, KorvHelpMessages::kLastTopic> kStems{
    "help_message_quick_start",          "help_message_quick_launch_wake",
    "help_message_other",                "help_message_default_duration",
    "help_message_end_time_cal",         "help_message_display_sleep",
    "help_message_screen_saver",         "help_message_fast_user_switch",
    "help_message_battery",              "help_message_power_adapter",
    "help_triggers",                     "help_rizoravude",
    "help_message_start_end_session",    "help_message_start_session",
    "help_message_end_session",          "help_message_open_menu",
    "help_message_session_reminders",    "help_message_triggers_scheduled",
    "help_message_sound",                "help_message_notif_center",
    "help_message_menu_bar_image",       "help_message_menu_bar_text",
    "help_message_menu_extras",          "help_message_closed_display_notif",
    "help_screen_saver_exceptions",      "help_app_picker",
    "help_trigger_config",               "criterion_help_wifi",
    "criterion_help_ip",                 "criterion_help_app",
    "criterion_help_power",              "criterion_help_schedule",
    "criterion_help_displays",           "criterion_help_volume",
    "criterion_help_audio",              "criterion_help_bluetooth",
    "criterion_help_vpn",                "criterion_help_usb",
    "criterion_help_cpu",                "criterion_help_idle",
    "help_message_closed_display",       "help_message_lock_screen",
    "help_quick_prefs",                  "help_message_forced_sleep",
    "criterion_help_dns",                "help_message_toggle_allow_display_sleep",
    "help_message_toggle_allow_screen_saver", "help_message_cursor"};

// The one topic whose body is chosen by system version.
constexpr int64_t kOtherTopic = 3;

}  // namespace

std::vector<int64_t> KorvHelpMessages::topicsForButtonTag(int64_t tag, int64_t segment, bool batteryPresent,
                                                          const ui::SystemVersion& version) {
    // Only tags 1, 2, 4, 5 and 6 have menus. In the Sessions pane, segment 0 adds topics 9 and 10
    // when a battery is present, and any other segment lists 42 and 48 before 8 on 10.14 or later.
    switch (tag) {
        case 1: return {1, 2, 3};
        case 2:
            if (segment == 0) {
                if (batteryPresent) return {4, 5, 44, 6, 41, 7, 9, 10};
                return {4, 5, 44, 6, 41, 7};
            }
            if (version.isAtLeast(10, 14)) return {42, 48, 8};
            return {8};
        case 4: return {13, 14, 15, 16, 46, 47};
        case 5: return {17, 18, 19, 24, 20};
        case 6: return {21, 22, 23};
        default: return {};
    }
}

void KorvHelpMessages::showHelpMenu(platform::Platform& platform, ui::Button& button,
                                    const platform::Ref<ui::Menu>& menu, int64_t segment,
                                    const ui::Action& itemAction) {
    if (!menu) return;
    // The one menu is shared by every pane, so it is cleared before each fill.
    menu->removeAllItems();
    // Two or more power-state elements count as a battery being present.
    const bool batteryPresent = KorvValues(platform).getCurrentPowerState().elements.size() >= 2;
    const ui::SystemVersion& version = platform.application->systemVersion();
    const auto topics = topicsForButtonTag(button.tag(), segment, batteryPresent, version);
    for (const int64_t id : topics) {
        // Every id from topicsForButtonTag lies in 1 to 48, so id − 1 is a valid index into
        // kStems.
        std::string title = platform.strings->localized(std::string(kStems[static_cast<size_t>(id - 1)]) + "_title");
        auto item = ui::MenuItem::make(std::move(title), itemAction);
        item->setTag(id);
        menu->addItem(item);
    }
    // A tag with no topics leaves the menu cleared but never pops it up.
    if (topics.empty()) return;
    // The menu pops up with its first item at (15, 15) relative to the button.
    platform.application->menuTracking().open(menu, ui::MenuPlacement{menu->itemAtIndex(0), {15, 15}, &button, nullptr});
}

std::array<std::string, 2> KorvHelpMessages::getMessage(const platform::StringsTable& strings,
                                                        const ui::SystemVersion& version, int64_t id,
                                                        bool panelShowsIcon, bool globalShortcuts) {
    // The range check comes before the kStems index, and it catches tag 0 from senders that have
    // no tag.
    if (id < kFirstTopic || id > kLastTopic) {
        return {strings.localized("error_generic_went_wrong_title"), strings.localized("error_generic_went_wrong_body")};
    }
    const std::string stem(kStems[static_cast<size_t>(id - 1)]);
    const std::string title = strings.localized(stem + "_title");
    // A topic that tells of the icon in the panel says instead how to reach
    // Korvane where no panel shows it.
    if (const std::string body = reachTextKey(strings, stem + "_body", panelShowsIcon, globalShortcuts);
        body != stem + "_body") {
        return {title, strings.localized(body)};
    }
    if (id == kOtherTopic) {
        // The post key is chosen on 10.14 or later, and the pre key on anything older.
        return {title, strings.localized(version.isAtLeast(10, 14) ? "help_message_other_body_post_highsierra"
                                                                   : "help_message_other_body_pre_mojave")};
    }
    return {title, strings.localized(stem + "_body")};
}

std::array<std::string, 2> KorvHelpMessages::getMessage(platform::Platform& platform, int64_t id) {
    // Whether the panel shows the icon and whether shortcuts are available are read at call time,
    // so the text follows the current desktop.
    return getMessage(*platform.strings, platform.application->systemVersion(), id,
                      platform.application->statusBar().isShown(), desktopDeliversShortcuts(platform));
}

bool KorvHelpMessages::desktopDeliversShortcuts(const platform::Platform& platform) {
    // Without a hotkey binder, the desktop counts as not delivering shortcuts.
    return platform.hotkeys && platform.hotkeys->offeredByDesktop().get();
}

std::string KorvHelpMessages::reachTextKey(const platform::StringsTable& strings, const std::string& key,
                                           bool panelShowsIcon, bool globalShortcuts) {
    // For example, with key x_body, a hidden panel, no shortcuts, and both variants in the table,
    // the result is x_body_without_panel_or_shortcuts. With shortcuts it is x_body_without_panel,
    // and with the panel shown it is x_body.
    const std::string withoutPanel = key + "_without_panel";
    if (panelShowsIcon || !strings.contains(withoutPanel)) return key;
    const std::string withoutShortcuts = withoutPanel + "_or_shortcuts";
    return !globalShortcuts && strings.contains(withoutShortcuts) ? withoutShortcuts : withoutPanel;
}

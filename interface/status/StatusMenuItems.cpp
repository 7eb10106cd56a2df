// The status menu's items, top to bottom: the running session's section
// (shown only while a session runs), the ways to start a session, the quick
// preferences and the preferences window, About with the feedback links, and
// Quit. Items that open something carry the ShowWindowTag of what they open;
// duration items carry their seconds or a session start code.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/SessionStartCode.h"
#include "core/StatusMenuItemTag.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_lock/ScreenLock.h"
#include "interface/InterfaceBuilder.h"
#include "interface/WebLinks.h"
#include "interface/effects/KorvMenu.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuWindows.h"
#include "interface/windows/ShowWindowTag.h"
#include "platform/Platform.h"

namespace ui = platform::ui;
using platform::Object;
using platform::Ref;
using platform::graphics::Rect;

namespace {

using Operation = void (StatusMenu::*)(Object*);
using Action = std::function<void(Object*)>;

constexpr std::array<int64_t, 6> kMinuteDurations{300, 600, 900, 1200, 1800, 2700};
constexpr std::array<int64_t, 10> kHourDurations{3600, 7200, 10800, 14400, 18000, 21600, 28800, 36000, 43200, 86400};
constexpr double kMenuRowWidth = 260.0;

class StatusMenuBuilder {
public:
    StatusMenuBuilder(InterfaceBuilder& b, StatusMenu& status, StatusMenuWindows& windows, platform::Platform& platform)
        : b_(b), status_(status), windows_(windows), platform_(platform) {}

    // No item carries a key of its own: a panel that draws the menu hands
    // it no key. Keys that work are the recorded global hotkeys, shown where
    // they act (CurrentSessionMenu.cpp).
    Ref<ui::MenuItem> item(ui::Menu& menu, std::string_view titleKey, Action action, std::string actionName,
                           int64_t tag = 0) {
        return titled(menu, b_.text(titleKey), std::move(action), std::move(actionName), tag);
    }

    Ref<ui::MenuItem> titled(ui::Menu& menu, std::string title, Action action, std::string actionName, int64_t tag) {
        auto made = ui::MenuItem::make(std::move(title));
        made->setTag(tag);
        made->setAction(std::move(action), std::move(actionName));
        menu.addItem(made);
        return made;
    }

    // The menu's own operations act on the status menu.
    Action ofStatusMenu(Operation operation) {
        return [&status = status_, operation](Object* sender) { (status.*operation)(sender); };
    }

    // The items opening a window (each carries its ShowWindowTag), asking
    // for a download and quitting act through the windows' port.
    Action ofWindows(void (StatusMenuWindows::*operation)(Object*)) {
        return [&windows = windows_, operation](Object* sender) { (windows.*operation)(sender); };
    }

    // An item opening one of the program's web pages.
    void link(ui::Menu& menu, std::string_view titleKey, WebPage page) {
        auto made = ui::MenuItem::make(b_.text(titleKey));
        made->setAction(webPageAction(platform_, page));
        menu.addItem(made);
    }

    // A checkbox shown in a menu, acting through the status menu.
    Ref<ui::Button> checkbox(ui::Menu& menu, std::string_view titleKey, Operation action, std::string actionName,
                             int64_t tag = 0) {
        auto box = ui::Button::checkbox(b_.text(titleKey));
        box->setFrame({0, 0, kMenuRowWidth, 22});
        box->setTag(tag);
        box->setAction(ofStatusMenu(action), std::move(actionName));
        auto made = ui::MenuItem::make(b_.text(titleKey));
        made->setView(box);
        menu.addItem(made);
        return box;
    }

    // An item opening a submenu of its own.
    Ref<ui::Menu> submenu(ui::Menu& menu, std::string_view titleKey) {
        auto sub = std::make_shared<KorvMenu>(b_.text(titleKey));
        auto made = ui::MenuItem::make(b_.text(titleKey));
        made->setSubmenu(sub);
        menu.addItem(made);
        return sub;
    }

    void durations(ui::Menu& menu, std::string_view titleKey, const auto& seconds) {
        const Ref<ui::Menu> sub = submenu(menu, titleKey);
        for (const int64_t value : seconds) {
            titled(*sub, b_.secondsTitle(value), ofStatusMenu(&StatusMenu::startTimedSessionFromStatusMenu),
                   "startTimedSessionFromStatusMenu:", value);
        }
    }

    InterfaceBuilder& b_;
    StatusMenu& status_;
    StatusMenuWindows& windows_;
    platform::Platform& platform_;
};

// The running session's checkboxes and the label of its end hotkey; the
// section and its separator are hidden until a session runs, the label also
// while no end-session hotkey is recorded. A panel that keeps the menu short
// shows the section (with the details above it) as one submenu.
void buildCurrentSessionSection(StatusMenuBuilder& m, ui::Menu& menu) {
    StatusMenu& status = m.status_;
    const std::string sectionTitle = status.sessionSectionTitle();
    status.csMenu_AllowDispSleep =
        m.checkbox(menu, "statbar_mi_allow_display_sleep", &StatusMenu::enableDisableDisplaySleepFromMenu,
                   "enableDisableDisplaySleepFromMenu:");
    status.csMenu_AllowSS =
        m.checkbox(menu, "statbar_mi_allow_screen_saver", &StatusMenu::enableDisableScreenSaverTimerFromMenu,
                   "enableDisableScreenSaverTimerFromMenu:");
    status.csMenu_AllowClsdDispSleep =
        m.checkbox(menu, "statbar_mi_allow_closed_display_sleep", &StatusMenu::enableDisableClosedDisplaySleepFromMenu,
                   "enableDisableClosedDisplaySleepFromMenu:");
    // Its text names the end hotkey, once one is recorded; until then it is hidden and says nothing.
    auto shortcutView = ui::TextField::label("");
    shortcutView->setFrame({0, 0, kMenuRowWidth, 22});
    auto shortcutItem = ui::MenuItem::make("");
    shortcutItem->setTag(StatusMenuItemEndShortcut);
    shortcutItem->setView(shortcutView);
    menu.addItem(shortcutItem);
    auto separator = ui::MenuItem::separator();
    separator->setTag(StatusMenuItemSessionSeparator);
    menu.addItem(separator);
    // The menu holds this section alone so far.
    for (const auto& item : menu.items()) item->setFoldTitle(sectionTitle);
}

void buildStartSection(StatusMenuBuilder& m, ui::Menu& menu) {
    StatusMenu& status = m.status_;
    status.startNewSession_MI = ui::TextField::label(m.b_.text("statbar_mi_start_new_session"));
    status.startNewSession_MI->setFrame({0, 0, kMenuRowWidth, 22});
    auto header = ui::MenuItem::make(m.b_.text("statbar_mi_start_new_session"));
    header->setEnabled(false);
    header->setView(status.startNewSession_MI);
    menu.addItem(header);

    m.item(menu, "statbar_mi_indefinitely", m.ofStatusMenu(&StatusMenu::startTimedSessionFromStatusMenu),
           "startTimedSessionFromStatusMenu:", SessionStartIndefinite);
    m.durations(menu, "statbar_mi_minutes", kMinuteDurations);
    m.durations(menu, "statbar_mi_hours", kHourDurations);
    m.item(menu, "statbar_mi_other_time", m.ofWindows(&StatusMenuWindows::showWindow), "showAnyWindow:",
           ShowWindowOtherTime);
    m.item(menu, "statbar_mi_while_app_runs", m.ofWindows(&StatusMenuWindows::showWindow), "showAnyWindow:",
           ShowWindowRunningApps);
    m.item(menu, "statbar_mi_download", m.ofWindows(&StatusMenuWindows::chooseDownload), "selectFileForMonitoring:");
}

// The nine preferences mirrored in the menu; tag 1 marks those that also act
// on the running session.
void buildQuickPreferences(StatusMenuBuilder& m, ui::Menu& menu, const StatusMenuFeatures& features) {
    StatusMenu& status = m.status_;
    const Ref<ui::Menu> quick = m.submenu(menu, "statbar_mi_quick_prefs_header");
    constexpr int64_t kActsOnSession = 1;
    const auto box = [&](std::string_view key, int64_t tag = 0) {
        return m.checkbox(*quick, key, &StatusMenu::quickPrefsAction, "quickPrefsAction:", tag);
    };
    status.qp_AllwDsplySlp = box("statbar_mi_allow_display_sleep_qp", kActsOnSession);
    status.qp_AllwSysSlpClsdDsply = box("statbar_mi_allow_closed_display_sleep_qp", kActsOnSession);
    status.qp_AllwScrnSvr = box("statbar_mi_allow_screen_saver_qp", kActsOnSession);
    features.lowBattery.controls.quickToggle = box("statbar_mi_end_low_battery_qp");
    features.screenLock.controls.quickPreference = box("statbar_mi_lock_after_inactivity_qp");
    features.cursorMover.controls.quickToggle = box("statbar_mi_move_cursor_qp");
    status.qp_ShwSssnTmRmng = box("statbar_mi_show_time_qp");
    status.qp_EnblTrggs = box("statbar_mi_enable_triggers_qp");
    features.rizorAvude.quickPreferenceBox = box("statbar_mi_enable_rizor_avude_qp");
}

void buildFeedbackAndSupport(StatusMenuBuilder& m, ui::Menu& menu) {
    const Ref<ui::Menu> feedback = m.submenu(menu, "statbar_mi_feedback_support");
    const std::array<std::pair<std::string_view, WebPage>, 7> links{{
        {"statbar_mi_online_help", WebPage::OnlineHelp},
        {"statbar_mi_trigger_guide", WebPage::TriggersArticle},
        {"statbar_mi_status_images", WebPage::StatusImagesArticle},
        {"statbar_mi_contact_support", WebPage::ContactSupport},
        {"statbar_mi_follow_developer", WebPage::Developer},
        {"statbar_mi_rate", WebPage::Review},
        {"statbar_mi_support_development", WebPage::SupportDevelopment},
    }};
    for (const auto& [titleKey, page] : links) {
        m.link(*feedback, titleKey, page);
    }
}

}  // namespace

void StatusMenu::buildStatusMenu(InterfaceBuilder& builder) {
    statusMenu = std::make_shared<KorvMenu>();
    ui::Menu& menu = *statusMenu;
    StatusMenuBuilder m(builder, *this, windows_, platform_);

    // The session-details view with its end button; the menu takes it in and
    // out with the sessions.
    currentSessionMI_View = std::make_shared<ui::View>(Rect{0, 0, 310, 145});
    currentSessionMI_Title = ui::TextField::label(builder.text("csdv_lbl_title"));
    currentSessionMI_Title->setFrame({20, 50, 270, 90});
    endCurrentSessionButton = ui::Button::push(builder.text("gen_use_end_session"));
    endCurrentSessionButton->setFrame({20, 10, 120, 28});
    endCurrentSessionButton->setTag(StatusMenuItemEndSession);
    endCurrentSessionButton->setAction([this](Object* sender) { statusItemClicked(sender); }, "statusItemClicked:");
    currentSessionMI_View->addSubview(currentSessionMI_Title);
    currentSessionMI_View->addSubview(endCurrentSessionButton);

    buildCurrentSessionSection(m, menu);
    buildStartSection(m, menu);
    menu.addItem(ui::MenuItem::separator());
    buildQuickPreferences(m, menu, features_);
    m.item(menu, "statbar_mi_preferences", m.ofWindows(&StatusMenuWindows::showWindow), "showAnyWindow:",
           ShowWindowPreferences);
    menu.addItem(ui::MenuItem::separator());
    m.item(menu, "statbar_mi_about", m.ofWindows(&StatusMenuWindows::showWindow), "showAnyWindow:", ShowWindowAbout);
    buildFeedbackAndSupport(m, menu);
    menu.addItem(ui::MenuItem::separator());
    m.item(menu, "statbar_mi_quit", m.ofWindows(&StatusMenuWindows::quit), "quitKorvane:");
    showCurrentSessionSection(false);
}

#pragma once

#include <vector>

#include "interface/preferences/PrefsPaneEntry.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {
struct Platform;
}  // namespace platform

// The preferences window: its toolbar, the eight panes it shows one at a
// time (pane number = toolbar identifier's number = table index), the
// Sessions pane's choice between its two groups, and the help menu every
// pane's help button fills. The interface build makes the widgets; the
// layout sizes the panes, and the window follows the shown pane's size.
// Animations are recorded: the final state is applied at once and the front
// end plays the change.
class PreferencesWindow {
public:
    explicit PreferencesWindow(platform::Platform& platform);
    PreferencesWindow(const PreferencesWindow&) = delete;
    PreferencesWindow& operator=(const PreferencesWindow&) = delete;

    platform::Ref<platform::ui::Window> prefsWindow;
    platform::Ref<platform::ui::Toolbar> prefsToolbar;
    std::vector<PrefsPaneEntry> prefsViews;  // the pane table, rebuilt after every layout
    platform::Ref<platform::ui::View> prefsGenView;
    platform::Ref<platform::ui::View> prefsSessionView;
    platform::Ref<platform::ui::View> prefsTrigView;   // made by the Triggers pane
    platform::Ref<platform::ui::View> prefsDriveView;  // made by the Rizor Avude pane
    platform::Ref<platform::ui::View> prefsHotKeyView;
    platform::Ref<platform::ui::View> prefsNotifView;
    platform::Ref<platform::ui::View> prefsAppearView;
    platform::Ref<platform::ui::View> prefsStatsView;  // made by the Statistics pane
    // The Sessions pane's two groups, the picker choosing one and the view showing it.
    platform::Ref<platform::ui::SegmentedControl> pSess_PrefsPicker;  // 0 sessions not started by Triggers, 1 all
    platform::Ref<platform::ui::View> pSess_PrefsView;
    platform::Ref<platform::ui::StackView> pSess_AllSssnStckVw;
    platform::Ref<platform::ui::StackView> pSess_NonTriggerSssnStckVw;
    platform::Ref<platform::ui::Menu> helpMenu;

    // The pane table from the pane views and their laid-out sizes.
    void buildPanes();
    // Shows the pane of the toolbar item that is the sender; any other sender
    // shows the General pane. False when nothing could be shown: no window,
    // or a toolbar item that names no pane (logged; the shown pane stays).
    bool showPane(const platform::Object* sender, bool reduceMotion);
    // The Sessions pane shows the group its picker chooses and the window takes its size.
    void showSessionsGroup(bool reduceMotion);

private:
    platform::Platform& platform_;
};

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Alert.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

class ControllerParts;
class KorvAlert;

// The windows, sheets, popovers and alerts of the interface as the controller opens,
// fills and closes them, and the texts it gives them at launch. Main thread only.
class WindowControl : public platform::ui::TextFieldDelegate {
public:
    explicit WindowControl(ControllerParts& app) : app_(app) {}

    // --- app/windows/DockIcon.cpp: the Dock icon and window deactivation ----------
    void showHideDockIcon(platform::Object* sender);
    // The checkbox's half of the rule, without the older systems' window levels.
    void applyDockIconPolicy();
    // Registered for the resign-key notification of every window.
    void windowWillClose(const platform::Notification& notification);

    // --- app/windows/Popovers.cpp: the popovers' behaviour and content ------------
    void setUpPopovers();

    // --- app/windows/LaunchHiddenViews.cpp: views the launch hides ----------------
    void hideSessionStacksAndZoomButton();

    // --- app/windows/WindowLinks.cpp: the windows of interface/, forwarded to them -
    void updateWelcomeWindow(platform::Object* sender);
    void updateWelcomeViewImages();
    void fillAboutWindowText();
    void switchAboutWindowView(platform::Object* sender);
    void updateOtherTimeWindow(platform::Object* sender);
    void editDefaultDuration(platform::Object* sender);
    void saveDefaultDuration(platform::Object* sender);
    void beginCustomImageSheet();
    void saveCustomStatusIcons(platform::Object* sender);

    // --- app/windows/TextFieldFilter.cpp: what the delegated text fields accept --
    void controlTextDidChange(platform::ui::TextField& field) override;

    // --- app/windows/InterfacePictures.cpp: pictures given at launch --------------
    void setInterfacePictures();

    // --- app/windows/PrefsPaneSwitch.cpp: the preferences window (interface/preferences/) ---
    void buildPrefsViews();
    void updatePrefsView(platform::Object* sender);
    void updatePrefsSessionsView(platform::Object* sender);

    // --- app/windows/OlderSystemControls.cpp: features missing before 10.14 -------
    void removeLockAndCursorControlsOnOlderSystems();
    void useLightAppearanceOnOlderSystems();

    // --- app/windows/WindowPlacement.cpp: where windows first appear --------------
    void setInitialPositionOfWindow(const platform::Ref<platform::ui::Window>& window);

    // --- app/windows/PopoverNotices.cpp: popovers showing and closing -----
    void popoverWillShow(const platform::Notification& notification);
    void popoverDidShow(const platform::Notification& notification);
    void popoverDidClose(const platform::Notification& notification);
    void closePopover(platform::Object* sender);

    // --- app/windows/WindowsByTag.cpp: windows and sheets opened and closed -
    // Opens the window or popover of the sender's ShowWindowTag.
    void showAnyWindow(platform::Object* sender);
    void showPreferencesWindow();
    void closeAnyWindow(platform::Object* sender);
    void endAnySheet(platform::Object* sender);
    void quitKorvane(platform::Object* sender);
    void windowDidBecomeKey(const platform::Notification& notification);
    // Follow whether the trigger configuration sheet is up.
    void windowWillBeginSheet(const platform::Notification& notification);
    void windowDidEndSheet(const platform::Notification& notification);

    // --- app/AlertAnswers.cpp: questions for an absent user (interface/alerts/) ---
    void killAlert1();
    void killAlert2(bool force);
    int64_t runAutoDismissableAlert(const platform::Ref<KorvAlert>& alert);
    void closeCurrentAlertWithoutAction();

    // --- app/windows/Warnings.cpp: the closed-display warning, remembered answers -
    void warnAboutClosedDisplaySleep();
    bool isWarningAboutClosedDisplaySleep() const;
    void resetAllWarnings(platform::Object* sender);

    // --- app/windows/WelcomeAtLaunch.cpp: the welcome window at launch -------------
    void showWelcomeWindowAtLaunch();

    // --- app/RuntimeLocalization.cpp: texts code sets at launch ---------
    // The strings table's text for the key; the key itself when it has none.
    std::string localizedText(std::string_view key) const;
    void localizeSegmentedControls();
    void localizeTableColumnHeaders();
    void localizePlaceholderText();

    uint64_t pendingDockIconCheck = 0;

private:
    ControllerParts& app_;
    platform::Ref<platform::ui::Alert> closedDisplayWarning_;  // the last closed-display warning shown
};

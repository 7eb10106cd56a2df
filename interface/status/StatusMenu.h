#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SettingDeclaration.h"
#include "features/CheckboxSetting.h"
#include "interface/IconStyleEntry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Setting.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuDelegate.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/SettingBinding.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {
struct Platform;
}  // namespace platform
class ClosedDisplay;
class CursorMover;
class DebugConsole;
class GeneralPreferences;
class Hotkeys;
class InterfaceBuilder;
class LowBattery;
class RizorAvude;
class ScreenLock;
class ScreenSaver;
class StatusMenuSession;
class StatusMenuWindows;

// The objects whose settings and boxes the menu shows besides its own: the
// quick preferences, the running session's checkboxes, the end and show-menu
// hotkeys, the drives kept awake.
struct StatusMenuFeatures {
    GeneralPreferences& general;
    ClosedDisplay& closedDisplay;
    ScreenSaver& screenSaver;
    LowBattery& lowBattery;
    ScreenLock& screenLock;
    CursorMover& cursorMover;
    RizorAvude& rizorAvude;
    Hotkeys& hotkeys;
    platform::Setting<bool>& triggersEnabled;  // the Triggers pane's switch
};

// The status item and its menu: the item's picture, title and length, what a
// click on it does, the menu's session details, the running session's
// section and checkboxes, the quick preferences, and the icon-style pop-up's
// pictures. It is the delegate of the status menu and of the icon-style
// pop-up's menu. It acts on the session and opens windows through its two
// ports, whose owner outlives it. Main thread only.
class StatusMenu : public platform::ui::MenuDelegate {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    StatusMenu(platform::Platform& platform, DebugConsole& console, StatusMenuSession& session,
               StatusMenuWindows& windows, const StatusMenuFeatures& features);
    ~StatusMenu() override;
    StatusMenu(const StatusMenu&) = delete;
    StatusMenu& operator=(const StatusMenu&) = delete;

    // --- StatusMenuItems.cpp: the menu's items -----------------------------------
    // Builds the status menu with its items and connects their outlets.
    void buildStatusMenu(InterfaceBuilder& builder);

    // --- StatusTitle.cpp: the item's title and length ---------------------------
    // Tidies, styles and shows a time title.
    void applyStatusItemAttributedTitle(const std::string& title);
    void updateStatusItemAttributedTitle(const platform::ui::AttributedString& title);
    // A plain title; "" clears it.
    void updateStatusItemTitle(const std::string& title);
    void setStatusBarItemLength(platform::Object* sender);
    // The font-size pop-up's action: the shown title again in the chosen size.
    void updateStatusItemFontSize();
    // The item's tooltip: the time left in full, whatever the title shows.
    void updateStatusItemToolTip();

    // --- StatusIcon.cpp: the item's picture ---------------------------------------
    void updateStatusIcon(platform::Object* sender);

    // --- CompactTitle.cpp: the title for a panel that draws it into the picture ---
    // The item's title in three or four characters, for a panel that draws it
    // into the item's small square picture and shows no text beside it: a
    // timed session's time left (whole hours from ten hours, "h:mm" from one,
    // the minutes below it, the seconds in the last minute; with seconds
    // shown, "m:ss" below an hour; in the units format the unit letters in
    // place of the colon, "1h05", "25m", "4m05"; whole units cut off as the
    // title's own count, so both change together); any other title (a sign
    // for the session's kind, a download's share) as it is; nothing while the
    // title shows nothing.
    std::string compactTitle() const;

    // --- PictureTitleNote.cpp: the Appearance pane's note on the time in the picture ---
    // The note under the text size, shown where the panel draws the time into
    // the icon: the letters fill the square there, so the text size does not
    // apply and its pop-up is off. Made hidden; the panel's notice of how it
    // shows the title shows or hides it and sets the pop-up again.
    void makePictureTitleNote(InterfaceBuilder& builder);
    // Whether the panel draws the time into the icon: the note is shown.
    bool panelDrawsTitleInPicture() const;

    // --- SessionDetails.cpp: the session-details item -----------------------------
    // Puts the details item (with its separator) at the top of the status menu
    // while the details are shown, after removing the previous one.
    void addCurrentSessionDetails();
    platform::Ref<platform::ui::MenuItem> createTaggedSeparatorItem();
    platform::Ref<platform::ui::MenuItem> createSessionDetailsMenuItem();
    // The details text into its field, and the details view's size.
    void updateSessionDetailsMenuItem(platform::Object* sender);
    platform::ui::AttributedString buildSessionDetailsString();
    // The title of the running session's section: the details' first line,
    // and where a panel keeps the menu short, the submenu the section folds into.
    std::string sessionSectionTitle() const;
    // The running session's time left as the details line tells it.
    std::string sessionTimeRemainingText();
    // The details text again (each second while the menu is open in a session).
    void updateStatusMenu();

    // --- CurrentSessionMenu.cpp: the running session's section ---------------------
    void updateCurrentSessionMenu();
    // The running session's checkboxes (and their separator) are in the menu
    // only while a session runs.
    void showCurrentSessionSection(bool shown);
    // The duration items: a running session ends without its end sound first.
    void startTimedSessionFromStatusMenu(platform::Object* sender);
    // The screen-saver checkbox's title for a ScreenSaverDelayStep; a step
    // that is not one (negative, fractional) gives the label without a delay.
    std::string calculateScreenSaverDelayStringForButton(double step);

    // --- StatusItemClick.cpp: what a click on the item does ------------------------
    // The status item's button, the End item, the details' end button and the
    // end-shortcut item.
    void statusItemClicked(platform::Object* sender);
    // Tells the desktop whether a plain click opens the menu (the click setting).
    void applyStatusItemClickSetting();
    void showStatusMenu(platform::Object* sender);
    void popUpKorvaneStatusItemMenu();
    void highlightStatusItem();
    void createAndDestroyInvisibleFocusWindow();
    // The disable-Triggers question 0.1 s from now, replacing one still
    // pending; nothing while that question is up.
    void askToDisableTriggersSoon();

    // --- CurrentSessionToggles.cpp: the running session's checkboxes ---------------
    // Each reads its checkbox, not the sender, and acts only while a session runs.
    void enableDisableDisplaySleepFromMenu(platform::Object* sender);
    void enableDisableScreenSaverTimerFromMenu(platform::Object* sender);
    void enableDisableClosedDisplaySleepFromMenu(platform::Object* sender);
    // Asks the user for a delay for the running Trigger session's screen
    // saver; nothing while that question is up.
    void askForScreenSaverDelay(platform::Object* sender);
    bool isAskingForScreenSaverDelay() const { return askingForScreenSaverDelay_; }
    // Closes the menu unless the warning is suppressed, then warns 0.5 s
    // later; nothing while that warning is up.
    void scheduleClosedDisplayWarning();
    bool sessionIsRunning() const;

    // --- QuickPreferences.cpp: preferences in the status menu -----------------------
    // The quick-preferences checkboxes take their preferences' states and titles.
    void synchronizeQuickPreferences();
    // From the launch's end, at each change of the store: a panel holds the
    // menu it was last sent and may show it without asking again, so a
    // preference the program changes (a permission refused, a script, a
    // reset) reaches the boxes at once, not at the menu's next opening.
    void followQuickPreferences();
    void quickPrefsAction(platform::Object* sender);
    // A change to a preference that the running Trigger session overrides:
    // the menu closes and, unless suppressed, the user is told why nothing changed.
    void handleTriggerSessionPropertyChangeFromPrefs(bool newState, const std::string& featureName,
                                                     const std::string& menuItemTitle);

    // --- StatusItemSetup.cpp: the item and the menu's labels ------------------------
    // Makes the status item (variable length) whose button acts on left and
    // right clicks, sizes it, and makes this object the menu's delegate.
    void setUpStatusItem();
    // The two header labels in the 14-point semibold system font.
    void styleStatusMenuHeaders();

    // --- StatusMenuDelegate.cpp: the menus opening and closing ----------------------
    void menuWillOpen(platform::ui::Menu& menu) override;
    void menuDidClose(platform::ui::Menu& menu) override;
    // The drives kept awake at the menu's top while the preference shows them.
    void placeDrivesItem();
    void menuWillHighlightItem(platform::ui::Menu& menu, platform::ui::MenuItem* item) override;
    // The status item's button back to acting on clicks, without a menu.
    void restoreStatusItemClickMode();
    // The application that was frontmost before a click opened the menu comes
    // to the front again, unless one of the program's windows is shown.
    void reactivatePreviousFrontmostApp();

    // --- interface/StatusIconPicker.cpp: the icon-style pop-up's pictures ---------
    // The idle (On) or running (Off) pictures; while the pop-up's menu is open
    // each arms a one-second timer for the other, so the two alternate.
    void updateStatusIconPickerOn();
    void updateStatusIconPickerOff();
    // --- interface/status/StatusIconsTable.cpp: one row per icon style, with its pop-up item and pictures
    void buildStatusIconsDict();

    // --- The item, the menu and their controls (made by buildStatusMenu) ------------
    platform::Ref<platform::ui::StatusItem> statusItem;
    platform::Ref<platform::ui::Menu> statusMenu;
    platform::Ref<platform::ui::View> currentSessionMI_View;          // the session details: text and end button
    platform::Ref<platform::ui::TextField> currentSessionMI_Title;    // the details text (a header at launch)
    platform::Ref<platform::ui::Button> endCurrentSessionButton;      // tag -99, ends the session
    platform::Ref<platform::ui::TextField> startNewSession_MI;        // header label of the start items
    platform::Ref<platform::ui::MenuItem> sessionDetailsMenuItem;     // holds the details view while shown
    platform::Ref<platform::ui::Button> csMenu_AllowDispSleep;        // current session: display may sleep
    platform::Ref<platform::ui::Button> csMenu_AllowSS;               // current session: screen saver allowed
    platform::Ref<platform::ui::Button> csMenu_AllowClsdDispSleep;    // current session: closed-display sleep
    // Quick preferences: each mirrors a preference; tag 1 also acts on the
    // running session.
    platform::Ref<platform::ui::Button> qp_AllwDsplySlp;
    platform::Ref<platform::ui::Button> qp_AllwSysSlpClsdDsply;
    platform::Ref<platform::ui::Button> qp_AllwScrnSvr;
    platform::Ref<platform::ui::Button> qp_ShwSssnTmRmng;
    platform::Ref<platform::ui::Button> qp_EnblTrggs;

    // --- The Appearance pane's preferences: the item and the menu read these ------
    platform::Setting<std::int64_t> iconStyle;      // the icon-style pop-up's position
    platform::Setting<std::int64_t> titleFormat;    // a StatusTitleFormat
    platform::Setting<std::int64_t> titleFontSize;  // position: 14 points, 11 points, the system's size
    CheckboxSetting use24HourClock;
    CheckboxSetting lowerIconOpacity;         // the idle picture dimmed
    CheckboxSetting managePadding;            // the item as wide as its picture and the padding
    platform::Setting<std::int64_t> padding;  // pixels beside the picture
    CheckboxSetting showTime;                 // the time left as the item's title
    CheckboxSetting showDetails;              // the session details at the top of the menu
    CheckboxSetting showSeconds;
    // The Appearance pane's pop-ups and slider show these settings once made
    // (the yes/no settings own their boxes); the icon-style pop-up gets its action.
    void bindAppearanceControls();
    // The icon-style pop-up's action: a person who chose the custom style is
    // asked for its pictures (the setting's observer draws any other style).
    void iconStyleChosen(platform::Object* sender);
    // Load: stored positions the pop-ups cannot show read as their first item.
    void repairStoredChoices();
    // Once the launch is done: the item, the menu and the pane's dependent
    // controls follow these settings (and the click setting), whoever changes them.
    void followSettings();
    // The time title's options are usable while the time is shown (the text
    // size not while the panel draws the time into the picture).
    void enableTitleOptions();
    // Padding applies to the picture alone: its box is usable (else unticked)
    // while the time is not shown, its slider while padding is on.
    void enablePaddingOptions();

    // --- The Appearance pane's controls (made by the preference panes) -------------
    platform::Ref<platform::ui::PopUpButton> pAppr_IconStyle;  // positions of StatusIconStyle, custom tag 99
    platform::Ref<platform::ui::PopUpButton> pAppr_StatusTitleFormat;
    platform::Ref<platform::ui::PopUpButton> pAppr_statusTitleFontSz;
    // The yes/no boxes are their settings' own.
    const platform::Ref<platform::ui::Button>& pAppr_Use24Clock = use24HourClock.box();
    const platform::Ref<platform::ui::Button>& pAppr_LowIconOpac = lowerIconOpacity.box();
    const platform::Ref<platform::ui::Button>& pAppr_StatusItemPad = managePadding.box();
    const platform::Ref<platform::ui::Button>& pAppr_ShowTimeBar = showTime.box();
    const platform::Ref<platform::ui::Button>& pAppr_ShowSessDetails = showDetails.box();
    const platform::Ref<platform::ui::Button>& pAppr_StatusTitleInclSecs = showSeconds.box();
    platform::Ref<platform::ui::Slider> pAppr_StatusItemPadSldr;
    platform::Ref<platform::ui::TextField> pAppr_StatusItemPadSldrLbl;
    platform::Ref<platform::ui::View> pAppr_PictureTitleNote;  // made by makePictureTitleNote

    // --- Menu state and icon styles ---------------------------------------------------
    bool statusMenuOpen = false;
    bool statusIconPickerOpen = false;     // the icon-style pop-up's menu is open
    int64_t shownPaddingPixels = -1;       // the padding label's number, as last written
    uint64_t pendingTriggersQuestion = 0;  // the delayed disable-Triggers question, until it runs
    platform::Ref<platform::ui::Window> invisibleFocusWindow;  // shown for a moment to take the focus
    std::vector<IconStyleEntry> statusIconsDict;  // one row per icon style (built at launch)
    // The application that was frontmost when a click opened the status menu;
    // it is activated again after the menu closes.
    platform::Ref<platform::ui::RunningApplication> previousFrontmostApp;

private:
    // The icon-style pop-up's selected item is the custom pictures'.
    bool customIconStyleSelected() const;
    // The styles' idle or running pictures into the icon-style pop-up; while
    // its menu is open, the others a second later.
    void showPickerPictures(bool running);

    platform::Platform& platform_;
    DebugConsole& console_;
    StatusMenuSession& session_;
    StatusMenuWindows& windows_;
    StatusMenuFeatures features_;
    // Counts the Trigger-session warnings asked for, shown or suppressed, so that a
    // quick preference whose setting's reaction already warned does not warn again.
    uint64_t triggerSessionWarnings_ = 0;
    // While that warning is up, another click it would answer shows no second one over it.
    bool triggerSessionWarningUp_ = false;
    std::vector<platform::ui::SettingBinding> appearanceBindings_;  // after the settings they bind
    // From a person's choice in the icon-style pop-up until its action has run.
    bool iconStyleChosenInPopUp_ = false;
    bool redrawingIcon_ = false;  // the drawing puts the style back to the first itself
    bool askingForScreenSaverDelay_ = false;  // while the delay question is up
    uint64_t clickSettingObservation_ = 0;  // the General pane's click setting, followed from the launch's end
    uint64_t quickPreferencesObservation_ = 0;  // the store, which outlives this object
    // The details text last measured, its digits as zeros ("" until measured).
    std::string measuredDetails_;
    // The panel's two notices the picture-title note follows, until this object goes.
    std::vector<uint64_t> pictureTitleObservations_;
    // Wraps an operation for a later run (a delayed send, a timer) so that
    // it reaches this object only while it exists: the platform's run loop
    // outlives it.
    template <class Fn>
    auto whileAlive(Fn fn) const {
        return [alive = std::weak_ptr<const bool>(alive_), fn = std::move(fn)](auto&&...) {
            if (alive.lock()) fn();
        };
    }
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Event.h"
#include "platform/ui/HotkeyBinder.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace platform {
struct Platform;
class RunLoop;
}  // namespace platform

namespace platform::sim {

// The user of the tests: clicks, chooses, types, presses hotkeys and answers
// alerts, through the same paths a desktop front end uses (ui::UserInput:
// each action is handed to the application as the current event). What a user cannot do is
// refused (false): clicking a hidden or disabled control, choosing an item
// that is not in the open menu.
//
// Alerts and panels that run modally are answered from a queue: the answer
// given with answerNextAlert (or answerNextPanel) goes to the next one shown.
// It may let virtual time pass first (the run loop's modal-panel timers fire
// meanwhile, and may end the alert themselves). An alert with no answer
// waiting is aborted.
class ScriptedUser {
public:
    explicit ScriptedUser(Platform& platform);
    // Hotkeys can be pressed only when a binder is given.
    explicit ScriptedUser(ui::Application& application, ui::HotkeyBinder* hotkeys = nullptr);
    ~ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // --- Controls --------------------------------------------------------------
    bool click(ui::Button& button, ui::MouseButton mouse = ui::MouseButton::Left, uint64_t modifiers = 0);
    // Click on a status item's button (which opens the item's menu when one is attached).
    bool clickStatusItem(ui::StatusItem& item, ui::MouseButton mouse = ui::MouseButton::Left, uint64_t modifiers = 0);
    bool slide(ui::Slider& slider, double value);
    bool clickSegment(ui::SegmentedControl& control, size_t segment);
    bool clickRow(ui::TableView& table, int64_t row);
    bool doubleClickRow(ui::TableView& table, int64_t row);
    bool clickCheckBox(ui::TableView& table, int64_t row, std::string_view columnIdentifier);
    bool clickToolbarItem(ui::Toolbar& toolbar, std::string_view identifier);
    bool dropImage(ui::ImageView& well, Ref<graphics::Image> image);

    // --- A person's answers, handed over as the toolkit hands them ---------------
    // Each is held beside the GTK presenter that hands the same answer
    // (tests/gtk/StandInBesideGtk*Test.cpp).
    // The keys of the shortcut pressed in the listening recorder, as the X
    // server delivers them (Shift changes the key's symbol, Super is the Mod4
    // bit) and read as the desktop's recorder reads them: false for keys a
    // recorder does not take.
    bool recordShortcut(ui::ShortcutRecorder& recorder, const ui::Shortcut& shortcut);

    // The field's whole text as typed, read by the control's own code: a
    // date picker gets "1700", not a date, and refuses a text that is no time.
    bool type(ui::TextField& field, std::string text);
    bool type(ui::DatePicker& picker, std::string text);
    // Return in the field: its action, then the Return button of its window
    // or popover (none while a picker holds a text that is no time).
    bool endEditing(ui::TextField& field);
    bool endEditing(ui::DatePicker& picker);
    // Tab out of an edited field: its action alone, no Return button.
    bool leave(ui::TextField& field);

    // Opens the pop-up's menu and chooses the item (at the index, with the tag,
    // or with the title) among what the open menu holds; Escape when there is none.
    bool choose(ui::PopUpButton& popUp, int64_t index);
    bool chooseTag(ui::PopUpButton& popUp, int64_t tag);
    bool chooseTitle(ui::PopUpButton& popUp, std::string_view title);

    // A file panel's answer: the paths as the chooser hands them (a folder
    // without a closing "/"; a file: address is taken as its path).
    struct PanelAnswer {
        bool ok = true;
        std::vector<std::string> paths;
        double after = 0.0;
    };
    void answerNextPanel(PanelAnswer answer);

    // --- Menus -------------------------------------------------------------------
    bool openMenu(const Ref<ui::Menu>& menu);
    // Moves over an item of the open menu.
    bool highlight(const Ref<ui::MenuItem>& item);
    // Chooses an item of the open menu: the menu closes, then the item acts.
    bool chooseItem(const Ref<ui::MenuItem>& item);
    // The first item with the tag, looked for in the open menu, then in its submenus.
    bool chooseItemWithTag(int64_t tag);
    // Closes the open menu without a choice (Escape).
    bool closeMenu();
    // Presses a key while a menu is open: an item with that key equivalent is
    // chosen; Escape closes the menu. The key press is the current event.
    bool pressKeyInMenu(std::string_view key, uint64_t modifiers = ui::ModifierFlag::Command);
    // Open, choose the item with the tag, close.
    bool chooseFromMenu(const Ref<ui::Menu>& menu, int64_t tag);

    // --- Hotkeys --------------------------------------------------------------------
    // Answers how many bound actions ran.
    size_t pressHotkey(const ui::Shortcut& shortcut);

    // --- Alerts and panels -------------------------------------------------------------
    struct AlertAnswer {
        // The button pressed (its position); none with key empty: nothing is
        // pressed, the alert only waits (and is then aborted).
        std::optional<size_t> button;
        std::string key;  // or the key pressed ("\r", "\x1b")
        bool tickSuppression = false;
        double after = 0.0;                       // virtual seconds let pass first
        std::function<void(ui::Alert&)> prepare;  // e.g. choose an item of the accessory view

        static AlertAnswer pressing(size_t button, double after = 0.0, bool tickSuppression = false);
        static AlertAnswer pressingKey(std::string key, double after = 0.0);
        static AlertAnswer waiting(double seconds);
    };
    void answerNextAlert(AlertAnswer answer);
    size_t pendingAnswers() const { return alertAnswers_.size() + panelAnswers_.size(); }

    // Every alert and panel shown (modally or as a sheet), in order.
    const std::vector<Ref<Object>>& shown() const { return shown_; }
    std::vector<Ref<ui::Alert>> alertsShown() const;
    // Answers the alert shown as a sheet of the window.
    bool answerSheet(ui::Window& parent, size_t button, bool tickSuppression = false);

    // --- Popovers, windows, focus, system -------------------------------------------------
    // A click outside every popover (on the desktop or another application).
    void clickOutside();
    // The window's close button (for a sheet, the window manager's close).
    bool closeWindow(ui::Window& window);
    // A key pressed in the window: the button with that key equivalent.
    bool pressKey(ui::Window& window, std::string_view key);
    // Clicks into the window: it becomes key.
    bool focusWindow(ui::Window& window);
    // Another application becomes the frontmost one.
    bool switchToApplication(ui::RunningApplication& application);
    void switchAppearance(ui::Appearance appearance);
    void moveMouse(graphics::Point location);

private:
    struct Plan {
        std::optional<AlertAnswer> alert;
        std::optional<PanelAnswer> panel;
        bool waited = false;
    };

    ui::Event mouseUp(ui::MouseButton mouse, uint64_t modifiers) const;
    bool chooseInOpenedMenu(ui::PopUpButton& popUp, const std::function<Ref<ui::MenuItem>()>& find);
    void presented(Object& alertOrPanel);
    void drive(RunLoop& loop);
    static void perform(ui::Alert& alert, const AlertAnswer& answer);

    ui::Application& app_;
    ui::UserInput input_;
    ui::HotkeyBinder* hotkeys_;
    uint64_t presenterId_ = 0;
    std::deque<AlertAnswer> alertAnswers_;
    std::deque<PanelAnswer> panelAnswers_;
    std::map<const Object*, Plan> plans_;
    std::vector<Ref<Object>> shown_;
};

}  // namespace platform::sim

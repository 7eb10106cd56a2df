#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Event.h"

namespace platform::ui {

class Alert;
class Application;
class Button;
class Control;
class DatePicker;
class ImageView;
class MenuItem;
class PopUpButton;
class SavePanel;
class SegmentedControl;
struct Shortcut;
class ShortcutRecorder;
class Slider;
class TableView;
class TextField;
class Toolbar;
class View;
class Window;

// A person's input, the one path every front end takes: each act is handed
// to the application as the current event and done through the control's
// own user path. What a person cannot do is refused (false): acting on a
// hidden or disabled control, choosing an item the pop-up does not hold.
class UserInput {
public:
    explicit UserInput(Application& application) : app_(application) {}

    Application& application() const { return app_; }

    // --- Controls -------------------------------------------------------------
    bool click(Button& button, MouseButton mouse = MouseButton::Left, uint64_t modifiers = 0);
    // A person's choice of the pop-up's item: in its menu when the person
    // holds that open (over the item, then the click), else the menu opens
    // and the item is chosen in one go (a key or the wheel on the closed pop-up).
    bool choose(PopUpButton& popUp, const Ref<MenuItem>& item);
    // Opens the pop-up's menu and holds it open: chooseMenuItem or closeMenu ends it.
    bool openMenu(PopUpButton& popUp);
    bool slide(Slider& slider, double value);
    // Replaces the field's text (one change for the delegate).
    bool type(TextField& field, std::string text);
    // Replaces the picker's text: the picker reads it as a time or refuses it.
    bool type(DatePicker& picker, std::string text);
    // Return in the field: its action, then its window's Return button.
    bool endEditing(TextField& field);
    // The focus leaving an edited field (Tab, a click elsewhere): its action alone.
    bool leave(TextField& field);
    // Return in the picker: its window's Return button, unless the picker
    // holds a text that is no time (refused with a beep).
    bool endEditing(DatePicker& picker);
    bool clickSegment(SegmentedControl& control, size_t segment);
    bool clickRow(TableView& table, int64_t row);
    bool doubleClickRow(TableView& table, int64_t row);
    // The check box of a row in a check box column.
    bool clickCheckBox(TableView& table, int64_t row, std::string_view columnIdentifier);
    bool clickToolbarItem(Toolbar& toolbar, std::string_view identifier);
    bool dropImage(ImageView& well, Ref<graphics::Image> image);
    bool recordShortcut(ShortcutRecorder& recorder, const Shortcut& shortcut);

    // --- Menus open in the application's tracking ---------------------------------
    // Chooses an item of the open menu: the menu closes, then the item acts.
    bool chooseMenuItem(const Ref<MenuItem>& item);
    // Closes the open menu without a choice (Escape or a click elsewhere).
    bool closeMenu();

    // --- Alerts, panels, windows ------------------------------------------------
    bool pressAlertButton(Alert& alert, size_t button);
    bool pressAlertKey(Alert& alert, std::string_view key);
    // The alert's window closed by the window manager: taken as Escape, and
    // refused where Escape answers nothing.
    bool closeAlert(Alert& alert);
    // OK with the chosen files (Cancel when they are refused), or Cancel. The
    // files as the chooser hands them: paths or file: addresses (see ChosenPaths).
    void answerPanel(SavePanel& panel, bool ok, std::vector<std::string> handed);
    // A click outside every popover.
    void clickOutside();
    // The window's close button. A sheet has none of its own: a close asked
    // by the window manager is taken as Escape, and refused where Escape ends
    // nothing (a sheet hidden while still attached could not be begun again).
    bool closeWindow(Window& window);
    // A key pressed in the window: the enabled, shown button whose key
    // equivalent it is gets clicked ("\x1b" Escape, "\r" Return). Escape
    // closes a popover shown over the window first, as every popover closes
    // with it, whether or not it closes by itself; then, on a sheet, it
    // presses the sheet's escapeButton.
    bool pressKey(Window& window, std::string_view key);

    Event mouseUp(MouseButton mouse = MouseButton::Left, uint64_t modifiers = 0) const;

private:
    // A person's act on a usable control, handed in as the event; answers whether it was taken.
    template <class Act>
    bool handOver(const Control& control, const Event& event, Act act);
    // Return where the view is: the Return button of its window (a popover's too), if it has one.
    void pressReturnButton(const View& view);

    Application& app_;
};

}  // namespace platform::ui

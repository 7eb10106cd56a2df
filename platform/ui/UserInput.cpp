/*
 * Plays a person's input through the application: each act builds an Event, a mouse-up at the
 * current mouse location or a key-down, and runs inside app_.sendEvent so the act happens while
 * that event is current. handOver refuses hidden or disabled controls before any event is sent.
 * Keys are turned into button clicks by a depth-first search of the window's content view, with
 * Escape going first to a popover over the window and then to a sheet's escape button. Menu
 * choices go through the application's menuTracking.
 */
#include "platform/ui/UserInput.h"

#include <vector>

#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ChosenPaths.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EscapeButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Popover.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/Screens.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

// Usable means enabled, and neither the control nor any ancestor hidden.
bool usable(const Control& control) { return control.isEnabled() && !control.isHiddenOrHasHiddenAncestor(); }

// Depth-first in subview order: the first usable match wins, and the subviews of a skipped button
// are still searched.
Button* buttonForKey(const View& view, std::string_view key) {
    for (const auto& subview : view.subviews()) {
        auto* button = dynamic_cast<Button*>(subview.get());
        if (button != nullptr && button->keyEquivalent() == key && usable(*button)) {
            return button;
        }
        if (Button* inside = buttonForKey(*subview, key)) {
            return inside;
        }
    }
    return nullptr;
}

// The buttons in the view, usable or not, in the order a key looks for them.
void allButtons(const View& view, std::vector<Button*>& buttons) {
    for (const auto& subview : view.subviews()) {
        if (auto* button = dynamic_cast<Button*>(subview.get())) {
            buttons.push_back(button);
        }
        allButtons(*subview, buttons);
    }
}

// What Escape presses in a sheet that is up.
Button* sheetEscapeButton(const Window& window) {
    // Null for a window that is no sheet or a hidden one, so callers fall back to other handling.
    if (!window.isSheet() || !window.isVisible() || !window.contentView()) {
        return nullptr;
    }
    std::vector<Button*> buttons;
    allButtons(*window.contentView(), buttons);
    return escapeButton(buttons);
}

// The popover Escape closes in the window: the last one shown over it (or
// the window itself when it is a popover's), closing by itself or not.
Popover* popoverUnderEscape(const Application& app, const Window& window) {
    const auto shown = app.shownPopovers();
    // Walking from the back finds the most recently listed popover first.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const auto& positioning = (*it)->positioning();
        // A popover without positioning matches only through its own window.
        const View* anchor = positioning ? positioning->view : nullptr;
        if ((*it)->window().get() == &window || (anchor != nullptr && anchor->window() == &window)) {
            return *it;
        }
    }
    return nullptr;
}

}  // namespace

template <class Act>
bool UserInput::handOver(const Control& control, const Event& event, Act act) {
    // A refused act sends no event at all.
    if (!usable(control)) {
        return false;
    }
    bool taken = false;
    app_.sendEvent(event, [&] { taken = act(); });
    return taken;
}

Event UserInput::mouseUp(MouseButton mouse, uint64_t modifiers) const {
    return Event::mouseUp(mouse, modifiers, app_.screens().mouseLocation());
}

bool UserInput::click(Button& button, MouseButton mouse, uint64_t modifiers) {
    const Event event = mouseUp(mouse, modifiers);
    return handOver(button, event, [&] { return button.click(event.type); });
}

bool UserInput::choose(PopUpButton& popUp, const Ref<MenuItem>& item) {
    // A dimmed item or a rule takes no click, so nothing of it is handed over.
    if (!usable(popUp) || !item || !item->isEnabled() || item->isSeparatorItem()) {
        return false;
    }
    // With this pop-up's menu already open, the choice runs like a click in that open menu.
    if (app_.menuTracking().openMenu() == popUp.menu()) {
        return chooseMenuItem(item);
    }
    bool chosen = false;
    app_.sendEvent(mouseUp(), [&] {
        auto& tracking = app_.menuTracking();
        // The menu opens on the selected item; if it will not open, chosen stays false.
        if (!tracking.open(popUp.menu(), MenuTracking::Placement{popUp.selectedItem(), {}, &popUp, nullptr})) {
            return;
        }
        chosen = tracking.choose(item);
        if (!chosen) {
            // A failed choice closes the menu again, so nothing is left open.
            tracking.close();
        }
    });
    return chosen;
}

bool UserInput::openMenu(PopUpButton& popUp) {
    if (!usable(popUp)) {
        return false;
    }
    bool opened = false;
    // The menu stays open after the event; chooseMenuItem or closeMenu ends it.
    app_.sendEvent(mouseUp(), [&] {
        opened = app_.menuTracking().open(popUp.menu(),
                                          MenuTracking::Placement{popUp.selectedItem(), {}, &popUp, nullptr});
    });
    return opened;
}

bool UserInput::slide(Slider& slider, double value) {
    return handOver(slider, mouseUp(), [&] { return slider.slide(value); });
}

bool UserInput::type(TextField& field, std::string text) {
    // The key-down carries only the last char of the text, so "12:30" sends "0" and empty text
    // sends an empty key.
    const std::string last = text.empty() ? std::string() : text.substr(text.size() - 1);
    return handOver(field, Event::keyDown(last), [&] { return field.typeText(std::move(text)); });
}

bool UserInput::type(DatePicker& picker, std::string text) {
    const std::string last = text.empty() ? std::string() : text.substr(text.size() - 1);
    return handOver(picker, Event::keyDown(last), [&] { return picker.typeText(std::move(text)); });
}

bool UserInput::endEditing(TextField& field) {
    // The Return button is pressed only after the field took the end of editing, in an event of
    // its own.
    if (!handOver(field, Event::keyDown("\r"), [&] { return field.endEditing(); })) {
        return false;
    }
    pressReturnButton(field);
    return true;
}

bool UserInput::leave(TextField& field) {
    // Same act as endEditing but sent as Tab, and no Return button follows.
    return handOver(field, Event::keyDown("\t"), [&] { return field.endEditing(); });
}

bool UserInput::endEditing(DatePicker& picker) {
    if (!usable(picker)) {
        return false;
    }
    // No event is sent for the picker; a refused text beeps and skips the Return button.
    if (picker.refusedText()) {
        app_.beep();
        return false;
    }
    pressReturnButton(picker);
    return true;
}

void UserInput::pressReturnButton(const View& view) {
    // Without a window nothing happens; pressKey's answer is not used.
    if (Window* window = view.window()) {
        pressKey(*window, "\r");
    }
}

bool UserInput::clickSegment(SegmentedControl& control, size_t segment) {
    return handOver(control, mouseUp(), [&] { return control.clickSegment(segment); });
}

bool UserInput::clickRow(TableView& table, int64_t row) {
    return handOver(table, mouseUp(), [&] { return table.clickRow(row); });
}

bool UserInput::doubleClickRow(TableView& table, int64_t row) {
    Event event = mouseUp();
    // The event says two clicks, as a double click would.
    event.clickCount = 2;
    return handOver(table, event, [&] { return table.doubleClickRow(row); });
}

bool UserInput::clickCheckBox(TableView& table, int64_t row, std::string_view columnIdentifier) {
    return handOver(table, mouseUp(), [&] { return table.clickCheckBox(row, columnIdentifier); });
}

bool UserInput::clickToolbarItem(Toolbar& toolbar, std::string_view identifier) {
    // A toolbar is no Control, so visibility is checked here; disabled items are refused in
    // Toolbar::clickItem.
    if (!toolbar.isVisible()) {
        return false;
    }
    bool taken = false;
    app_.sendEvent(mouseUp(), [&] { taken = toolbar.clickItem(identifier); });
    return taken;
}

bool UserInput::dropImage(ImageView& well, Ref<graphics::Image> image) {
    return handOver(well, mouseUp(), [&] { return well.dropImage(std::move(image)); });
}

bool UserInput::recordShortcut(ShortcutRecorder& recorder, const Shortcut& shortcut) {
    return handOver(recorder, Event::keyDown(shortcut.characters, shortcut.modifierFlags),
                    [&] { return recorder.record(shortcut); });
}

bool UserInput::chooseMenuItem(const Ref<MenuItem>& item) {
    bool chosen = false;
    app_.sendEvent(mouseUp(), [&] {
        // Highlighting comes first, as the pointer passes over the item before the click.
        app_.menuTracking().highlight(item);
        chosen = app_.menuTracking().choose(item);
    });
    return chosen;
}

bool UserInput::closeMenu() {
    if (!app_.menuTracking().isTracking()) {
        return false;
    }
    // Answers true once a menu was being tracked, whatever close does.
    app_.sendEvent(Event::keyDown("\x1b"), [&] { app_.menuTracking().close(); });
    return true;
}

// No usable check: the alert decides whether the button is taken.
bool UserInput::pressAlertButton(Alert& alert, size_t button) {
    bool taken = false;
    app_.sendEvent(mouseUp(), [&] { taken = alert.pressButton(button); });
    return taken;
}

bool UserInput::pressAlertKey(Alert& alert, std::string_view key) {
    bool taken = false;
    app_.sendEvent(Event::keyDown(key), [&] { taken = alert.pressKeyEquivalent(key); });
    return taken;
}

bool UserInput::closeAlert(Alert& alert) { return pressAlertKey(alert, "\x1b"); }

void UserInput::answerPanel(SavePanel& panel, bool ok, std::vector<std::string> handed) {
    // Handed entries chosenPaths leaves out are logged before the event and never reach the panel.
    ChosenPaths chosen = chosenPaths(handed);
    for (const std::string& address : chosen.leftOut) {
        app_.log().write("Chosen item not used, it is no file of this machine: " + address);
    }
    app_.sendEvent(mouseUp(), [&] {
        // Cancel runs both when the person answered Cancel and when the panel refused the paths.
        if (!ok || !panel.choose(std::move(chosen.paths))) {
            panel.cancel();
        }
    });
}

void UserInput::clickOutside() {
    // A left mouse-down with no modifiers, as a press begins outside.
    app_.sendEvent(Event::mouseDown(MouseButton::Left, 0, app_.screens().mouseLocation()),
                   [&] { app_.clickOutsidePopovers(); });
}

bool UserInput::closeWindow(Window& window) {
    if (!window.isVisible()) {
        return false;
    }
    // A sheet with an escape button closes through Escape; any other visible window, including a
    // sheet without one, is asked through performClose.
    if (sheetEscapeButton(window) != nullptr) {
        return pressKey(window, "\x1b");
    }
    bool closed = false;
    app_.sendEvent(mouseUp(), [&] { closed = window.performClose(); });
    return closed;
}

bool UserInput::pressKey(Window& window, std::string_view key) {
    if (key == "\x1b") {
        // Checked before the window's own visibility; closing a popover always answers true.
        if (Popover* popover = popoverUnderEscape(app_, window)) {
            app_.sendEvent(Event::keyDown(key), [&] { popover->performClose(); });
            return true;
        }
    }
    Button* button = nullptr;
    // On a sheet Escape presses only the sheet's escape button, not a button found by key
    // equivalent.
    if (key == "\x1b" && window.isSheet()) {
        button = sheetEscapeButton(window);
    } else if (window.isVisible() && window.contentView()) {
        button = buttonForKey(*window.contentView(), key);
    }
    if (button == nullptr) {
        return false;
    }
    bool taken = false;
    app_.sendEvent(Event::keyDown(key), [&] { taken = button->click(); });
    return taken;
}

}  // namespace platform::ui

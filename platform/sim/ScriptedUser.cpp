/*
 * Drives the application as a test's user: most controls go through ui::UserInput, while menus,
 * hotkeys and focus wrap their own work in app_.sendEvent so it happens under a current event. The
 * constructor registers as a presenter, so each alert or panel shown reaches presented(), and as
 * the run loop's modal driver, so drive() can answer a modal session. presented() pairs a modal
 * alert or a non-sheet panel with the front of the matching answer queue in plans_, keyed by the
 * object's address; drive() lets the answer's virtual delay pass once, then performs it. The
 * destructor undoes both registrations through app_, so the application must outlive this user.
 */
#include "platform/sim/ScriptedUser.h"

#include "platform/Platform.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Screens.h"

namespace platform::sim {

using ui::Event;

ScriptedUser::ScriptedUser(Platform& platform) : ScriptedUser(*platform.application, platform.hotkeys.get()) {}

ScriptedUser::ScriptedUser(ui::Application& application, ui::HotkeyBinder* hotkeys)
    : app_(application), input_(application), hotkeys_(hotkeys) {
    // The id is kept so that the destructor removes exactly this presenter.
    presenterId_ = app_.addPresenter([this](Object& shown) { presented(shown); });
    // The destructor sets an empty function back, so the loop no longer calls into a destroyed
    // user.
    app_.runLoop().setModalDriver([this](RunLoop& loop) { drive(loop); });
}

ScriptedUser::~ScriptedUser() {
    app_.removePresenter(presenterId_);
    app_.runLoop().setModalDriver({});
}

// --- Controls ---------------------------------------------------------------------

Event ScriptedUser::mouseUp(ui::MouseButton mouse, uint64_t modifiers) const { return input_.mouseUp(mouse, modifiers); }

bool ScriptedUser::click(ui::Button& button, ui::MouseButton mouse, uint64_t modifiers) {
    return input_.click(button, mouse, modifiers);
}

bool ScriptedUser::clickStatusItem(ui::StatusItem& item, ui::MouseButton mouse, uint64_t modifiers) {
    // A hidden item cannot be clicked by a person, so it is refused before its button is touched.
    if (!item.isVisible()) {
        return false;
    }
    return click(*item.button(), mouse, modifiers);
}

// As a person does on a desktop: the menu drops down first, and the item is
// found among what it holds once open (its delegate may refill it as it
// opens), then chosen where the front end hands a choice over. Nothing there
// to choose: Escape.
bool ScriptedUser::chooseInOpenedMenu(ui::PopUpButton& popUp, const std::function<Ref<ui::MenuItem>()>& find) {
    // The menu is opened only when it is not already the open one, so a second choice in an open
    // menu does not reopen it; find() runs after opening, so items the delegate adds while the
    // menu opens are found.
    if (app_.menuTracking().openMenu() != popUp.menu() && !input_.openMenu(popUp)) {
        return false;
    }
    if (input_.choose(popUp, find())) {
        return true;
    }
    // Escape after a failed choice, so no menu is left tracking.
    input_.closeMenu();
    return false;
}

bool ScriptedUser::choose(ui::PopUpButton& popUp, int64_t index) {
    return chooseInOpenedMenu(popUp, [&] { return popUp.itemAtIndex(index); });
}

bool ScriptedUser::chooseTag(ui::PopUpButton& popUp, int64_t tag) {
    return chooseInOpenedMenu(popUp, [&] { return popUp.itemAtIndex(popUp.indexOfItemWithTag(tag)); });
}

bool ScriptedUser::chooseTitle(ui::PopUpButton& popUp, std::string_view title) {
    return chooseInOpenedMenu(popUp, [&] { return popUp.itemWithTitle(title); });
}

bool ScriptedUser::slide(ui::Slider& slider, double value) { return input_.slide(slider, value); }

bool ScriptedUser::type(ui::TextField& field, std::string text) { return input_.type(field, std::move(text)); }

bool ScriptedUser::type(ui::DatePicker& picker, std::string text) { return input_.type(picker, std::move(text)); }

bool ScriptedUser::endEditing(ui::TextField& field) { return input_.endEditing(field); }

bool ScriptedUser::endEditing(ui::DatePicker& picker) { return input_.endEditing(picker); }

bool ScriptedUser::leave(ui::TextField& field) { return input_.leave(field); }

bool ScriptedUser::clickSegment(ui::SegmentedControl& control, size_t segment) {
    return input_.clickSegment(control, segment);
}

bool ScriptedUser::clickRow(ui::TableView& table, int64_t row) { return input_.clickRow(table, row); }

bool ScriptedUser::doubleClickRow(ui::TableView& table, int64_t row) { return input_.doubleClickRow(table, row); }

bool ScriptedUser::clickCheckBox(ui::TableView& table, int64_t row, std::string_view columnIdentifier) {
    return input_.clickCheckBox(table, row, columnIdentifier);
}

bool ScriptedUser::clickToolbarItem(ui::Toolbar& toolbar, std::string_view identifier) {
    return input_.clickToolbarItem(toolbar, identifier);
}

bool ScriptedUser::dropImage(ui::ImageView& well, Ref<graphics::Image> image) {
    return input_.dropImage(well, std::move(image));
}

// --- A person's answers -------------------------------------------------------------

namespace {

// The press of a US keyboard that types the shortcut, as the X server
// delivers it: the symbol of the level Shift chooses, the modifiers' masks.
std::optional<ui::KeyPress> keyPressTyping(const ui::Shortcut& shortcut) {
    // The modifier state is built before the length check, but any shortcut whose characters are
    // not exactly one character gives no press. Example: Command+Shift with "a" gives the symbol
    // 'A' and the state Shift|Mod4.
    const uint64_t flags = shortcut.modifierFlags;
    const bool shift = (flags & ui::ModifierFlag::Shift) != 0;
    uint32_t state = 0;
    if (shift) state |= ui::KeyState::Shift;
    if ((flags & ui::ModifierFlag::Control) != 0) state |= ui::KeyState::Control;
    if ((flags & ui::ModifierFlag::Option) != 0) state |= ui::KeyState::Mod1;
    if ((flags & ui::ModifierFlag::Command) != 0) state |= ui::KeyState::Mod4;
    if (shortcut.characters.size() != 1) return std::nullopt;
    const char typed = shortcut.characters[0];
    if (typed >= 'a' && typed <= 'z') {
        // With Shift a letter is delivered as its capital: 'a' - 'a' + 'A' is 'A'.
        return ui::KeyPress{static_cast<uint32_t>(shift ? typed - 'a' + 'A' : typed), state};
    }
    // A shifted digit falls through to the switch, which has no digit case, so it gives no press.
    if ((typed >= '0' && typed <= '9') && !shift) return ui::KeyPress{static_cast<uint32_t>(typed), state};
    switch (typed) {
        case ' ':
            return ui::KeyPress{ui::KeySymbol::Space, state};
        case '\r':
            return ui::KeyPress{ui::KeySymbol::Return, state};
        case '\t':
            // Shift with Tab is delivered as the LeftTab symbol rather than Tab with a Shift mask.
            return ui::KeyPress{shift ? ui::KeySymbol::LeftTab : ui::KeySymbol::Tab, state};
        case '\x7f':
            return ui::KeyPress{ui::KeySymbol::BackSpace, state};
        default:
            return std::nullopt;
    }
}

}  // namespace

bool ScriptedUser::recordShortcut(ui::ShortcutRecorder& recorder, const ui::Shortcut& shortcut) {
    const auto press = keyPressTyping(shortcut);
    // The press is read as the desktop's recorder reads it; a key it does not take returns false
    // without touching the recorder.
    const auto read = press ? ui::recorderKeyOf(*press).shortcut : std::nullopt;
    return read && input_.recordShortcut(recorder, *read);
}

// --- Menus ----------------------------------------------------------------------------

bool ScriptedUser::openMenu(const Ref<ui::Menu>& menu) {
    // The menu opens inside a left mouse-down at the current mouse location, so menu code sees a
    // current event; the result is read after the event has run.
    bool opened = false;
    app_.sendEvent(Event::mouseDown(ui::MouseButton::Left, 0, app_.screens().mouseLocation()),
                   [&] { opened = app_.menuTracking().open(menu); });
    return opened;
}

bool ScriptedUser::highlight(const Ref<ui::MenuItem>& item) { return app_.menuTracking().highlight(item); }

bool ScriptedUser::chooseItem(const Ref<ui::MenuItem>& item) { return input_.chooseMenuItem(item); }

namespace {
// The first item with the tag, in the menu or (moving into it) a submenu.
Ref<ui::MenuItem> findTagged(const ui::Menu& menu, int64_t tag) {
    // A direct item wins; then submenus are searched depth-first in item order, skipping hidden
    // items' submenus.
    if (auto item = menu.itemWithTag(tag)) {
        return item;
    }
    for (const auto& item : menu.items()) {
        if (item->hasSubmenu() && !item->isHidden()) {
            if (auto found = findTagged(*item->submenu(), tag)) {
                return found;
            }
        }
    }
    return nullptr;
}
}  // namespace

bool ScriptedUser::chooseItemWithTag(int64_t tag) {
    const Ref<ui::Menu>& menu = app_.menuTracking().openMenu();
    // Nothing open gives false; a tag found nowhere is handed to chooseItem as null.
    return menu && chooseItem(findTagged(*menu, tag));
}

bool ScriptedUser::closeMenu() { return input_.closeMenu(); }

bool ScriptedUser::pressKeyInMenu(std::string_view key, uint64_t modifiers) {
    auto& tracking = app_.menuTracking();
    if (!tracking.isTracking()) {
        return false;
    }
    bool done = false;
    // An item with the key equivalent is chosen even when the key is Escape; any other key without
    // such an item leaves the menu open and returns false.
    app_.sendEvent(Event::keyDown(key, modifiers), [&] {
        if (const auto item = tracking.itemForKeyEquivalent(key, modifiers)) {
            done = tracking.choose(item);
        } else if (key == "\x1b") {
            tracking.close();
            done = true;
        }
    });
    return done;
}

bool ScriptedUser::chooseFromMenu(const Ref<ui::Menu>& menu, int64_t tag) {
    if (!openMenu(menu)) {
        return false;
    }
    if (chooseItemWithTag(tag)) {
        return true;
    }
    // A missing tag closes the menu again, so the failed choice leaves nothing open.
    closeMenu();
    return false;
}

// --- Hotkeys -----------------------------------------------------------------------------

size_t ScriptedUser::pressHotkey(const ui::Shortcut& shortcut) {
    // Without a binder no event is sent and 0 is returned.
    size_t ran = 0;
    if (hotkeys_ != nullptr) {
        app_.sendEvent(Event::keyDown(shortcut.characters, shortcut.modifierFlags),
                       [&] { ran = hotkeys_->press(shortcut); });
    }
    return ran;
}

// --- Alerts and panels ---------------------------------------------------------------------

ScriptedUser::AlertAnswer ScriptedUser::AlertAnswer::pressing(size_t button, double after, bool tickSuppression) {
    // The key stays empty, so the button is what perform presses.
    AlertAnswer answer;
    answer.button = button;
    answer.after = after;
    answer.tickSuppression = tickSuppression;
    return answer;
}

ScriptedUser::AlertAnswer ScriptedUser::AlertAnswer::pressingKey(std::string key, double after) {
    AlertAnswer answer;
    answer.key = std::move(key);
    answer.after = after;
    return answer;
}

ScriptedUser::AlertAnswer ScriptedUser::AlertAnswer::waiting(double seconds) {
    AlertAnswer answer;
    answer.after = seconds;
    return answer;
}

void ScriptedUser::answerNextAlert(AlertAnswer answer) { alertAnswers_.push_back(std::move(answer)); }

void ScriptedUser::answerNextPanel(PanelAnswer answer) { panelAnswers_.push_back(std::move(answer)); }

std::vector<Ref<ui::Alert>> ScriptedUser::alertsShown() const {
    std::vector<Ref<ui::Alert>> alerts;
    for (const Ref<Object>& object : shown_) {
        if (auto alert = std::dynamic_pointer_cast<ui::Alert>(object)) {
            alerts.push_back(std::move(alert));
        }
    }
    return alerts;
}

void ScriptedUser::presented(Object& alertOrPanel) {
    // Only an object owned by a shared pointer is kept in shown_; one that is not can still get a
    // plan below.
    if (auto kept = alertOrPanel.weak_from_this().lock()) {
        shown_.push_back(std::move(kept));
    }
    // An earlier plan under the same address is dropped, so an object shown again, or a new one at
    // a reused address, never inherits a stale answer.
    plans_.erase(&alertOrPanel);
    if (auto* alert = dynamic_cast<ui::Alert*>(&alertOrPanel)) {
        // Only modal alerts take a queued answer; an alert shown as a sheet is answered through
        // answerSheet instead.
        if (alert->state() == ui::Alert::State::Modal && !alertAnswers_.empty()) {
            plans_[&alertOrPanel] = Plan{std::move(alertAnswers_.front()), std::nullopt};
            alertAnswers_.pop_front();
        }
    } else if (auto* panel = dynamic_cast<ui::SavePanel*>(&alertOrPanel)) {
        // A panel takes an answer only while up and not a sheet; otherwise the queue is left
        // untouched for the next one.
        if (panel->isUp() && !panel->isSheet() && !panelAnswers_.empty()) {
            plans_[&alertOrPanel] = Plan{std::nullopt, std::move(panelAnswers_.front())};
            panelAnswers_.pop_front();
        }
    }
}

void ScriptedUser::perform(ui::Alert& alert, const AlertAnswer& answer) {
    if (answer.prepare) {
        answer.prepare(alert);
    }
    // The box is clicked only when not already On, so an already ticked box stays as it is.
    if (answer.tickSuppression && alert.showsSuppressionButton() &&
        alert.suppressionButton()->state() != ui::ControlState::On) {
        alert.suppressionButton()->click();
    }
    // A button wins over a key; with neither, nothing is pressed and the alert only waits.
    if (answer.button) {
        alert.pressButton(*answer.button);
    } else if (!answer.key.empty()) {
        alert.pressKeyEquivalent(answer.key);
    }
}

void ScriptedUser::drive(RunLoop& loop) {
    const auto* session = app_.currentModalSession();
    // A session without an owner cannot be matched to a plan, so it is left alone.
    if (session == nullptr || session->owner == nullptr) {
        return;
    }
    Object* owner = session->owner;
    const auto found = plans_.find(owner);
    if (found == plans_.end()) {
        return;  // nobody answers: the run is aborted once it has idled long enough
    }
    Plan& plan = found->second;
    const double after = plan.alert ? plan.alert->after : plan.panel->after;
    // The first pass with a positive delay only advances virtual time and returns; the next pass
    // acts. With after 2.0, one call advances 2 s and a later call presses; with after 0.0 the
    // answer is performed in the same call.
    if (!plan.waited) {
        plan.waited = true;
        if (after > 0.0) {
            loop.advanceBy(after);  // a modal-mode timer may end the run meanwhile
            return;
        }
    }
    // The plan is moved out and erased before acting, since performing it can show a new alert
    // whose presented() changes plans_.
    const Plan done = std::move(plan);
    plans_.erase(found);
    if (done.alert) {
        if (auto* alert = dynamic_cast<ui::Alert*>(owner)) {
            // The answer is performed under a left mouse-up, as when the button is clicked.
            app_.sendEvent(mouseUp(ui::MouseButton::Left, 0), [&] { perform(*alert, *done.alert); });
        }
    } else if (auto* panel = dynamic_cast<ui::SavePanel*>(owner)) {
        input_.answerPanel(*panel, done.panel->ok, done.panel->paths);
    }
}

bool ScriptedUser::answerSheet(ui::Window& parent, size_t button, bool tickSuppression) {
    const Ref<ui::Window> sheet = parent.attachedSheet();
    if (!sheet) {
        return false;
    }
    // Searching from the newest shown finds the latest alert whose window is the attached sheet.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        auto alert = std::dynamic_pointer_cast<ui::Alert>(*it);
        if (alert && alert->window() == sheet && alert->state() == ui::Alert::State::Sheet) {
            AlertAnswer answer = AlertAnswer::pressing(button, 0.0, tickSuppression);
            app_.sendEvent(mouseUp(ui::MouseButton::Left, 0), [&] { perform(*alert, answer); });
            // Success means the alert went down after the press.
            return !alert->isUp();
        }
    }
    return false;
}

// --- Popovers, windows, focus, system ----------------------------------------------------------

void ScriptedUser::clickOutside() { input_.clickOutside(); }

bool ScriptedUser::closeWindow(ui::Window& window) { return input_.closeWindow(window); }

bool ScriptedUser::pressKey(ui::Window& window, std::string_view key) { return input_.pressKey(window, key); }

bool ScriptedUser::focusWindow(ui::Window& window) {
    // A window that is hidden or cannot become key is refused without sending an event.
    if (!window.isVisible() || !window.canBecomeKeyWindow()) {
        return false;
    }
    app_.sendEvent(Event::mouseDown(ui::MouseButton::Left, 0, app_.screens().mouseLocation()), [&] {
        app_.activate(true);
        window.makeKeyAndOrderFront();
    });
    // The result is read from the window after the event, so a window that refused to become key
    // gives false.
    return window.isKeyWindow();
}

bool ScriptedUser::switchToApplication(ui::RunningApplication& application) {
    return application.activate(ui::ActivationOption::IgnoringOtherApps);
}

void ScriptedUser::switchAppearance(ui::Appearance appearance) { app_.setSystemAppearance(appearance); }

void ScriptedUser::moveMouse(graphics::Point location) { app_.screens().setMouseLocation(location); }

}  // namespace platform::sim

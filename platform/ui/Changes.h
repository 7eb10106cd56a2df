#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace platform::ui {

// What the interface shows lives in the model's objects; presenters put it on
// screen. An object a presenter shows announces each change of something shown
// (a setter that sets the value it already holds announces nothing), at once
// and on the thread that made it. A presenter takes the announcements as a cue
// to bring itself up to the model on its next loop pass, once however many came;
// each object's count of its changes tells the presenter which widgets to touch.
class ChangeCount {
public:
    // Grows by one with every change announced.
    uint64_t changeCount() const { return changes_; }

protected:
    // Polymorphic, so that an observer told of a change can ask what changed
    // (a view, a window, a menu ...).
    virtual ~ChangeCount() = default;
    void announceChange();
    // Sets the field and announces, unless it already holds the value.
    template <class Field, class Value>
    bool assignAndAnnounce(Field& field, Value&& value) {
        if (field == value) return false;
        field = std::forward<Value>(value);
        announceChange();
        return true;
    }
    // Sets plain text in place of the styled text it may have had; announces
    // once when either changed.
    template <class Styled>
    void assignPlainAndAnnounce(std::string& plain, std::optional<Styled>& styled, std::string value) {
        const bool wasStyled = styled.has_value();
        styled.reset();
        if (!assignAndAnnounce(plain, std::move(value)) && wasStyled) announceChange();
    }

private:
    uint64_t changes_ = 0;
};

// Every announcement, of any object, reaches these observers, which must not
// add or remove observers while told. They are told the object that changed,
// or nullptr for a change that no one object holds.
uint64_t observeInterfaceChanges(std::function<void(const ChangeCount*)> observer);
void unobserveInterfaceChanges(uint64_t id);
// For a change that no one object holds (a window, popover, menu or alert
// coming or going; the application's appearance).
void announceInterfaceChange();

}  // namespace platform::ui

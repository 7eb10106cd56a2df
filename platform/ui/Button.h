#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Observable.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/Event.h"

namespace platform::ui {

// How a button behaves when clicked. The numbers are the ones the logic sets
// (a status-bar button switches between 5 and 7).
enum class ButtonType : int {
    MomentaryLight = 0,
    PushOnPushOff = 1,
    Toggle = 2,
    Switch = 3,  // a checkbox
    Radio = 4,
    MomentaryChange = 5,
    OnOff = 6,
    MomentaryPushIn = 7,
};

namespace ControlState {
inline constexpr int Mixed = -1;
inline constexpr int Off = 0;
inline constexpr int On = 1;
}  // namespace ControlState

// A push button, checkbox or radio button.
//
// Its state (-1 mixed, 0 off, 1 on) is observable: every setState notifies
// the observers with the old and the new state, also when it does not change,
// whoever sets it. The action runs only on a click (the user's, or code
// simulating one with performClick), never on setState.
class Button : public Control {
public:
    Button() = default;
    explicit Button(std::string title, ButtonType type = ButtonType::MomentaryPushIn);
    static Ref<Button> checkbox(std::string title);
    static Ref<Button> push(std::string title);

    ButtonType buttonType() const { return type_; }
    void setButtonType(ButtonType type) { type_ = type; }
    // Whether a click changes the state (checkbox, radio, toggle kinds).
    bool togglesState() const;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) {
        assignPlainAndAnnounce(title_, attributedTitle_, std::move(title));
    }
    // Setting a styled title sets the plain title to its text.
    const std::optional<AttributedString>& attributedTitle() const { return attributedTitle_; }
    void setAttributedTitle(AttributedString title) {
        title_ = title.string();
        assignAndAnnounce(attributedTitle_, std::move(title));
    }
    const std::string& alternateTitle() const { return alternateTitle_; }
    void setAlternateTitle(std::string title) { alternateTitle_ = std::move(title); }

    const Ref<graphics::Image>& image() const { return image_; }
    void setImage(Ref<graphics::Image> image) { assignAndAnnounce(image_, std::move(image)); }
    const Ref<graphics::Image>& alternateImage() const { return alternateImage_; }
    void setAlternateImage(Ref<graphics::Image> image) { alternateImage_ = std::move(image); }

    // --- State ------------------------------------------------------------------
    int state() const { return state_.get(); }
    // Any negative value is the mixed state (on, unless mixed is allowed);
    // any positive value is on.
    void setState(int state);
    bool allowsMixedState() const { return allowsMixed_; }
    void setAllowsMixedState(bool allows) { allowsMixed_ = allows; }
    uint64_t observeState(Observable<int>::Observer observer, int64_t context = 0) {
        return state_.observe(std::move(observer), context);
    }
    uint64_t observeState(Observable<int>::ContextObserver observer, int64_t context = 0) {
        return state_.observe(std::move(observer), context);
    }
    bool unobserveState(uint64_t id) { return state_.unobserve(id); }

    // A button's integer value is its state.
    int64_t integerValue() const override { return state(); }
    void setIntegerValue(int64_t value) override {
        setState(static_cast<int>(value < -1 ? -1 : value > 1 ? 1 : value));
    }

    // --- Look -----------------------------------------------------------------
    bool isHighlighted() const { return highlighted_; }
    void highlight(bool highlighted) { highlighted_ = highlighted; }
    // Drawn as if disabled while it still works.
    bool appearsDisabled() const { return appearsDisabled_; }
    void setAppearsDisabled(bool appears) { assignAndAnnounce(appearsDisabled_, appears); }
    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }
    uint64_t keyEquivalentModifierMask() const { return keyModifiers_; }
    void setKeyEquivalentModifierMask(uint64_t mask) { keyModifiers_ = mask; }

    // --- Clicks -------------------------------------------------------------------
    // The event types (EventMask bits) whose release sends the action; the
    // left button's release by default.
    uint64_t sendActionMask() const { return sendActionMask_; }
    void setSendActionOn(uint64_t mask) { sendActionMask_ = mask; }
    // A click released with the given event type: nothing while disabled;
    // otherwise the state advances (for the toggling kinds: off and mixed go
    // on, on goes off) and the action is sent when the mask holds the type.
    // Answers whether the click was taken.
    bool click(EventType releasedWith = EventType::LeftMouseUp);
    // Code simulating a click with the left button.
    bool performClick() { return click(EventType::LeftMouseUp); }

protected:
    // What a taken click does after the state changed: send the action when
    // the mask allows. Subclasses may open a menu instead.
    virtual void clicked(EventType releasedWith);

private:
    ButtonType type_ = ButtonType::MomentaryPushIn;
    std::string title_;
    std::optional<AttributedString> attributedTitle_;
    std::string alternateTitle_;
    Ref<graphics::Image> image_;
    Ref<graphics::Image> alternateImage_;
    Observable<int> state_{ControlState::Off};
    bool allowsMixed_ = false;
    bool highlighted_ = false;
    bool appearsDisabled_ = false;
    std::string keyEquivalent_;
    uint64_t keyModifiers_ = 0;
    uint64_t sendActionMask_ = EventMask::LeftMouseUp;
};

}  // namespace platform::ui

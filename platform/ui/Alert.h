#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class Application;

enum class AlertStyle { Warning = 0, Informational = 1, Critical = 2 };

// Responses of an alert: its buttons answer 1000, 1001, ... in the order
// they were added. An alert that is aborted answers the run loop's abort
// response (kModalResponseAbort), which is none of its buttons.
namespace AlertResponse {
inline constexpr int64_t FirstButton = 1000;
inline constexpr int64_t SecondButton = 1001;
inline constexpr int64_t ThirdButton = 1002;
}  // namespace AlertResponse

// A message with buttons, an optional suppression checkbox and an optional
// accessory view, answered modally (runModal) or as a sheet of a window.
//
// The first button answers Return; other keys are given by setting a
// button's key equivalent ("\x1b" for Escape). Pressing a button (the user's
// click, or pressKeyEquivalent) ends the alert with the button's response.
class Alert : public Object {
public:
    // The suppression checkbox's title until the application gives its own.
    static constexpr std::string_view kDefaultSuppressionTitle = "Do not show this message again";

    explicit Alert(Application& application);
    Application& application() const { return app_; }

    const std::string& messageText() const { return message_; }
    void setMessageText(std::string text) { message_ = std::move(text); }
    const std::string& informativeText() const { return informative_; }
    void setInformativeText(std::string text) { informative_ = std::move(text); }
    AlertStyle alertStyle() const { return style_; }
    void setAlertStyle(AlertStyle style) { style_ = style; }
    const Ref<graphics::Image>& icon() const { return icon_; }
    void setIcon(Ref<graphics::Image> icon) { icon_ = std::move(icon); }

    // The new button answers 1000 + its position; the first one answers Return.
    Ref<Button> addButtonWithTitle(std::string title);
    const std::vector<Ref<Button>>& buttons() const { return buttons_; }

    bool showsSuppressionButton() const { return showsSuppression_; }
    void setShowsSuppressionButton(bool shows) { showsSuppression_ = shows; }
    // A checkbox, off at first.
    const Ref<Button>& suppressionButton() const { return suppression_; }

    const Ref<View>& accessoryView() const { return accessory_; }
    void setAccessoryView(Ref<View> view) { accessory_ = std::move(view); }

    // The alert's panel: its content view holds the accessory view, the
    // buttons and the suppression checkbox while the alert is up.
    const Ref<Window>& window() const { return window_; }

    // Shows the alert and waits (a modal run of the run loop) until a button
    // ends it or the run is stopped or aborted. An alert without buttons gets
    // an "OK" button.
    int64_t runModal();
    // Shows the alert as a sheet of the window; the completion gets the response.
    // False when the sheet could not be attached.
    bool beginSheetModal(const Ref<Window>& parent, std::function<void(int64_t response)> completion = {});

    enum class State { Idle, Modal, Sheet };
    State state() const { return state_; }
    // Shown and waiting for its answer. A modal alert whose run was ended
    // (answered, aborted, closed) is no longer up, also while a run nested
    // inside its own (a question asked meanwhile) holds its return.
    bool isUp() const;
    // The response of the last time it was up.
    const std::optional<int64_t>& lastResponse() const { return lastResponse_; }

    // The user's paths: press the button at the position, or the button whose
    // key equivalent is the key; Escape presses the alert's escapeButton (a
    // lone OK too). False when there is none, or it is disabled or hidden.
    bool pressButton(size_t index);
    bool pressKeyEquivalent(std::string_view key);
    // What Escape, and the window's close, press now; null where they answer nothing.
    Button* escapeButton() const;
    // Ends the alert with the abort response, as if it was never answered
    // (for a host where nobody can answer it and it has no Escape button).
    void abandon();

private:
    void layout();
    void respond(int64_t response);

    Application& app_;
    std::string message_;
    std::string informative_;
    AlertStyle style_ = AlertStyle::Warning;
    Ref<graphics::Image> icon_;
    std::vector<Ref<Button>> buttons_;
    bool showsSuppression_ = false;
    Ref<Button> suppression_;
    Ref<View> accessory_;
    Ref<Window> window_;
    State state_ = State::Idle;
    std::optional<int64_t> pending_;
    std::optional<int64_t> lastResponse_;
};

}  // namespace platform::ui

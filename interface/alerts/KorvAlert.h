#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Alert.h"

namespace platform {
struct Platform;
class StringsTable;
}  // namespace platform

namespace platform::ui {
class Application;
}

// The application's alert. Plain messages go through displayAlert; an alert
// that an absent user may leave unanswered carries the action to take when
// it is closed for them (an AlertDefaultAction text).
class KorvAlert : public platform::ui::Alert {
public:
    explicit KorvAlert(platform::ui::Application& application) : Alert(application) {}

    // Nothing set and the empty text both mean: closing performs nothing further.
    const std::optional<std::string>& alertDefaultAction() const { return alertDefaultAction_; }
    void setAlertDefaultAction(std::optional<std::string> action) { alertDefaultAction_ = std::move(action); }

    // The screen-saver delay picker: a question of its own (this object only
    // carries the operation). Answers the chosen ScreenSaverDelayStep (0 to
    // 22), or -1 when the user cancels.
    int64_t askForScreenSaverDelay(const platform::StringsTable& strings);

    // A modal message with one OK button; returns once it is answered. A
    // message that explains rather than warns is Informational, so that a
    // screen reader does not announce it as a warning.
    static void displayAlert(platform::Platform& platform, const std::string& title, const std::string& body,
                             platform::ui::AlertStyle style = platform::ui::AlertStyle::Warning);

    // Makes the application the frontmost one, ignoring the other applications.
    static void makeKorvaneFrontmost(platform::ui::Application& application);

    // The delay picker's entries in menu order: a localization key and its
    // ScreenSaverDelayStep, or an empty key for a separator.
    struct DelayEntry {
        std::string_view key;
        int64_t step;
    };
    static const DelayEntry kDelayEntries[28];

private:
    std::optional<std::string> alertDefaultAction_;
};

// The text fields that report their edits to the controller keep to what
// they accept: the two IP-address fields to address characters, every other
// one to digits; the two interval fields never stay at zero. The pickers'
// search fields narrow their lists at each change.

#include <string_view>

#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/durations/DurationSheet.h"
#include "platform/foundation/Object.h"
#include "platform/ui/TextField.h"
#include "app/windows/WindowLinks.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/notifications/Notifications.h"
#include "features/running_apps/RunningApps.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {

constexpr std::string_view kAddressCharacters = "0123456789.:abcdef";
constexpr std::string_view kDigits = "0123456789";
// What an interval field becomes when it reads as zero.
constexpr const char* kDriveIntervalMinimum = "10";
constexpr const char* kReminderIntervalMinimum = "60";

bool is(const ui::TextField& field, const Ref<ui::TextField>& outlet) { return outlet.get() == &field; }

}  // namespace

void connectFilteredTextFields(ControllerParts& app) {
    TriggersPane& pane = app.triggers();
    for (const auto& field : {pane.triggerEditor.triggerIP_Address, pane.triggerEditor.triggerIP_AddressEndRange,
                              app.notifications().controls.reminderInterval, app.rizorAvude().intervalField,
                              app.customDuration().hours, app.customDuration().minutes, app.durationSheet().hours,
                              app.durationSheet().minutes, pane.triggerEditor.triggerIdleTime_Minutes}) {
        if (field) {
            field->setDelegate(&app.windows());
        }
    }
}

void WindowControl::controlTextDidChange(ui::TextField& field) {
    TriggersPane& pane = app_.triggers();
    ui::Application& application = *app_.platform().application;
    const std::string text = field.stringValue();
    if (is(field, app_.runningApps().sessionAppPickSearch) || is(field, pane.triggerAppPickSearch)) {
        app_.runningApps().changePredicate(&field);
        return;
    }
    if (is(field, pane.triggerEditor.triggerIP_Address) || is(field, pane.triggerEditor.triggerIP_AddressEndRange)) {
        if (text.find_first_not_of(kAddressCharacters) == std::string::npos) {
            return;
        }
        // Only the ends are trimmed: a wrong character inside stays.
        const auto first = text.find_first_of(kAddressCharacters);
        const std::string trimmed =
            first == std::string::npos ? std::string()
                                       : text.substr(first, text.find_last_of(kAddressCharacters) - first + 1);
        field.setStringValue(trimmed);
        application.beep();
        return;
    }
    if (text.find_first_not_of(kDigits) != std::string::npos) {
        application.beep();
        field.setStringValue("");
    }
    const auto& reminderInterval = app_.notifications_->controls.reminderInterval;
    if (!is(field, reminderInterval) && !is(field, app_.rizorAvude().intervalField)) {
        return;
    }
    if (app_.rizorAvude().intervalField && app_.rizorAvude().intervalField->integerValue() == 0) {
        application.beep();
        app_.rizorAvude().intervalField->setStringValue(kDriveIntervalMinimum);
    }
    if (reminderInterval && reminderInterval->integerValue() == 0) {
        application.beep();
        reminderInterval->setStringValue(kReminderIntervalMinimum);
    }
}

/*
 * Types into each filtered text field of the simulated application, then checks what that field,
 * the reminder field and the drive interval field show and how many beeps the filtering cost. The
 * parameterised suite does this for each FilterCase row: it seeds the reminder and drive texts,
 * picks the target control through field(), types, and compares the three texts and the beep
 * difference. A second test relaunches from a bundle path full of shell metacharacters. It checks
 * that the one detached process call passes the delay and the path as positional arguments to a
 * fixed sh script, and that the application then terminated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/drive_keepalive/RizorAvude.h"
#include "features/notifications/Notifications.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/ui/Application.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/Launch.h"
#include "app/PreferenceStore.h"
#include "interface/durations/CustomDurationPopover.h"
#include "platform/foundation/Object.h"
#include "platform/ui/TextField.h"
#include "app/windows/WindowControl.h"

namespace {

namespace ui = platform::ui;
using platform::Ref;

// Names the five fields a case can type into; field() maps each one to its live control.
enum class Field { Address, AddressEnd, Reminder, DriveInterval, Hours };

// One row of the filter table. Both "before" texts are set before typing, so a case can show an
// edit in one field rewriting another field.
struct FilterCase {
    const char* name;
    Field field;
    const char* typed;
    const char* reminderBefore;  // the reminder field's text before typing
    const char* driveBefore;     // the drive interval field's text before typing
    const char* shown;           // the typed field afterwards
    const char* reminderAfter;
    const char* driveAfter;
    // Beeps counted while typing only, taken as a difference so that setup beeps never count.
    size_t beeps;
};

class TextFieldFilter : public AppFixture, public ::testing::WithParamInterface<FilterCase> {
protected:
    // Hours leaves the switch through break and reaches the final return, so every path returns a
    // reference, even for an enum value outside the listed ones.
    ui::TextField& field(Field which) const {
        switch (which) {
            case Field::Address:
                return *app().triggers().triggerEditor.triggerIP_Address;
            case Field::AddressEnd:
                return *app().triggers().triggerEditor.triggerIP_AddressEndRange;
            case Field::Reminder:
                return *app().notifications().controls.reminderInterval;
            case Field::DriveInterval:
                return *app().rizorAvude().intervalField;
            case Field::Hours:
                break;
        }
        return *app().customDuration().hours;
    }
};

TEST_P(TextFieldFilter, KeepsEachFieldToWhatItAccepts) {
    const FilterCase& c = GetParam();
    // Both fields are seeded first because filtering one can mend the other. The case
    // "ReminderChangeAlsoMendsAnEmptyDriveInterval" starts the drive interval at "" and expects
    // "10" after "5" is typed into the reminder.
    app().notifications().controls.reminderInterval->setStringValue(c.reminderBefore);
    app().rizorAvude().intervalField->setStringValue(c.driveBefore);
    // The baseline is read after seeding, so beeps caused by setStringValue are not charged to the
    // typing.
    const size_t beeps = sim().application->beepCount();
    ui::TextField& typedInto = field(c.field);
    // Pins every tested field to the windows controller as its delegate, so a field wired
    // elsewhere fails here rather than in the later comparisons.
    ASSERT_EQ(typedInto.delegate(), &app().windows());
    typedInto.setEnabled(true);  // the drive interval waits for its feature to be switched on
    // A refused typeText stops the case, since the later comparisons would then check text that
    // was never typed.
    ASSERT_TRUE(typedInto.typeText(c.typed));

    EXPECT_EQ(typedInto.stringValue(), c.shown);
    EXPECT_EQ(app().notifications().controls.reminderInterval->stringValue(), c.reminderAfter);
    EXPECT_EQ(app().rizorAvude().intervalField->stringValue(), c.driveAfter);
    // Unsigned subtraction is fine here because the count only grows during the case.
    EXPECT_EQ(sim().application->beepCount() - beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, TextFieldFilter,
    ::testing::Values(
        FilterCase{"AnAddressStaysAsTyped", Field::Address, "192.168.0.1", "60", "10", "192.168.0.1", "60", "10", 0},
        FilterCase{"AnIPv6AddressStaysAsTyped", Field::AddressEnd, "fe80::1", "60", "10", "fe80::1", "60", "10", 0},
        FilterCase{"AnUpperCaseLetterAtTheEndIsTrimmed", Field::Address, "192.168.0.1A", "60", "10", "192.168.0.1",
                   "60", "10", 1},
        FilterCase{"BothEndsAreTrimmed", Field::AddressEnd, " x10.0.0.1 ", "60", "10", "10.0.0.1", "60", "10", 1},
        FilterCase{"AWrongCharacterInsideStaysButBeeps", Field::Address, "10.0 .1", "60", "10", "10.0 .1", "60", "10",
                   1},
        FilterCase{"NothingAcceptableLeavesTheAddressEmpty", Field::Address, "XYZ", "60", "10", "", "60", "10", 1},
        FilterCase{"ALetterEmptiesADigitsField", Field::Hours, "1a", "60", "10", "", "60", "10", 1},
        FilterCase{"DigitsStayInADigitsField", Field::Hours, "12", "60", "10", "12", "60", "10", 0},
        FilterCase{"AnEmptiedReminderBecomesSixty", Field::Reminder, "", "60", "10", "60", "60", "10", 1},
        FilterCase{"ALetterInTheReminderBeepsTwice", Field::Reminder, "5x", "60", "10", "60", "60", "10", 2},
        FilterCase{"AZeroDriveIntervalBecomesTen", Field::DriveInterval, "0", "60", "10", "10", "60", "10", 1},
        FilterCase{"ReminderChangeAlsoMendsAnEmptyDriveInterval", Field::Reminder, "5", "60", "", "5", "5", "10", 1},
        FilterCase{"ANonZeroIntervalStays", Field::DriveInterval, "30", "60", "10", "30", "60", "30", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The program started anew from a path a shell would misread: the path and
// the delay are arguments of a fixed script, never part of it.
TEST(Relaunch, ThePathAndTheDelayAreArgumentsOfAFixedScript) {
    platform::sim::SimOptions options;
    // Double quotes, $HOME, a semicolon and an apostrophe would each change the meaning of a
    // command line built by pasting the path into it.
    options.bundlePath = "/opt/my \"odd\" $HOME; korvane's/bin/korvane";
    auto sim = platform::sim::makeSimulatedPlatform(std::move(options));
    const auto app = launchApplication(*sim, LaunchStep::Created);
    // Asks for a relaunch 1.5 seconds out; the expected argv carries this as the text "1.5".
    controllerParts(*app).preferences().relaunchAfterDelay(1.5);

    const auto calls = sim->scriptedProcesses().calls();
    // Exactly one process may be started: the script, not a chain of commands.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].detached);
    // With sh -c, "korvane-relaunch" fills $0, the delay becomes $1 and the path $2. The script
    // text stays fixed and the path appears verbatim as its own element.
    EXPECT_EQ(calls[0].argv, (std::vector<std::string>{"/bin/sh", "-c", "sleep \"$1\" && exec \"$2\" --restart",
                                                       "korvane-relaunch", "1.5",
                                                       "/opt/my \"odd\" $HOME; korvane's/bin/korvane"}));
    // The relaunch also ends the running application, after starting the detached script.
    EXPECT_TRUE(sim->application->isTerminated());
}

}  // namespace

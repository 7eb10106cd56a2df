#include "features/notifications/Notifications.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"

// The reminders and what tells of automatic starts and ends, the sounds, then
// what becomes of delivered notifications; each amount under the box it serves.
PaneRows Notifications::paneRows() const {
    return {
        PaneRow::checkbox(sendReminders),
        PaneRow{.caption = "pref_notif_interval_caption", .controls = {{.view = controls.reminderInterval}}}.pushedIn(),
        PaneRow::checkbox(onAutoStart),
        PaneRow::checkbox(onAutoEnd),
        PaneRow::checkbox(useSound).apart(),
        PaneRow::checkbox(sessionStateSound),
        PaneRow{.caption = "pref_notif_start_sound_caption", .controls = {{.view = controls.startSound}}}.pushedIn(),
        PaneRow{.caption = "pref_notif_end_sound_caption", .controls = {{.view = controls.endSound}}}.pushedIn(),
        PaneRow{.caption = "pref_notif_sounds_caption", .controls = {{.view = controls.soundAddRemove}}}.pushedIn(),
        PaneRow::checkbox(removeDelivered).apart(),
    };
}

// Rewriting the previous version's keys in place in the user defaults. Only
// what was stored counts: a key the previous version never wrote reads 0
// here, whatever this version registers for it.

#include <string_view>

#include "platform/foundation/Value.h"
#include "app/KorvPrefsConverter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// A missing key and a value that is not read as an integer both give 0.
int64_t storedInteger(const platform::UserDefaults& defaults, std::string_view key) {
    return defaults.contains(key) ? defaults.object(key).integerOr(0) : 0;
}

// A missing source removes the target, which then reads its registered default.
void copyStored(platform::UserDefaults& defaults, std::string_view from, std::string_view to) {
    if (defaults.contains(from)) {
        defaults.setObject(to, defaults.object(from));
    } else {
        defaults.removeObject(to);
    }
}

}  // namespace

// The completion marker is set last, so a run that stops early is repeated in full at the next
// call.
void KorvPrefsConverter::convertKorv3Prefs() {
    platform::UserDefaults& defaults = *controller_.platform().defaults;
    platform::Log& log = *controller_.platform().log;
    if (defaults.contains("Prefs Conversion Complete")) {
        log.write("Preferences conversion was already completed. Skipping additional conversion.");
        return;
    }
    log.write("Converting korv3 prefs to korv4...");

    // Stored 1 becomes 0, and 0 (a missing key included) becomes 2; any other value stays.
    const int64_t click = storedInteger(defaults, "Status Item Click");
    if (click == 1) {
        defaults.setInteger("Status Item Click", 0);
    } else if (click == 0) {
        defaults.setInteger("Status Item Click", 2);
    }

    // Each position is remapped only when convertDurationPosition knows it. For example, 6 becomes
    // 7, 1 stays 1, and a missing key reads 0 and is written as 0.
    for (const char* key : {"Default Duration", "StartNewSessionHotkeyDuration"}) {
        if (const auto current = convertDurationPosition(storedInteger(defaults, key))) {
            defaults.setInteger(key, *current);
        }
    }

    // The old flag is inverted under the new key; a missing key reads 0 and so sets Hide Dock Icon
    // to 1.
    const int64_t showDockIcon = storedInteger(defaults, "Show Dock Icon");
    if (showDockIcon == 1) {
        defaults.setInteger("Hide Dock Icon", 0);
    } else if (showDockIcon == 0) {
        defaults.setInteger("Hide Dock Icon", 1);
    }

    // Both branches write: 1 turns on always asking, while any other value, missing included,
    // turns off the restart and ignore-battery settings.
    if (storedInteger(defaults, "End Session On Low Battery") == 1) {
        defaults.setInteger("Always Ask to End For Low Battery", 1);
    } else {
        defaults.setInteger("Restart DD Session on AC Reconnect", 0);
        defaults.setInteger("Ignore Battery on AC", 0);
    }

    // One old sound setting feeds both the start and the end sound.
    copyStored(defaults, "Notification Sound", "Notification Sound Start");
    copyStored(defaults, "Notification Sound", "Notification Sound End");
    copyStored(defaults, "Enable Trigger Notifications", "Enable Session Auto Start Notifications");
    copyStored(defaults, "Enable Session End Notifications", "Enable Session Auto End Notifications");

    // A stored list that is not a list is left as it is: nothing of it is lost.
    if (const auto previousTriggers = defaults.arrayForKey("Trigger Data")) {
        // Records that convertTriggerRecord rejects are dropped from the rewritten list.
        platform::Value::Array triggers;
        for (const platform::Value& previous : *previousTriggers) {
            if (auto converted = convertTriggerRecord(previous)) {
                triggers.push_back(std::move(*converted));
            }
        }
        defaults.removeObject("Trigger Data");
        defaults.setObject("Trigger Data", platform::Value(std::move(triggers)));
    }
    if (const auto previousDrives = defaults.arrayForKey("Rizor Avude Data")) {
        // Read once and given to every converted drive.
        const bool keepAliveAlways = storedInteger(defaults, "Rizor Avude Schedule") != 0;
        platform::Value::Array drives;
        for (const platform::Value& previous : *previousDrives) {
            drives.push_back(convertDriveRecord(previous, keepAliveAlways));
        }
        defaults.removeObject("Rizor Avude Data");
        defaults.setObject("Rizor Avude Data", platform::Value(std::move(drives)));
    }

    defaults.synchronize();
    defaults.setInteger("Last Known App Version", 4);
    defaults.setInteger("Prefs Conversion Complete", 1);
}

#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// What a notification's sound is, given the boxes of the Notifications pane
// and the choice in its sound pop-up.
struct NotificationSoundFacts {
    bool sessionState = false;       // a session's start or end, not a reminder or other notice
    bool useSound = false;           // "Enable Notification Sound"
    bool sessionStateSound = false;  // starts and ends sound
    bool hasSoundChoice = false;     // a sound pop-up came with the notification
    bool systemDefaultChosen = false;  // its first item, the system's own sound
};

enum class NotificationSound {
    Silent,
    SystemDefault,  // carried by the notification itself
    Played,         // played here, through the debounce
};

// Start and end notifications answer to their own box as well; the others
// only to "Enable Notification Sound".
inline NotificationSound notificationSoundFor(const NotificationSoundFacts& f) {
    const bool mayHaveSound = f.useSound && (!f.sessionState || f.sessionStateSound);
    if (!mayHaveSound || !f.hasSoundChoice) {
        return NotificationSound::Silent;
    }
    return f.systemDefaultChosen ? NotificationSound::SystemDefault : NotificationSound::Played;
}

// The reminder's interval in seconds from the minutes typed in its field: an
// empty field or one without a positive number waits an hour, and a number too
// large to count in seconds waits as long as can be counted.
inline int64_t reminderIntervalSeconds(int64_t typedMinutes) {
    constexpr int64_t kDefaultMinutes = 60;
    const int64_t minutes = typedMinutes > 0 ? typedMinutes : kDefaultMinutes;
    return std::min(minutes, std::numeric_limits<int64_t>::max() / 60) * 60;
}

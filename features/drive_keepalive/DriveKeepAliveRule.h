#pragma once

// What keeping one drive awake depends on at a moment.
struct DriveFacts {
    bool mounted = false;          // a volume of its name is mounted
    bool reachable = false;        // its folder can be reached (on the network: the machine has an address)
    bool keepAliveAlways = false;  // marked to be kept awake outside sessions too
    bool sessionActive = false;
};

// A drive is written to while it is mounted and either marked always or a
// session runs; the status menu counts it as kept awake only when its folder
// can also be reached.
inline bool driveIsWritten(const DriveFacts& drive) {
    return drive.mounted && (drive.keepAliveAlways || drive.sessionActive);
}

inline bool driveIsShownKeptAwake(const DriveFacts& drive) { return drive.reachable && driveIsWritten(drive); }

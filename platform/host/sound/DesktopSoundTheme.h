#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/host/sound/SoundTheme.h"

namespace platform {
class RunLoop;
}

namespace platform::host {

class XSettingsThemeWatch;

// The desktop's sound theme, kept current: the X settings manager's sound
// theme name is followed on the X display (Xfce names it there, and only
// there), GSettings and the fallback theme are asked when a sound is looked up.
class DesktopSoundTheme {
public:
    // display: the X display to follow (nullptr: none, GSettings alone).
    DesktopSoundTheme(const char* display, RunLoop& loop);
    ~DesktopSoundTheme();
    DesktopSoundTheme(const DesktopSoundTheme&) = delete;
    DesktopSoundTheme& operator=(const DesktopSoundTheme&) = delete;

    // Where the desktop's event sounds are looked up now.
    SoundThemeSearch search(const files::EnvironmentLookup& env) const;

private:
    // The manager's last reading (the watch's reports end with it).
    std::optional<std::string> xsettingsTheme_;
    std::unique_ptr<XSettingsThemeWatch> watch_;
};

}  // namespace platform::host

/*
 * Follows the X settings manager's sound theme name through a watch and hands the last reading to
 * desktopSoundThemeSearch each time a search is built.
 */
#include "platform/host/sound/DesktopSoundTheme.h"

#include "platform/host/appearance/XSettingsTheme.h"

namespace platform::host {

DesktopSoundTheme::DesktopSoundTheme(const char* display, RunLoop& loop) {
    if (display == nullptr) return;
    // watch_ is declared after xsettingsTheme_, so it is destroyed first and its callback cannot
    // write into a destroyed value.
    watch_ = XSettingsThemeWatch::start(display, loop, "Net/SoundThemeName",
                                        [this](const std::optional<std::string>& name) { xsettingsTheme_ = name; });
}

DesktopSoundTheme::~DesktopSoundTheme() = default;

SoundThemeSearch DesktopSoundTheme::search(const files::EnvironmentLookup& env) const {
    return desktopSoundThemeSearch(env, xsettingsTheme_);
}

}  // namespace platform::host

#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverDelay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"

namespace {

constexpr std::int64_t kScreenSaverHelpTopic = 7;

}  // namespace

// Whether a session lets the screen saver start, with the names that hold it
// back; under it, after how long.
PaneRows ScreenSaver::paneRows() const {
    return {
        PaneRow{.controls = {{.view = allowBox}, {.view = exceptionsButton}}, .helpTopic = kScreenSaverHelpTopic},
        PaneRow{.caption = "pref_gen_ss_delay_caption",
                .controls = {{.view = delaySlider}, {.view = delayLabel, .widest = {delayText(kWidestScreenSaverDelayMinutes)}}}}
            .pushedIn(),
    };
}

// The warning tone while the lid is closed in closed-display mode: at most
// once every 59 seconds, optionally at a chosen output volume that is put
// back two seconds later (or at shut-down, when that is sooner).

#include <memory>

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/WhileAlive.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Sound.h"

namespace {

constexpr double kToneSilence = 59.0;
constexpr double kVolumeRestoreDelay = 2.0;

}  // namespace

void AppDelegate::cdmAlert() {
    DebugScope scope(*this, "cdmAlert");
    if (!korvSession) {
        return;
    }
    const bool active = korvSession->isActive();
    const bool mode = korvSession->cdmEnabled();
    if (active && mode && allowCDMAlert && korvValues && korvValues->shouldPlayWarningToneForCDM()) {
        allowCDMAlert = false;
        platform_.runLoop->performAfterDelay(kToneSilence, whileAlive(*this, [](AppDelegate& app) { app.allowCDMAlerts(); }));

        auto* output = platform_.outputVolume.get();
        const auto muted = output ? output->isMuted() : std::nullopt;
        const auto volume = output ? output->volume() : std::nullopt;
        if (isTicked(pVuvuzodo_ChangeVolumeForAlertTone) && muted && volume) {
            const float level = static_cast<float>((pVuvuzodo_VolumeForAlertToneLevel ? pVuvuzodo_VolumeForAlertToneLevel->selectedTag() : 0)) * 0.01f;
            output->setMuted(false);
            output->setVolume(level);
            playCDMAlertTone();
            originalSystemSound = {*muted, *volume};
            pendingSoundRestore = platform_.runLoop->performAfterDelay(
                kVolumeRestoreDelay, whileAlive(*this, [](AppDelegate& app) {
                    app.pendingSoundRestore = 0;
                    app.restoreOriginalSystemSound(app.originalSystemSound.first, app.originalSystemSound.second);
                }));
            return;
        }
        if (isTicked(pVuvuzodo_ChangeVolumeForAlertTone)) {
            platform_.log->writeOnce("cdm.volume", "The output volume cannot be read, the warning tone plays at the current volume");
        }
        playCDMAlertTone();
    } else if (!active && !mode) {
        allowCDMAlert = true;
    }
}

void AppDelegate::allowCDMAlerts() { allowCDMAlert = true; }

void AppDelegate::playCDMAlertTone() {
    const platform::Ref<platform::ui::Sound> tone =
        platform_.sounds ? platform_.sounds->bundledSound("CDM_Warning_Tone", "wav") : nullptr;
    playDebounced(tone);
}

void AppDelegate::restoreOriginalSystemSound(bool muted, float volume) {
    if (auto* output = platform_.outputVolume.get()) {
        output->setVolume(volume);
        output->setMuted(muted);
    }
}

void AppDelegate::restorePendingSystemSound() {
    if (pendingSoundRestore == 0) {
        return;
    }
    platform_.runLoop->cancelPerform(pendingSoundRestore);
    pendingSoundRestore = 0;
    restoreOriginalSystemSound(originalSystemSound.first, originalSystemSound.second);
}

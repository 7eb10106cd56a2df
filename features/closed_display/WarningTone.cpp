// The warning tone while the lid is closed in closed-display mode: at most
// once every 59 seconds, optionally at a chosen output volume that is put
// back two seconds later (or at shut-down, when that is sooner).

#include "features/closed_display/ClosedDisplay.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/SoundPlayer.h"

namespace {

// Matches the debounce: after a tone, toneAllowed stays false this long, so repeats fire at most
// once every 59 seconds.
constexpr double kToneSilence = 59.0;
constexpr double kVolumeRestoreDelay = 2.0;

}  // namespace

void ClosedDisplay::soundWarning() {
    ClosedDisplayTrace trace(session_, "cdmAlert");
    const bool active = session_.sessionActive();
    const bool mode = session_.closedDisplayModeOn();
    // Any missing condition skips the tone; toneAllowed is reset only when the session has ended
    // and the mode is off, so a blocked tone during a session keeps the debounce.
    if (!(active && mode && toneAllowed && session_.closingTheLidCounts())) {
        if (!active && !mode) {
            toneAllowed = true;
        }
        return;
    }
    toneAllowed = false;
    // whileAlive drops the reset if the feature is gone before 59 seconds pass.
    platform_.runLoop->performAfterDelay(kToneSilence, whileAlive([this] { toneAllowed = true; }));

    auto* output = platform_.outputVolume.get();
    const auto muted = output ? output->isMuted() : std::nullopt;
    const auto volume = output ? output->volume() : std::nullopt;
    // Both readings are needed to put the state back later; without either, the tone plays at the
    // current volume.
    if (adjustVolume.get() && muted && volume) {
        output->setMuted(false);
        // The setting is a percent: 75 becomes 0.75.
        output->setVolume(static_cast<float>(toneVolume.get()) * 0.01f);
        playTheTone();
        // These are the values read before unmuting and setting the tone's volume.
        volumeBeforeTone_ = {*muted, *volume};
        pendingVolumeRestore_ = platform_.runLoop->performAfterDelay(kVolumeRestoreDelay, whileAlive([this] {
                                                                         // Cleared first so restorePendingVolume sees nothing
                                                                         // waiting once this has run.
                                                                         pendingVolumeRestore_ = 0;
                                                                         restoreVolume();
                                                                     }));
        return;
    }
    if (adjustVolume.get()) {
        platform_.log->writeOnce("cdm.volume", "The output volume cannot be read, the warning tone plays at the current volume");
    }
    playTheTone();
}

void ClosedDisplay::stopRepeatingTone() {
    // toneTimer_ is kept; toneRepeating reads its validity.
    if (toneTimer_) {
        toneTimer_->invalidate();
    }
}

void ClosedDisplay::playTheTone() {
    session_.playWarningTone(platform_.sounds ? platform_.sounds->bundledSound("CDM_Warning_Tone", "wav") : nullptr);
}

// The volume first, then the mute state.
void ClosedDisplay::restoreVolume() {
    if (auto* output = platform_.outputVolume.get()) {
        output->setVolume(volumeBeforeTone_.second);
        output->setMuted(volumeBeforeTone_.first);
    }
}

void ClosedDisplay::restorePendingVolume() {
    if (pendingVolumeRestore_ == 0) {
        return;
    }
    // Cancelled so the delayed restore cannot run a second time after this one.
    platform_.runLoop->cancelPerform(pendingVolumeRestore_);
    pendingVolumeRestore_ = 0;
    restoreVolume();
}

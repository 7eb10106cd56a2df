// The trigger evaluation pass: walks the trigger list in order, tests every
// criterion of each enabled trigger, and lets the first trigger whose criteria
// all hold own a Trigger session, which it starts, keeps or takes over; with
// no such trigger a running Trigger session ends. A session started by other
// means is left alone.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "triggers/engine/Criteria.h"
#include "triggers/record/TriggerRecord.h"

namespace {

// What one pass reads, each costly input at most once: a second criterion of
// the same kind in the pass shares the first one's reading.
class PassInputs {
public:
    // Holds only a reference to the app, so it lives for a single pass. Every reading starts empty
    // and is taken on the first call that needs it, so a reading no criterion asks for is never
    // made.
    explicit PassInputs(AppDelegate& app) : app_(app) {}

    // The VPN service name is read once. Later VPN criteria in the pass compare against the same
    // cached text.
    const std::string& vpnService() {
        if (!vpn_) vpn_ = app_.korvValues->getVPNService();
        return *vpn_;
    }

    bool volumeMounted(const std::string& name) {
        // The volumes folder is listed once. A name holds only as an exact entry of that listing,
        // so a volume mounted later in the same pass is not seen.
        if (!volumes_) volumes_ = platform::files::list(app_.platform().volumesFolder);
        return std::find(volumes_->begin(), volumes_->end(), name) != volumes_->end();
    }

    int64_t builtInScreens() {
        // Counts the screens whose display the displays service reports as built in. With either
        // service missing the count is 0, so IgnoreBuiltIn then subtracts nothing. Example: three
        // screens with one built in gives 1.
        if (!builtInScreens_) {
            int64_t count = 0;
            const auto& platform = app_.platform();
            if (platform.screens && platform.displays) {
                for (const auto& screen : platform.screens->screens()) {
                    count += platform.displays->isBuiltin(screen.displayId) ? 1 : 0;
                }
            }
            builtInScreens_ = count;
        }
        return *builtInScreens_;
    }

    bool mainDisplayMirrored() {
        if (!mirrored_) mirrored_ = app_.korvValues->isMainDisplayMirrorred();
        return *mirrored_;
    }

    bool bluetoothDeviceConnected(const std::string& nameOrAddress) {
        // bluetoothRead_ records the attempt apart from bluetooth_. A missing Bluetooth service is
        // then asked about only once, and each later criterion gets false without another lookup.
        if (!bluetoothRead_) {
            bluetoothRead_ = true;
            if (app_.platform().bluetoothDevices) bluetooth_ = app_.platform().bluetoothDevices->pairedDevices();
        }
        if (!bluetooth_) return false;
        // A device holds only when its name or address matches exactly and it is connected. A
        // paired device that is not connected does not count.
        return std::any_of(bluetooth_->begin(), bluetooth_->end(), [&nameOrAddress](const auto& device) {
            return device.nameOrAddress == nameOrAddress && device.connected;
        });
    }

    // One processor-load sample for the whole pass.
    float cpuLoad() {
        // The timer check runs once per pass. Every CPU criterion of the pass reads the same
        // currentCPU figure.
        if (!cpuSampled_) {
            cpuSampled_ = true;
            app_.checkIfCPUTimerShouldBeRunning();
        }
        return app_.currentCPU;
    }

    // A fresh idle sample: the stored one is refreshed only during a session.
    uint64_t idleSeconds() {
        if (!idle_) {
            const int64_t sample = app_.korvValues->SystemIdleTime();
            // A negative reading is clamped to 0 so the unsigned conversion cannot wrap. For
            // example, -1 becomes 0 seconds, not a huge idle time.
            idle_ = sample < 0 ? 0u : static_cast<uint64_t>(sample);
        }
        return *idle_;
    }

    const trigger::AudioOutputTexts& audioTexts() {
        if (!audioTexts_) {
            const auto& strings = *app_.platform().strings;
            // The localized texts are looked up on first use and shared by every AudioOutput
            // criterion of the pass.
            audioTexts_ = trigger::AudioOutputTexts{strings.localized("trig_crit_mi_audio_bi_speakers"),
                                                    strings.localized("trig_crit_mi_audio_headphones_35w"),
                                                    strings.localized("trig_crit_mi_audio_bi_output")};
        }
        return *audioTexts_;
    }

private:
    AppDelegate& app_;
    std::optional<std::string> vpn_;
    std::optional<std::vector<std::string>> volumes_;
    std::optional<int64_t> builtInScreens_;
    std::optional<bool> mirrored_;
    bool bluetoothRead_ = false;
    std::optional<std::vector<platform::system::PairedBluetoothDevice>> bluetooth_;
    bool cpuSampled_ = false;
    std::optional<uint64_t> idle_;
    std::optional<trigger::AudioOutputTexts> audioTexts_;
};

// The tally of one record's criterion results.
struct Results {
    int tested = 0;
    bool anyFalse = false;

    void add(bool holds) {
        ++tested;
        // Once one criterion fails, anyFalse stays set for the rest of the record.
        anyFalse = anyFalse || !holds;
    }
    // A record with nothing tested cannot win. Example: an enabled trigger whose only criterion is
    // IdleTime with an operator idleHolds rejects stays inactive.
    bool allHold() const { return tested > 0 && !anyFalse; }
};

}  // namespace

// Every present criterion of the record is tested, in the order of the type
// numbers, with no early stop: the USB and CPU tests have side effects.
static Results testCriteria(AppDelegate& app, const platform::Value& record, PassInputs& inputs) {
    using trigger::hasCriterion;
    Results results;
    if (hasCriterion(record, "App")) {
        // The frontmost requirement is on whenever its key is present, whatever value it holds.
        results.add(trigger::appHolds(record["App"].stringOr(""), record.contains("RequireAppFrontmost"),
                                      app.runningAppNames, app.runningProcessNames, app.currentFrontmostApp));
    }
    if (hasCriterion(record, "SSID")) {
        // With no current SSID known the criterion is false. Otherwise the stored text must match
        // exactly.
        results.add(app.triggerCurrentSSID && *app.triggerCurrentSSID == record["SSID"].stringOr(""));
    }
    if (hasCriterion(record, "IPAddress")) {
        results.add(trigger::ipAddressHolds(record, app.triggerCurrentIPAddresses, *app.korvValues));
    }
    if (hasCriterion(record, "VPN")) {
        results.add(inputs.vpnService() == record["VPN"].stringOr(""));
    }
    if (hasCriterion(record, "DNS")) {
        results.add(trigger::dnsHolds(record["DNS"], app.triggerCurrentDNSAddresses));
    }
    if (hasCriterion(record, "DisplayCount")) {
        int64_t screens = app.triggerCurrentDisplayCount;
        if (trigger::flag(record, "IgnoreBuiltIn")) {
            // Example: two screens counted with one built in compare as 1.
            screens -= inputs.builtInScreens();
        }
        // The mirrored reading is taken only for operator "4". For any other operator false is
        // passed and the cached read is skipped.
        const bool mirroredAsked = record["DisplaysOperator"].stringOr("") == "4";
        results.add(trigger::displaysHold(record, screens, mirroredAsked && inputs.mainDisplayMirrored()));
    }
    if (hasCriterion(record, "Days")) {
        // The clock is read for each record with a schedule, not cached in the pass inputs.
        results.add(trigger::scheduleHolds(record, app.platform().clock->now(), *app.platform().calendar,
                                           *app.korvValues));
    }
    if (hasCriterion(record, "BatteryThreshold")) {
        results.add(trigger::powerHolds(record, static_cast<int64_t>(app.currentBatteryCharge),
                                        app.powerAdapterIsConnected != 0));
    }
    if (hasCriterion(record, "Volume")) {
        results.add(inputs.volumeMounted(record["Volume"].stringOr("")));
    }
    if (hasCriterion(record, "USBDevice")) {
        app.checkForUSBMonitoringRequirement(true);
        results.add(trigger::usbDeviceHolds(record["USBDevice"].stringOr(""), app.deviceDictionary));
    }
    if (hasCriterion(record, "BluetoothDevice")) {
        results.add(inputs.bluetoothDeviceConnected(record["BluetoothDevice"].stringOr("")));
    }
    if (hasCriterion(record, "AudioOutput")) {
        // Without an output monitor the device name is empty and headphones count as not
        // connected.
        const std::string device = app.ODMonitor ? app.ODMonitor->currentOutputDevice() : std::string();
        const bool headphones = app.ODMonitor && app.ODMonitor->headphonesConnected.load();
        results.add(trigger::audioOutputHolds(record["AudioOutput"].stringOr(""), device, headphones,
                                              inputs.audioTexts()));
    }
    if (hasCriterion(record, "CPU")) {
        const float load = inputs.cpuLoad();
        results.add(trigger::cpuHolds(trigger::integerValue(record["CPUOperator"]), load,
                                      trigger::integerValue(record["CPU"])));
    }
    if (hasCriterion(record, "IdleTime")) {
        const auto holds = trigger::idleHolds(trigger::integerValue(record["IdleTimeOperator"]), inputs.idleSeconds(),
                                              trigger::integerValue(record["IdleTime"]));
        // An unknown operator gives nullopt, and the criterion is then neither counted as tested
        // nor as failed.
        if (holds) {
            results.add(*holds);
        }
    }
    return results;
}

static std::string stateWord(const platform::StringsTable& strings, bool allowed) {
    // Gives the localized allowed or prevented word shown in the start notification.
    return strings.localized(allowed ? "notif_state_allowed" : "notif_state_prevented");
}

void AppDelegate::checkForTriggerActivation() {
    DebugScope scope(*this, "checkForTriggerActivation", DebugExit::EndPrefix);
    // Without the session, its values or the trigger list there is nothing to evaluate, so the
    // pass returns at once.
    if (!korvSession || !korvValues || !triggers_ArrayController) {
        return;
    }
    // An active session not started by a trigger is left as it is; no trigger may take it over or
    // end it.
    if (korvSession->isActive() && !korvSession->isTrigger()) {
        return;
    }

    PassInputs inputs(*this);
    std::optional<platform::Value> winner;
    // Records are walked in the list's arranged order, and the first enabled one whose criteria
    // all hold wins. Records after the winner are not tested, so their criteria's side effects do
    // not run.
    for (const platform::Value& record : triggers_ArrayController->arrangedObjects()) {
        if (!trigger::flag(record, "Enabled")) {
            continue;
        }
        if (testCriteria(*this, record, inputs).allHold()) {
            winner = record;
            break;
        }
    }

    const auto& strings = *platform_.strings;
    if (!winner) {
        if (korvSession->isActive() && korvSession->isTrigger()) {
            if (isTicked(pNotif_SendOnAutoEnd)) {
                deliverNotification(this, strings.localized("notif_korv_trig_end"),
                                    korvSession->activationReason().value_or(""),
                                    strings.localized("notif_sleep_normal"), pNotif_SoundFileEnd.get(), true);
            }
            // The session is ended only if it is still active after the notification goes out.
            if (korvSession->isActive()) {
                killSession();
            }
        }
        return;
    }

    const std::string name = (*winner)["Name"].stringOr("");
    // Example: with the label text "Trigger" and a record named "Office", the reason reads
    // "Trigger: Office". This reason text is also what identifies the owner on the next pass.
    const std::string reason = platform::format("%@: %@", {strings.localized("act_reason_trigger_name"), name});
    // Ownership is matched by reason text. When this trigger already owns the session, nothing is
    // ended and the reason stays as it is.
    const bool alreadyOwned =
        korvSession->isActive() && korvSession->isTrigger() && korvSession->activationReason() == reason;
    if (!alreadyOwned) {
        // A trigger session held under another trigger name is ended first. The new owner's
        // session is then started afresh below with its own options.
        if (korvSession->isActive() && korvSession->isTrigger() && currentActiveTrigger != name) {
            killSession();
        }
        korvSession->setActivationReason(reason);
        currentActiveTrigger = name;
    }

    // The owner's options reach the running session on every pass.
    ct_AllowDispSleep = winner->contains("AllowDisplaySleep");
    // This option defaults to true when its key is missing. The others count as set only when
    // their key is present.
    ct_AllowSysSleepOnClsdDisp = trigger::flag(*winner, "AllowSysSleepOnClsdDisp", true);
    if (winner->contains("AllowScreenSaver")) {
        ct_AllowScrnSvr = true;
        // The delay is taken only when the screen saver is allowed. Otherwise ct_ScreenSaverDelay
        // keeps whatever value it last held.
        ct_ScreenSaverDelay = static_cast<uint64_t>(trigger::integerValue((*winner)["Screen Saver Delay"]));
    } else {
        ct_AllowScrnSvr = false;
    }

    if (!korvSession->isActive()) {
        // The session observer creates the assertions from the trigger flag
        // and the options, so both are set before the session becomes active.
        korvSession->setTrigger(true);
        korvSession->setActive(true);
        if (isTicked(pNotif_SendOnAutoStart)) {
            const std::string details = platform::format(
                "%@ %@ | %@ %@ | %@ %@",
                {strings.localized("notif_disp_sleep_state"), stateWord(strings, ct_AllowDispSleep),
                 strings.localized("notif_scrn_svr_state"), stateWord(strings, ct_AllowScrnSvr),
                 strings.localized("notif_cdm_state"), stateWord(strings, !ct_AllowSysSleepOnClsdDisp)});
            deliverNotification(this, strings.localized("notif_korv_trig_start"),
                                korvSession->activationReason().value_or(""), details, pNotif_SoundFileStart.get(),
                                true);
        }
    }

    // When the session's display assertion disagrees with the owner's display-sleep option, the
    // assertion is ended or started to match. With trggr_Override_DispSleep set it is left as it
    // stands.
    if (ct_AllowDispSleep && !korvSession->returnCanDisplaySleep() && !trggr_Override_DispSleep) {
        platform_.log->write("Found discrepancy - current Trigger allows display sleep, but assertion exists. Ending assertion");
        korvSession->endTriggerDisplayPA();
    } else if (!ct_AllowDispSleep && korvSession->returnCanDisplaySleep() && !trggr_Override_DispSleep) {
        platform_.log->write(
            "Found discrepancy - current Trigger prevents display sleep, but assertion does not exist. Starting assertion");
        korvSession->startTriggerDisplayPA();
    }

    // With the closed-display override set, manageClosedDisplayMode runs only while the current
    // mode equals the override's new value. Without the override it runs when closed-display mode
    // is off but the owner forbids system sleep on a closed display.
    if (cs_Override_SysSleepClsdDisp) {
        if (korvSession->cdmEnabled() == cs_Override_SysSleepClsdDisp_NewValue) {
            manageClosedDisplayMode();
        }
    } else if (!korvSession->cdmEnabled() && !ct_AllowSysSleepOnClsdDisp) {
        manageClosedDisplayMode();
    }
}

// The trigger evaluation pass: walks the trigger list in order, tests every
// criterion of each enabled trigger, and lets the first trigger whose criteria
// all hold own a Trigger session, which it starts, keeps or takes over; with
// no such trigger a running Trigger session ends. A session started by other
// means is left alone. Each pass plans when the next one comes besides the
// notices of the inputs (TriggerWakeups).

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <optional>
#include <string>
#include <vector>

#include "app/ControllerParts.h"
#include "app/ClosedDisplayControl.h"
#include "app/IdleControl.h"
#include "app/SessionControl.h"
#include "app/SystemNotices.h"
#include "app/triggers/TriggerControl.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "interface/debug/DebugScope.h"
#include "app/KeepAwakeStates.h"
#include "app/MountTableFollowing.h"
#include "core/ControlReads.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/notifications/Notifications.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaver.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/system/PrimaryServiceNames.h"
#include "triggers/engine/Criteria.h"
#include "triggers/engine/TriggerWakeups.h"
#include "triggers/record/TriggerRecord.h"

namespace {

// What one pass reads, each costly input at most once: a second criterion of
// the same kind in the pass shares the first one's reading.
class PassInputs {
public:
    explicit PassInputs(ControllerParts& app) : app_(app) {}

    // The VPN service is the primary one, under any name the configuration
    // knows it by (a VPN by its name or its identifier, each VPN that is up).
    bool vpnServiceIs(std::string_view stored) {
        if (!vpn_) {
            const auto* names =
                dynamic_cast<const platform::system::PrimaryServiceNames*>(app_.platform().networkConfiguration.get());
            vpn_ = names ? names->primaryServiceNames() : std::vector<std::string>{app_.korvValues->getVPNService()};
        }
        return std::find(vpn_->begin(), vpn_->end(), stored) != vpn_->end();
    }

    // Whether the default output is the machine's built-in output device,
    // told by the device whatever name this machine gives it.
    bool defaultOutputIsBuiltIn() {
        if (!outputIsBuiltIn_) {
            outputIsBuiltIn_ = false;
            auto& audio = app_.platform().audioDevices;
            const auto output = audio ? audio->defaultOutputDevice() : platform::system::AudioReading<platform::system::AudioDeviceId>{};
            const auto devices = output ? audio->devices() : platform::system::AudioReading<std::vector<platform::system::AudioDevice>>{};
            if (devices) {
                const auto builtIn = std::find_if(devices.value->begin(), devices.value->end(), [](const auto& device) {
                    return device.builtIn && device.hasOutputStreams;
                });
                outputIsBuiltIn_ = builtIn != devices.value->end() && builtIn->id == *output.value;
            }
        }
        return *outputIsBuiltIn_;
    }

    // Whether the volumes folder holds an entry of that name now: one look
    // per name and pass (cheaper than listing the folder, with the same answer).
    bool volumeMounted(std::string_view name) {
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
            return false;
        }
        const std::string key(name);
        const auto known = volumes_.find(key);
        if (known != volumes_.end()) return known->second;
        std::error_code unreadable;
        const auto status = std::filesystem::symlink_status(app_.platform().volumesFolder / key, unreadable);
        const bool mounted = !unreadable && status.type() != std::filesystem::file_type::not_found;
        volumes_.emplace(key, mounted);
        return mounted;
    }

    int64_t builtInScreens() {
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

    bool bluetoothDeviceConnected(std::string_view nameOrAddress) {
        if (!bluetoothRead_) {
            bluetoothRead_ = true;
            if (app_.platform().bluetoothDevices) bluetooth_ = app_.platform().bluetoothDevices->pairedDevices();
        }
        if (!bluetooth_) return false;
        return std::any_of(bluetooth_->begin(), bluetooth_->end(), [&nameOrAddress](const auto& device) {
            return device.nameOrAddress == nameOrAddress && device.connected;
        });
    }

    // USB monitoring runs while a USB criterion is tested (asking once a
    // pass is enough); the attached devices as the criterion compares them.
    const std::vector<trigger::UsbDevice>& usbDevices() {
        if (!usbDevices_) {
            app_.triggers().checkForUSBMonitoringRequirement(true);
            usbDevices_ = trigger::usbDevicesOf(app_.triggers().deviceDictionary);
        }
        return *usbDevices_;
    }

    // One processor-load sample for the whole pass.
    float cpuLoad() {
        if (!cpuSampled_) {
            cpuSampled_ = true;
            app_.triggerControl().checkIfCPUTimerShouldBeRunning();
        }
        return app_.triggerControl().currentCPU;
    }

    // A fresh idle sample: the stored one is refreshed only during a session.
    uint64_t idleSeconds() {
        if (!idle_) {
            const int64_t sample = app_.korvValues->SystemIdleTime();
            idle_ = sample < 0 ? 0u : static_cast<uint64_t>(sample);
        }
        return *idle_;
    }

    const trigger::AudioOutputTexts& audioTexts() {
        if (!audioTexts_) {
            const auto& strings = *app_.platform().strings;
            audioTexts_ = trigger::AudioOutputTexts{strings.localized("trig_crit_mi_audio_bi_speakers"),
                                                    strings.localized("trig_crit_mi_audio_headphones_35w")};
        }
        return *audioTexts_;
    }

private:
    ControllerParts& app_;
    std::optional<std::vector<std::string>> vpn_;
    std::optional<bool> outputIsBuiltIn_;
    std::map<std::string, bool> volumes_;
    std::optional<int64_t> builtInScreens_;
    std::optional<bool> mirrored_;
    bool bluetoothRead_ = false;
    std::optional<std::vector<platform::system::PairedBluetoothDevice>> bluetooth_;
    std::optional<std::vector<trigger::UsbDevice>> usbDevices_;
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
        anyFalse = anyFalse || !holds;
    }
    bool allHold() const { return tested > 0 && !anyFalse; }
};

}  // namespace

// Every present criterion of the record is tested, in the order of the type
// numbers, with no early stop: a later criterion may start USB monitoring or take
// the pass's processor sample.
static Results testCriteria(ControllerParts& app, const trigger::RecordView& record, PassInputs& inputs) {
    using trigger::Key;
    Results results;
    if (record.hasCriterion(Key::App)) {
        const RunningApps& running = app.runningApps();
        results.add(trigger::appHolds(record.textView(Key::App), record.has(Key::RequireAppFrontmost), running.runningAppNames,
                                      running.runningProcessNames, running.currentFrontmostApp));
    }
    if (record.hasCriterion(Key::SSID)) {
        results.add(app.notices().triggerCurrentSSID &&
                    *app.notices().triggerCurrentSSID == record.textView(Key::SSID));
    }
    if (record.hasCriterion(Key::IPAddress)) {
        results.add(trigger::ipAddressHolds(record, app.notices().triggerCurrentIPAddresses, *app.korvValues));
    }
    if (record.hasCriterion(Key::VPN)) {
        results.add(inputs.vpnServiceIs(record.textView(Key::VPN)));
    }
    if (record.hasCriterion(Key::DNS)) {
        results.add(trigger::dnsHolds(record[Key::DNS], app.notices().triggerCurrentDNSAddresses));
    }
    if (record.hasCriterion(Key::DisplayCount)) {
        int64_t screens = app.notices().triggerCurrentDisplayCount;
        if (record.flag(Key::IgnoreBuiltIn)) {
            screens -= inputs.builtInScreens();
        }
        const bool mirroredAsked = record[Key::DisplaysOperator] == platform::Value("4");
        results.add(trigger::displaysHold(record, screens, mirroredAsked && inputs.mainDisplayMirrored()));
    }
    if (record.hasCriterion(Key::Days)) {
        results.add(trigger::scheduleHolds(record, app.platform().clock->now(), *app.platform().calendar,
                                           *app.korvValues));
    }
    if (record.hasCriterion(Key::BatteryThreshold)) {
        results.add(trigger::powerHolds(record, static_cast<int64_t>(app.triggerControl().currentBatteryCharge),
                                        app.triggerControl().powerAdapterIsConnected != 0));
    }
    if (record.hasCriterion(Key::Volume)) {
        results.add(inputs.volumeMounted(record.textView(Key::Volume)));
    }
    if (record.hasCriterion(Key::USBDevice)) {
        results.add(trigger::usbDeviceHolds(record.textView(Key::USBDevice), inputs.usbDevices()));
    }
    if (record.hasCriterion(Key::BluetoothDevice)) {
        results.add(inputs.bluetoothDeviceConnected(record.textView(Key::BluetoothDevice)));
    }
    if (record.hasCriterion(Key::AudioOutput)) {
        const auto& monitor = app.triggers().ODMonitor;
        const std::string device = monitor ? monitor->currentOutputDevice() : std::string();
        const bool builtIn = inputs.defaultOutputIsBuiltIn();
        const bool headphones = monitor && monitor->headphonesConnected();
        results.add(trigger::audioOutputHolds(record.textView(Key::AudioOutput), device, builtIn, headphones,
                                              inputs.audioTexts()));
    }
    if (record.hasCriterion(Key::CPU)) {
        const float load = inputs.cpuLoad();
        results.add(trigger::cpuHolds(record.integer(Key::CPUOperator), load, record.integer(Key::CPU)));
    }
    if (record.hasCriterion(Key::IdleTime)) {
        const auto holds = trigger::idleHolds(record.integer(Key::IdleTimeOperator), inputs.idleSeconds(),
                                              record.integer(Key::IdleTime));
        if (holds) {
            results.add(*holds);
        }
    }
    return results;
}

// What the enabled triggers ask of the wake-ups: a sample each second for a
// criterion nothing announces, and the next moment a schedule can change (its
// start, its stop, or midnight, when the day changes). While a session of
// another kind runs the engine decides nothing: its end is heard of.
static TriggerWakeups::Needs wakeupNeeds(ControllerParts& app) {
    TriggerWakeups::Needs needs;
    if (app.korvSession->isActive() && !app.korvSession->isTrigger()) {
        return needs;
    }
    const auto& calendar = *app.platform().calendar;
    const platform::Date now = app.platform().clock->now();
    const auto consider = [&needs, now](platform::Date moment) {
        if (moment >= now && (!needs.nextScheduleChange || moment < *needs.nextScheduleChange)) {
            needs.nextScheduleChange = moment;
        }
    };
    for (size_t index = 0; index < app.triggers().triggers_ArrayController->arrangedCount(); ++index) {
        const trigger::RecordView view(*app.triggers().triggers_ArrayController->arrangedObjectAt(index));
        if (!view.flag(trigger::Key::Enabled)) {
            continue;
        }
        needs.sampled = needs.sampled || view.hasCriterion(trigger::Key::CPU) || view.hasCriterion(trigger::Key::IdleTime);
        needs.volumes = needs.volumes || view.hasCriterion(trigger::Key::Volume);
        if (view.hasCriterion(trigger::Key::Days)) {
            consider(app.korvValues->dateFromTimeString(view.text(trigger::Key::StartTime)));
            consider(app.korvValues->dateFromTimeString(view.text(trigger::Key::StopTime)));
            consider(calendar.addingDays(calendar.startOfDay(now), 1));
        }
    }
    return needs;
}

static void planWakeups(ControllerParts& app) {
    if (!app.triggerControl().triggerWakeups) {
        return;
    }
    app.triggerControl().triggerWakeups->follow(app.triggers().triggers_ArrayController->contentList());
    app.triggerControl().triggerWakeups->plan(wakeupNeeds(app));
    followMountTable(app);
}

void TriggerControl::checkForTriggerActivation() {
    DebugScope scope(*app_.debugConsole_, "checkForTriggerActivation", DebugExit::EndPrefix);
    if (!app_.korvSession || !app_.korvValues || !app_.triggers().triggers_ArrayController) {
        return;
    }
    const TriggerWakeups::PassScope passing(triggerWakeups);
    planWakeups(app_);
    if (app_.korvSession->isActive() && !app_.korvSession->isTrigger()) {
        return;
    }

    PassInputs inputs(app_);
    std::optional<platform::Value> winner;
    for (size_t index = 0; index < app_.triggers().triggers_ArrayController->arrangedCount(); ++index) {
        const platform::Value& record = *app_.triggers().triggers_ArrayController->arrangedObjectAt(index);
        const trigger::RecordView view(record);
        if (!view.flag(trigger::Key::Enabled)) {
            continue;
        }
        if (testCriteria(app_, view, inputs).allHold()) {
            winner = record;
            break;
        }
    }

    const auto& strings = *app_.platform().strings;
    if (!winner) {
        if (app_.korvSession->isActive() && app_.korvSession->isTrigger()) {
            app_.notifications_->tellAutoEnd(strings.localized("notif_korv_trig_end"),
                                             app_.korvSession->activationReason().value_or(""),
                                             strings.localized("notif_sleep_normal"));
            if (app_.korvSession->isActive()) {
                app_.sessions().killSession();
            }
        }
        return;
    }

    const std::string name = (*winner)["Name"].stringOr("");
    const std::string reason = platform::format("%@: %@", {strings.localized("act_reason_trigger_name"), name});
    const bool alreadyOwned =
        app_.korvSession->isActive() && app_.korvSession->isTrigger() && app_.korvSession->activationReason() == reason;
    if (!alreadyOwned) {
        if (app_.korvSession->isActive() && app_.korvSession->isTrigger() &&
            app_.sessions().currentActiveTrigger != name) {
            app_.sessions().killSession();
        }
        app_.korvSession->setActivationReason(reason);
        app_.sessions().currentActiveTrigger = name;
    }

    // The owner's options reach the running session on every pass.
    app_.sessions().ct_AllowDispSleep = winner->contains("AllowDisplaySleep");
    app_.closedDisplay().triggerAllowsSleep = trigger::flag(*winner, "AllowSysSleepOnClsdDisp", true);
    if (winner->contains("AllowScreenSaver")) {
        app_.sessions().ct_AllowScrnSvr = true;
        app_.sessions().ct_ScreenSaverDelay = static_cast<uint64_t>(trigger::integerValue(
            trigger::screenSaverSettingOf(*winner, "Screen Saver Delay", app_.screenSaver().delayStep.get())));
    } else {
        app_.sessions().ct_AllowScrnSvr = false;
    }
    app_.idleControl().followIdleSampling();

    if (!app_.korvSession->isActive()) {
        // The session observer creates the assertions from the trigger flag
        // and the options, so both are set before the session becomes active.
        app_.korvSession->setTrigger(true);
        app_.korvSession->setActive(true);
        const std::string details =
            keepAwakeStatesLine(strings, app_.sessions().ct_AllowDispSleep, app_.sessions().ct_AllowScrnSvr,
                                !app_.closedDisplay().triggerAllowsSleep);
        app_.notifications_->tellAutoStart(strings.localized("notif_korv_trig_start"),
                                           app_.korvSession->activationReason().value_or(""), details, true);
    }

    if (app_.sessions().ct_AllowDispSleep && !app_.korvSession->returnCanDisplaySleep() &&
        !app_.sessions().trggr_Override_DispSleep) {
        app_.platform().log->write(
            "Found discrepancy - current Trigger allows display sleep, but assertion exists. Ending assertion");
        app_.korvSession->endTriggerDisplayPA();
    } else if (!app_.sessions().ct_AllowDispSleep && app_.korvSession->returnCanDisplaySleep() &&
               !app_.sessions().trggr_Override_DispSleep) {
        app_.platform().log->write(
            "Found discrepancy - current Trigger prevents display sleep, but assertion does not exist. Starting "
            "assertion");
        app_.korvSession->startTriggerDisplayPA();
    }

    if (const auto menuAllowsSleep = app_.closedDisplay().menuAllowsSleep) {
        if (app_.korvSession->cdmEnabled() == *menuAllowsSleep) {
            app_.closedDisplayControl().manageClosedDisplayMode();
        }
    } else if (!app_.korvSession->cdmEnabled() && !app_.closedDisplay().triggerAllowsSleep) {
        app_.closedDisplayControl().manageClosedDisplayMode();
    }
}

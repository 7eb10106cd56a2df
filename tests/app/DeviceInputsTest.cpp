// The device inputs of the trigger criteria on the simulated host: USB
// devices coming and going (also while nobody watches), paired Bluetooth
// devices, and audio-output changes that arrive on the audio thread.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/sim/SimAudioDevices.h"
#include "platform/sim/SimBluetoothDevices.h"
#include "platform/sim/SimUsbDevices.h"
#include "platform/foundation/Strings.h"
#include "tests/app/SessionFixture.h"
#include "interface/triggers/TriggersPane.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "platform/foundation/Value.h"

namespace {

using platform::Value;
using platform::system::AudioDataSource;
using platform::system::AudioDevice;
using platform::system::UsbDevice;

// Launch waits until a test asks for it, so each test can store its triggers first. The helpers
// reach the simulated devices and read the trigger pane's device list and pop-ups.
class DeviceInputs : public SessionFixture {
protected:
    bool launchesInSetUp() const override { return false; }

    // The welcome window, the triggers switch and the trigger list are stored before launch, so
    // the app reads them at start.
    void launchWith(std::vector<Value> triggers, bool triggersOn = true) {
        store("Show Welcome Window", 0);
        store("Enable Triggers", triggersOn ? 1 : 0);
        store("Trigger Data", Value(Value::Array(std::move(triggers))));
        launch();
    }
    // criteria is taken by value, so the caller's dictionary is left untouched. Name and Enabled
    // overwrite any entries already given.
    static Value trigger(const char* name, Value::Dictionary criteria) {
        criteria["Name"] = name;
        criteria["Enabled"] = true;
        return Value(std::move(criteria));
    }
    platform::sim::SimUsbDevices& usb() const { return *sim().system().usbDevices; }
    platform::sim::SimAudioDevices& audio() const { return *sim().system().audioDevices; }
    // Keys come in the order the device dictionary iterates them. The tests expect "KeyAB12"
    // before "StickStick".
    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        for (const auto& [key, entry] : app().triggers().deviceDictionary) result.push_back(key);
        return result;
    }
    std::vector<std::string> usbTitles() const { return app().triggers().triggerUSBDevice_Selector->itemTitles(); }
    std::string text(const char* key) const { return sim().strings->localized(key); }
    // Runs queued main-loop work until none is left, which is how the simulator's device notices
    // get handled.
    void settle() const { sim().runLoop->runUntilIdle(); }
};

TEST_F(DeviceInputs, IdenticalDevicesShareAnEntryUntilTheLastIsPulledOut) {
    launchWith({});
    // Monitoring is started by hand because no trigger needs it. With no device attached, the
    // pop-up holds one placeholder item and is disabled.
    app().triggers().checkForUSBMonitoringRequirement(true);
    ASSERT_TRUE(usb().isMonitoring());
    EXPECT_EQ(usbTitles(), std::vector<std::string>{text("gen_use_no_recog_dev")});
    EXPECT_FALSE(app().triggers().triggerUSBDevice_Selector->isEnabled());

    const UsbDevice stick{"  Stick\t", std::nullopt, false};
    // Six devices should give two entries. The two identical sticks share one, the Camera (third
    // field true) is left out, and so are the nameless and empty-named devices.
    usb().plugIn({stick, stick, UsbDevice{"Key", "AB 12", false}, UsbDevice{"Camera", "1", true},
                  UsbDevice{std::nullopt, "9", false}, UsbDevice{"", "8", false}});
    settle();
    // Each key joins the trimmed name with the serial with its spaces removed ("Key" + "AB12").
    // With no serial, the name is used twice ("StickStick").
    EXPECT_EQ(keys(), (std::vector<std::string>{"KeyAB12", "StickStick"}));
    // Titles show the serial in parentheses when there is one.
    EXPECT_EQ(usbTitles(), (std::vector<std::string>{"Key (AB12)", "Stick"}));
    EXPECT_TRUE(app().triggers().triggerUSBDevice_Selector->isEnabled());
    app().triggers().triggerUSBDevice_Selector->selectItemWithTitle("Stick");

    usb().pullOut(stick);
    usb().pullOut(UsbDevice{std::nullopt, "9", false});
    settle();
    // Removing one twin and a device that was never listed changes neither the entries nor the
    // selection.
    EXPECT_EQ(keys(), (std::vector<std::string>{"KeyAB12", "StickStick"})) << "the twin is still attached";
    EXPECT_EQ(app().triggers().triggerUSBDevice_Selector->titleOfSelectedItem(), "Stick");

    usb().pullOut(stick);
    settle();
    // Only when the second stick is removed does its entry go.
    EXPECT_EQ(keys(), std::vector<std::string>{"KeyAB12"});
}

TEST_F(DeviceInputs, ADeviceUnpluggedWhileNobodyWatchedIsGoneWhenWatchingResumes) {
    launchWith({});
    app().triggers().checkForUSBMonitoringRequirement(true);
    usb().plugIn(UsbDevice{"Stick", "S1", false});
    settle();
    ASSERT_EQ(keys(), std::vector<std::string>{"StickS1"});

    // With monitoring off, entries are kept but removals are not seen. Turning monitoring back on
    // rebuilds the list from what is attached then: the stick that left unseen is gone and the new
    // disk is in.
    app().triggers().checkForUSBMonitoringRequirement(false);
    ASSERT_FALSE(usb().isMonitoring());
    EXPECT_EQ(keys(), std::vector<std::string>{"StickS1"}) << "kept while off";
    usb().pullOut(UsbDevice{"Stick", "S1", false});
    usb().plugIn(UsbDevice{"Disk", "D1", false});
    settle();

    app().triggers().checkForUSBMonitoringRequirement(true);
    EXPECT_EQ(keys(), std::vector<std::string>{"DiskD1"});
}

TEST_F(DeviceInputs, AnAttachedDeviceStartsItsTriggerOnlyInTheDefaultMode) {
    // The Dock trigger stores "Dock (D1)", which is the title form the pop-up uses.
    launchWith({trigger("Dock", {{"USBDevice", "Dock (D1)"}}), trigger("Other", {{"USBDevice", "Other"}})});
    ASSERT_TRUE(usb().isMonitoring()) << "an enabled USB trigger while triggers are on";
    EXPECT_FALSE(active());

    watchRuns();
    // Passes are counted from here, so only those caused by the plug-in are compared.
    const auto before = runs("checkForTriggerActivation");
    {
        // While the loop runs in event-tracking mode, as it does while a menu is open, the device
        // notice stays queued. Leaving the scope restores the default mode, and the next settle
        // delivers the notice.
        platform::RunLoop::ModeScope menu(*sim().runLoop, platform::RunLoopMode::EventTracking);
        usb().plugIn(UsbDevice{"Dock", "D1", false});
        settle();
        EXPECT_FALSE(active()) << "the notice waits while a menu is tracked";
    }
    settle();
    EXPECT_TRUE(active());
    EXPECT_EQ(app().sessions().currentActiveTrigger.value_or(""), "Dock");
    // There are two enabled USB triggers, so one notice runs two checks even though only Dock
    // matches.
    EXPECT_EQ(runs("checkForTriggerActivation"), before + 2) << "once per enabled USB trigger";

    // Switching triggers off stops watching; the list then decides nothing more.
    app().triggers().enabled.set(false);
    EXPECT_FALSE(usb().isMonitoring());
}

TEST_F(DeviceInputs, RemovalReportsDeviceDisconnectedAlsoAtStart) {
    launchWith({});
    int posts = 0;
    sim().localCenter->addObserver("Device disconnected", nullptr, [&posts](const auto&) { ++posts; });
    app().triggers().checkForUSBMonitoringRequirement(true);
    // Starting to monitor is expected to post "Device disconnected" once, even though no device
    // was removed.
    EXPECT_EQ(posts, 1);
}

TEST_F(DeviceInputs, ARenamedBluetoothDeviceIsShownUnderItsNewName) {
    launchWith({});
    auto& bluetooth = *sim().system().bluetoothDevices;
    // The selection is kept across rebuilds by title. A renamed device shows its new title, the
    // unchanged Mouse stays selected, and an empty paired list leaves the two previous items in
    // place.
    bluetooth.setPairedDevices(std::vector<platform::system::PairedBluetoothDevice>{{"Headset", true}, {"Mouse", false}});
    app().triggers().updateBluetoothDeviceList();
    app().triggers().triggerBluetooth_Selector->selectItemWithTitle("Mouse");

    bluetooth.setPairedDevices(std::vector<platform::system::PairedBluetoothDevice>{{"Headset 2", true}, {"Mouse", false}});
    app().triggers().updateBluetoothDeviceList();
    EXPECT_EQ(app().triggers().triggerBluetooth_Selector->itemTitles(), (std::vector<std::string>{"Headset 2", "Mouse"}));
    EXPECT_EQ(app().triggers().triggerBluetooth_Selector->titleOfSelectedItem(), "Mouse");

    bluetooth.setPairedDevices(std::vector<platform::system::PairedBluetoothDevice>{});
    app().triggers().updateBluetoothDeviceList();
    EXPECT_EQ(app().triggers().triggerBluetooth_Selector->numberOfItems(), 2u) << "no paired device keeps the pop-up";
}

class AudioInputs : public DeviceInputs {
protected:
    std::string builtIn() const { return text("trig_crit_mi_audio_bi_output"); }
    void SetUp() override {
        DeviceInputs::SetUp();
        // Device 1 is the default output and reports internal speakers. The microphone (last field
        // false) is expected in no output list.
        audio().setDevices({AudioDevice{1, "BuiltInSpeakerDevice", builtIn(), true, true},
                            AudioDevice{2, "BuiltInMicrophoneInput", "Built-in Microphone", true, false},
                            AudioDevice{3, "usb-dac", "USB DAC", false, true},
                            AudioDevice{4, "hdmi", "Monitor", false, true}});
        audio().setDefaultOutput(1);
        audio().setDataSource(1, AudioDataSource::InternalSpeakers);
    }
};

TEST_F(AudioInputs, PluggedHeadphonesReachThePopUpAndATriggerWithoutBlockingTheAudioThread) {
    launchWith({trigger("Music", {{"AudioOutput", text("trig_crit_mi_audio_headphones_35w")}})});
    app().triggers().updateTriggerAudioOutputList();
    // Expected order: the headphones and speakers entries first, then Monitor, then USB DAC, and
    // the built-in output's own name last.
    EXPECT_EQ(app().triggers().triggerAudio_Selector->itemTitles(),
              (std::vector<std::string>{text("trig_crit_mi_audio_headphones_35w"),
                                        text("trig_crit_mi_audio_bi_speakers"), "Monitor", "USB DAC", builtIn()}));
    app().triggers().triggerAudio_Selector->selectItemWithTitle(text("trig_crit_mi_audio_bi_speakers"));
    EXPECT_FALSE(app().triggers().ODMonitor->headphonesConnected());
    EXPECT_EQ(app().triggers().ODMonitor->currentOutputDevice(), builtIn());
    EXPECT_FALSE(active());

    // The audio thread finishes its notice while the main loop has not run.
    audio().setDevices({AudioDevice{1, "BuiltInSpeakerDevice", builtIn(), true, true}});
    // Both the change and the wait happen on the audio thread. The monitor's headphones flag
    // updates there, but the pop-up keeps its five items until the main loop runs.
    audio().changeDataSource(1, AudioDataSource::Headphones);
    audio().waitUntilDelivered();
    EXPECT_TRUE(app().triggers().ODMonitor->headphonesConnected());
    EXPECT_EQ(app().triggers().triggerAudio_Selector->numberOfItems(), 5u) << "rebuilt on the main thread only";

    settle();
    // After settling, only device 1's outputs remain (three items), and the selection is kept by
    // its title.
    EXPECT_EQ(app().triggers().triggerAudio_Selector->numberOfItems(), 3u);
    EXPECT_EQ(app().triggers().triggerAudio_Selector->titleOfSelectedItem(), text("trig_crit_mi_audio_bi_speakers"));
    // The trigger starts on the next one-second tick, not on the notice itself.
    advance(1);
    EXPECT_TRUE(active());
    EXPECT_EQ(app().sessions().currentActiveTrigger.value_or(""), "Music");

    audio().changeDataSource(1, AudioDataSource::Other);
    audio().waitUntilDelivered();
    EXPECT_TRUE(app().triggers().ODMonitor->headphonesConnected()) << "another source changes nothing";
}

TEST_F(AudioInputs, ANewDefaultOutputIsReadOnTheMainThread) {
    launchWith({trigger("DAC", {{"AudioOutput", "USB DAC"}})});
    audio().changeDefaultOutput(3);
    audio().waitUntilDelivered();
    // The new default is read on the main thread, so until settle the old name is still reported.
    EXPECT_EQ(app().triggers().ODMonitor->currentOutputDevice(), builtIn());
    settle();
    EXPECT_EQ(app().triggers().ODMonitor->currentOutputDevice(), "USB DAC");
    advance(1);
    EXPECT_TRUE(active());

    // A status of -1 from reading the default output leaves the current name empty and writes a
    // log line.
    audio().setDefaultOutputStatus(-1);
    audio().changeDefaultOutput(3);
    audio().waitUntilDelivered();
    settle();
    EXPECT_EQ(app().triggers().ODMonitor->currentOutputDevice(), "");
    EXPECT_TRUE(logged("kAudioHardwareNoError1"));
}

TEST_F(AudioInputs, TheBuiltInOutputIsKnownByTheDeviceWhateverItsName) {
    constexpr const char* kOwnName = "Family 17h HD Audio Controller Analog Stereo";
    // The built-in output is told apart by its device and not by its name. Device 1 under a
    // machine-specific name still matches the speakers entry, while device 3, named like the
    // built-in output, does not.
    audio().setDevices({AudioDevice{1, "BuiltInSpeakerDevice", kOwnName, true, true},
                        AudioDevice{3, "usb-dac", builtIn(), false, true}});
    launchWith({trigger("Desk", {{"AudioOutput", text("trig_crit_mi_audio_bi_speakers")}})});
    advance(1);
    EXPECT_TRUE(active()) << "the built-in output under the machine's own name";

    // Another device that bears the usual name of the built-in output is not it.
    audio().changeDefaultOutput(3);
    audio().waitUntilDelivered();
    settle();
    EXPECT_EQ(app().triggers().ODMonitor->currentOutputDevice(), builtIn());
    advance(1);
    EXPECT_FALSE(active());
}

TEST_F(AudioInputs, TheMonitorStartsOnceAndFollowsTheBuiltInDevice) {
    launchWith({});
    EXPECT_TRUE(app().triggers().ODMonitor->isListening());
    // The monitor is already listening after launch. A second start must leave exactly one
    // data-source listener, on built-in device 1.
    app().triggers().ODMonitor->startMonitoringOutputs();
    EXPECT_EQ(audio().dataSourceListeners(), std::vector<platform::system::AudioDeviceId>{1});

    audio().setDataSource(5, AudioDataSource::Headphones);
    // When the device list changes to a new built-in device, the listener moves to device 5.
    audio().changeDevices({AudioDevice{5, "NewBuiltIn", "Speakers", true, true}});
    audio().waitUntilDelivered();
    EXPECT_EQ(audio().dataSourceListeners(), std::vector<platform::system::AudioDeviceId>{5});
}

}  // namespace

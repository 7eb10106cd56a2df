#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/system/AudioDevices.h"

namespace platform::sim {

// Audio devices as a test sets them; none at first. The change events a test
// fires reach the listeners on a notification thread of this service's own,
// one at a time and in the order fired; waitUntilDelivered() lets the test
// wait for them (it never runs the main loop).
class SimAudioDevices : public system::AudioDevices {
public:
    SimAudioDevices() = default;
    SimAudioDevices(const SimAudioDevices&) = delete;
    SimAudioDevices& operator=(const SimAudioDevices&) = delete;
    ~SimAudioDevices() override;

    system::AudioReading<system::AudioDeviceId> defaultOutputDevice() const override;
    system::AudioReading<std::string> deviceName(system::AudioDeviceId device) const override;
    system::AudioReading<std::vector<system::AudioDevice>> devices() const override;
    bool hasDataSource(system::AudioDeviceId device) const override;
    system::AudioReading<system::AudioDataSource> dataSource(system::AudioDeviceId device) const override;

    std::int32_t listenForDefaultOutputChanges(Listener listener) override;
    std::int32_t listenForDeviceListChanges(Listener listener) override;
    std::int32_t listenForDataSourceChanges(system::AudioDeviceId device, DeviceListener listener) override;
    void stopListeningForDataSourceChanges(system::AudioDeviceId device) override;
    void stopListening() override;

    // --- State (no event) ------------------------------------------------------
    void setDevices(std::vector<system::AudioDevice> devices);
    void setDefaultOutput(system::AudioDeviceId device);
    // A device with switchable outputs; nullopt: the device has none.
    void setDataSource(system::AudioDeviceId device, std::optional<system::AudioDataSource> source);
    // Makes reads fail with the status (0: they work again).
    void setDefaultOutputStatus(std::int32_t status);
    void setDeviceListStatus(std::int32_t status);
    void setDataSourceStatus(std::int32_t status);

    // --- Events, fired on the notification thread -----------------------------
    void changeDefaultOutput(system::AudioDeviceId device);
    void changeDevices(std::vector<system::AudioDevice> devices);
    void changeDataSource(system::AudioDeviceId device, system::AudioDataSource source);
    // Blocks until every fired event has been handed to its listener and the
    // listener has returned.
    void waitUntilDelivered();

    // Which devices have a data-source listener now.
    std::vector<system::AudioDeviceId> dataSourceListeners() const;
    std::thread::id notificationThread() const;

private:
    void fire(std::function<void()> event);
    void deliverEvents();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<system::AudioDevice> devices_;
    system::AudioDeviceId defaultOutput_ = system::kNoAudioDevice;
    std::map<system::AudioDeviceId, system::AudioDataSource> dataSources_;
    std::int32_t defaultOutputStatus_ = 0;
    std::int32_t deviceListStatus_ = 0;
    std::int32_t dataSourceStatus_ = 0;

    Listener defaultOutputListener_;
    Listener deviceListListener_;
    std::map<system::AudioDeviceId, DeviceListener> dataSourceListeners_;
    // Held while a listener runs, so stopListening() can wait for it.
    std::mutex delivering_;

    std::deque<std::function<void()>> events_;
    bool busy_ = false;
    bool quitting_ = false;
    std::thread thread_;
};

}  // namespace platform::sim

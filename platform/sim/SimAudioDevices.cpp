/*
 * Simulates the system's audio devices for tests: setters change what the readers answer, status
 * setters make a reading fail with that code, and the change methods set a value and also queue a
 * notification. Notifications run in order on one worker thread, started by the first fire and
 * stopped by the destructor; each event looks its listener up under mutex_ only when it runs, so a
 * listener removed before delivery is not called. waitUntilDelivered blocks until the queue is
 * empty and no event is running, and stopListening waits on delivering_ so that, from another
 * thread, no listener is still running when it returns.
 */
#include "platform/sim/SimAudioDevices.h"

#include <algorithm>
#include <utility>

namespace platform::sim {

using system::AudioDataSource;
using system::AudioDevice;
using system::AudioDeviceId;
using system::AudioReading;

namespace {

// What the sim answers for a device it does not know.
constexpr std::int32_t kUnknownDevice = 560947818;

}  // namespace

SimAudioDevices::~SimAudioDevices() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

AudioReading<AudioDeviceId> SimAudioDevices::defaultOutputDevice() const {
    std::lock_guard lock(mutex_);
    // The status is checked first, so a set failure wins even while a default device is set.
    if (defaultOutputStatus_ != 0) {
        return AudioReading<AudioDeviceId>::failure(defaultOutputStatus_);
    }
    if (defaultOutput_ == system::kNoAudioDevice) {
        return AudioReading<AudioDeviceId>::failure(kUnknownDevice);
    }
    return {defaultOutput_, 0};
}

AudioReading<std::string> SimAudioDevices::deviceName(AudioDeviceId device) const {
    std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(devices_.begin(), devices_.end(), [device](const AudioDevice& d) { return d.id == device; });
    if (found == devices_.end() || !found->name) {
        return AudioReading<std::string>::failure(kUnknownDevice);
    }
    return {*found->name, 0};
}

AudioReading<std::vector<AudioDevice>> SimAudioDevices::devices() const {
    std::lock_guard lock(mutex_);
    if (deviceListStatus_ != 0) {
        return AudioReading<std::vector<AudioDevice>>::failure(deviceListStatus_);
    }
    return {devices_, 0};
}

bool SimAudioDevices::hasDataSource(AudioDeviceId device) const {
    std::lock_guard lock(mutex_);
    return dataSources_.count(device) != 0;
}

AudioReading<AudioDataSource> SimAudioDevices::dataSource(AudioDeviceId device) const {
    std::lock_guard lock(mutex_);
    const auto found = dataSources_.find(device);
    // An unknown device fails with kUnknownDevice before the data-source status is consulted.
    if (found == dataSources_.end()) {
        return AudioReading<AudioDataSource>::failure(kUnknownDevice);
    }
    if (dataSourceStatus_ != 0) {
        return AudioReading<AudioDataSource>::failure(dataSourceStatus_);
    }
    return {found->second, 0};
}

std::int32_t SimAudioDevices::listenForDefaultOutputChanges(Listener listener) {
    std::lock_guard lock(mutex_);
    defaultOutputListener_ = std::move(listener);
    return 0;
}

std::int32_t SimAudioDevices::listenForDeviceListChanges(Listener listener) {
    std::lock_guard lock(mutex_);
    deviceListListener_ = std::move(listener);
    return 0;
}

std::int32_t SimAudioDevices::listenForDataSourceChanges(AudioDeviceId device, DeviceListener listener) {
    std::lock_guard lock(mutex_);
    // A device without a data source cannot be listened to; the listener is not stored.
    if (dataSources_.count(device) == 0) {
        return kUnknownDevice;
    }
    dataSourceListeners_[device] = std::move(listener);
    return 0;
}

void SimAudioDevices::stopListeningForDataSourceChanges(AudioDeviceId device) {
    std::lock_guard lock(mutex_);
    dataSourceListeners_.erase(device);
}

void SimAudioDevices::stopListening() {
    {
        std::lock_guard lock(mutex_);
        defaultOutputListener_ = nullptr;
        deviceListListener_ = nullptr;
        dataSourceListeners_.clear();
    }
    // The worker holds delivering_ while an event runs, so locking it there would wait on itself;
    // from other threads taking and releasing it waits for a running listener to finish.
    if (std::this_thread::get_id() != notificationThread()) {
        std::lock_guard wait(delivering_);
    }
}

void SimAudioDevices::setDevices(std::vector<AudioDevice> devices) {
    std::lock_guard lock(mutex_);
    devices_ = std::move(devices);
}

void SimAudioDevices::setDefaultOutput(AudioDeviceId device) {
    std::lock_guard lock(mutex_);
    defaultOutput_ = device;
}

void SimAudioDevices::setDataSource(AudioDeviceId device, std::optional<AudioDataSource> source) {
    std::lock_guard lock(mutex_);
    if (source) {
        dataSources_[device] = *source;
    } else {
        dataSources_.erase(device);
        // Removing a device's data source also drops its listener, so later changes for it notify
        // nobody.
        dataSourceListeners_.erase(device);
    }
}

void SimAudioDevices::setDefaultOutputStatus(std::int32_t status) {
    std::lock_guard lock(mutex_);
    defaultOutputStatus_ = status;
}

void SimAudioDevices::setDeviceListStatus(std::int32_t status) {
    std::lock_guard lock(mutex_);
    deviceListStatus_ = status;
}

void SimAudioDevices::setDataSourceStatus(std::int32_t status) {
    std::lock_guard lock(mutex_);
    dataSourceStatus_ = status;
}

void SimAudioDevices::changeDefaultOutput(AudioDeviceId device) {
    setDefaultOutput(device);
    // The listener is copied under the lock and called outside it, so it can call the readers,
    // which take mutex_.
    fire([this] {
        Listener listener;
        {
            std::lock_guard lock(mutex_);
            listener = defaultOutputListener_;
        }
        if (listener) {
            listener();
        }
    });
}

void SimAudioDevices::changeDevices(std::vector<AudioDevice> devices) {
    setDevices(std::move(devices));
    fire([this] {
        Listener listener;
        {
            std::lock_guard lock(mutex_);
            listener = deviceListListener_;
        }
        if (listener) {
            listener();
        }
    });
}

void SimAudioDevices::changeDataSource(AudioDeviceId device, AudioDataSource source) {
    setDataSource(device, source);
    fire([this, device] {
        DeviceListener listener;
        {
            std::lock_guard lock(mutex_);
            if (const auto found = dataSourceListeners_.find(device); found != dataSourceListeners_.end()) {
                listener = found->second;
            }
        }
        if (listener) {
            listener(device);
        }
    });
}

void SimAudioDevices::waitUntilDelivered() {
    std::unique_lock lock(mutex_);
    // busy_ covers an event already taken off the queue but still running, which an empty queue
    // alone would miss.
    idle_.wait(lock, [this] { return events_.empty() && !busy_; });
}

std::vector<AudioDeviceId> SimAudioDevices::dataSourceListeners() const {
    std::lock_guard lock(mutex_);
    std::vector<AudioDeviceId> devices;
    for (const auto& [device, listener] : dataSourceListeners_) {
        devices.push_back(device);
    }
    return devices;
}

std::thread::id SimAudioDevices::notificationThread() const {
    std::lock_guard lock(mutex_);
    return thread_.get_id();
}

void SimAudioDevices::fire(std::function<void()> event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        // The worker is started only by the first event, so a sim that never fires has no thread
        // to join.
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { deliverEvents(); });
        }
    }
    wake_.notify_one();
}

void SimAudioDevices::deliverEvents() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // quitting_ is checked before the queue, so events still queued at destruction are
        // dropped, not delivered.
        wake_.wait(lock, [this] { return quitting_ || !events_.empty(); });
        if (quitting_) {
            return;
        }
        auto event = std::move(events_.front());
        events_.pop_front();
        busy_ = true;
        // mutex_ is released while the event runs, so listeners and other threads can read and set
        // the sim meanwhile.
        lock.unlock();
        {
            std::lock_guard delivering(delivering_);
            event();
        }
        lock.lock();
        // busy_ is cleared and idle_ notified after every event, which lets waitUntilDelivered
        // recheck its condition.
        busy_ = false;
        idle_.notify_all();
    }
}

}  // namespace platform::sim

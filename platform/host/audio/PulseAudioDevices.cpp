/*
 * Keeps a model of PulseAudio's sinks and default sink and tells registered listeners what
 * changed. Each reading is a pair of requests, server info and the sink list, run on the server's
 * threaded loop; a sink or server event asks for a reading, and one asked for while another is in
 * flight waits for it to end. When both requests end, take builds the new model, compares it with
 * the old one and calls listeners outside the mutex. If the server goes away, the model is emptied
 * and a two-second timer replaces the context and reconnects; a ready state then subscribes and
 * reads again. Queries read the model under mutex_, and listener changes also take the loop lock.
 */
#include "platform/host/audio/PulseAudioDevices.h"

#include <pulse/pulseaudio.h>


#include "platform/host/sound/SoundServer.h"

namespace platform::host {

namespace {

// Status returned for an unknown device or a missing default output.
constexpr std::int32_t kUnknownDevice = -1;
// How often a sound server that went away is looked for again.
constexpr pa_usec_t kServerReturnPoll = 2 * PA_USEC_PER_SEC;

}  // namespace

// One read of the server's answers in flight, and whether another is wanted
// when it ends.
struct PulseAudioDevices::Reading {
    PulseAnswers answers;
    // Requests of this reading not yet ended; when it reaches zero the answers are taken.
    int pending = 0;
    // Set when an event arrives during the reading, so one more reading follows it.
    bool again = false;
    bool done = false;
};

std::unique_ptr<PulseAudioDevices> PulseAudioDevices::make() {
    const auto connection = connectToSoundServer();
    if (!connection) return nullptr;
    pa_threaded_mainloop* loop = connection->loop;
    pa_context* context = connection->context;
    // Held so that no callback runs before follow has set them up, and while waiting for the first
    // reading.
    pa_threaded_mainloop_lock(loop);
    std::unique_ptr<PulseAudioDevices> devices(new PulseAudioDevices(loop, context));
    PulseAudioDevices* self = devices.get();
    self->follow();
    // The copy keeps the first reading alive even if reading_ is replaced meanwhile.
    const auto first = self->reading_;
    waitWithLoopLocked(loop, [first] { return first->done; });
    pa_threaded_mainloop_unlock(loop);
    return devices;
}

PulseAudioDevices::~PulseAudioDevices() {
    {
        // Under the loop lock, so no state callback or timer runs while they are being removed.
        SoundServerLock lock(loop_);
        pa_context_set_state_callback(context_, nullptr, nullptr);
        if (retry_) pa_threaded_mainloop_get_api(loop_)->time_free(retry_);
        retry_ = nullptr;
    }
    disconnectFromSoundServer({loop_, context_});
}

void PulseAudioDevices::follow() {
    pa_context_set_state_callback(
        context_, [](pa_context*, void* userdata) { static_cast<PulseAudioDevices*>(userdata)->connectionChanged(); },
        this);
    // Any event is answered by re-reading everything, not just the item that changed.
    pa_context_set_subscribe_callback(
        context_,
        [](pa_context*, pa_subscription_event_type_t, uint32_t, void* userdata) {
            static_cast<PulseAudioDevices*>(userdata)->readAgain();
        },
        this);
    if (pa_operation* subscribed = pa_context_subscribe(
            context_, static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER),
            nullptr, nullptr)) {
        pa_operation_unref(subscribed);
    }
    readAgain();
}

void PulseAudioDevices::connectionChanged() {
    const auto state = pa_context_get_state(context_);
    // Only the ready state of a context made by connectAgain subscribes and reads again.
    if (state == PA_CONTEXT_READY && reconnecting_) {
        reconnecting_ = false;
        follow();
        return;
    }
    // Good states return, and so does a retry already pending; any other state means the server is
    // gone.
    if (PA_CONTEXT_IS_GOOD(state) || retry_) return;
    // The server went (a restart, a crash): its outputs with it, and the
    // requests it had not answered, which no answer ends now.
    requests_.clear();
    // Resetting reading_ keeps an old reading that ends later from starting a new one (see the
    // check in requestEnded), and lets the next readAgain start afresh.
    reading_.reset();
    // Empty answers tell the listeners that the devices have gone.
    take(PulseAnswers{});
    lookForServer();
}

void PulseAudioDevices::lookForServer() {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    timeval when{};
    // The time is set to now plus two seconds.
    pa_timeval_add(pa_gettimeofday(&when), kServerReturnPoll);
    retry_ = api->time_new(
        api, &when,
        [](pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* userdata) {
            auto* self = static_cast<PulseAudioDevices*>(userdata);
            api->time_free(event);
            // Cleared so that a later failure can set up another timer.
            self->retry_ = nullptr;
            self->connectAgain();
        },
        this);
}

void PulseAudioDevices::connectAgain() {
    // The old context's callbacks are removed first, so its disconnection does not reach
    // connectionChanged.
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Korvane");
    reconnecting_ = true;
    pa_context_set_state_callback(
        context_, [](pa_context*, void* userdata) { static_cast<PulseAudioDevices*>(userdata)->connectionChanged(); },
        this);
    // A server not back yet fails the connection at once or a moment later: looked for again then.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 && !retry_) lookForServer();
}

void PulseAudioDevices::requestEnded(ReadRequest* request) {
    // Copied before the erase, since erasing destroys the request that holds it.
    const std::shared_ptr<Reading> reading = request->reading;
    std::erase_if(requests_, [request](const std::unique_ptr<ReadRequest>& held) { return held.get() == request; });
    if (--reading->pending > 0) return;
    reading->done = true;
    take(reading->answers);
    // Reads again only if an event came meanwhile and this reading is still the current one.
    if (reading->again && reading_ == reading) readAgain();
}

void PulseAudioDevices::readAgain() {
    // Folded into the reading in flight.
    if (reading_ && !reading_->done) {
        reading_->again = true;
        return;
    }
    reading_ = std::make_shared<Reading>();
    reading_->pending = 2;
    // requests_ owns the requests, and their pointers are the callbacks' userdata.
    auto* server = requests_.emplace_back(new ReadRequest{this, reading_}).get();
    auto* sinks = requests_.emplace_back(new ReadRequest{this, reading_}).get();
    const auto serverInfo = [](pa_context*, const pa_server_info* info, void* userdata) {
        auto* request = static_cast<ReadRequest*>(userdata);
        // A server with no default sink leaves defaultSink empty.
        if (info && info->default_sink_name) request->reading->answers.defaultSink = info->default_sink_name;
        request->devices->requestEnded(request);
    };
    const auto sinkInfo = [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
        auto* request = static_cast<ReadRequest*>(userdata);
        // The end of the list, or an error, ends the request; PulseAudio then passes no sink.
        if (eol != 0 || !info) {
            request->devices->requestEnded(request);
            return;
        }
        PulseSink sink{info->index, info->name ? info->name : "", info->description ? info->description : "", "",
                       std::nullopt, 0, ""};
        if (const char* bus = pa_proplist_gets(info->proplist, PA_PROP_DEVICE_BUS)) sink.bus = bus;
        if (const char* form = pa_proplist_gets(info->proplist, PA_PROP_DEVICE_FORM_FACTOR)) sink.formFactor = form;
        if (info->active_port) {
            sink.portName = info->active_port->name ? info->active_port->name : "";
            sink.portType = info->active_port->type;
        }
        request->reading->answers.sinks.push_back(std::move(sink));
    };
    // A request the server refuses ends at once, with nothing said.
    for (auto [operation, request] : {std::pair{pa_context_get_server_info(context_, serverInfo, server), server},
                                      std::pair{pa_context_get_sink_info_list(context_, sinkInfo, sinks), sinks}}) {
        if (operation) {
            pa_operation_unref(operation);
        } else {
            // If both requests are refused, the second call brings pending to zero and empty
            // answers are taken.
            requestEnded(request);
        }
    }
}

void PulseAudioDevices::take(PulseAnswers answers) {
    PulseChanges changes;
    Listener defaultOutput, deviceList;
    std::vector<std::pair<system::AudioDeviceId, DeviceListener>> dataSources;
    {
        // The model is swapped under the mutex, and the listeners to call are copied out for use
        // after it is released.
        std::lock_guard lock(mutex_);
        PulseAudioModel now(std::move(answers));
        changes = changesBetween(model_, now);
        model_ = std::move(now);
        if (changes.defaultOutput) defaultOutput = defaultOutputListener_;
        if (changes.deviceList) deviceList = deviceListListener_;
        for (const auto device : changes.dataSources) {
            if (auto found = dataSourceListeners_.find(device); found != dataSourceListeners_.end()) {
                dataSources.emplace_back(device, found->second);
            }
        }
    }
    // Called without the lock: a listener reads the service.
    if (deviceList) deviceList();
    if (defaultOutput) defaultOutput();
    for (auto& [device, listener] : dataSources) listener(device);
}

system::AudioReading<system::AudioDeviceId> PulseAudioDevices::defaultOutputDevice() const {
    std::lock_guard lock(mutex_);
    const auto device = model_.defaultOutput();
    // With no default sink, the answer is a failure carrying -1.
    if (device == system::kNoAudioDevice) return system::AudioReading<system::AudioDeviceId>::failure(kUnknownDevice);
    return {device, 0};
}

system::AudioReading<std::string> PulseAudioDevices::deviceName(system::AudioDeviceId device) const {
    std::lock_guard lock(mutex_);
    auto name = model_.nameOf(device);
    if (!name) return system::AudioReading<std::string>::failure(kUnknownDevice);
    return {std::move(name), 0};
}

system::AudioReading<std::vector<system::AudioDevice>> PulseAudioDevices::devices() const {
    std::lock_guard lock(mutex_);
    // The list never fails; it is empty while no server is known.
    return {model_.devices(), 0};
}

bool PulseAudioDevices::hasDataSource(system::AudioDeviceId device) const {
    std::lock_guard lock(mutex_);
    return model_.dataSource(device).has_value();
}

system::AudioReading<system::AudioDataSource> PulseAudioDevices::dataSource(system::AudioDeviceId device) const {
    std::lock_guard lock(mutex_);
    auto source = model_.dataSource(device);
    if (!source) return system::AudioReading<system::AudioDataSource>::failure(kUnknownDevice);
    return {source, 0};
}

void PulseAudioDevices::whileServerWaits(const std::function<void()>& change) {
    // Taking the server thread's lock waits for a listener running there.
    const bool onServerThread = pa_threaded_mainloop_in_thread(loop_) != 0;
    if (!onServerThread) pa_threaded_mainloop_lock(loop_);
    {
        std::lock_guard lock(mutex_);
        change();
    }
    if (!onServerThread) pa_threaded_mainloop_unlock(loop_);
}

std::int32_t PulseAudioDevices::listenForDefaultOutputChanges(Listener listener) {
    // Replaces any earlier listener; the status is always 0.
    whileServerWaits([&] { defaultOutputListener_ = std::move(listener); });
    return 0;
}

std::int32_t PulseAudioDevices::listenForDeviceListChanges(Listener listener) {
    whileServerWaits([&] { deviceListListener_ = std::move(listener); });
    return 0;
}

std::int32_t PulseAudioDevices::listenForDataSourceChanges(system::AudioDeviceId device, DeviceListener listener) {
    std::int32_t status = 0;
    whileServerWaits([&] {
        // A listener is kept only for a device that has a data source in the current model;
        // otherwise nothing is stored and -1 is returned.
        if (!model_.dataSource(device)) {
            status = kUnknownDevice;
            return;
        }
        dataSourceListeners_[device] = std::move(listener);
    });
    return status;
}

void PulseAudioDevices::stopListeningForDataSourceChanges(system::AudioDeviceId device) {
    whileServerWaits([&] { dataSourceListeners_.erase(device); });
}

void PulseAudioDevices::stopListening() {
    whileServerWaits([&] {
        // Clears every listener, including each device's.
        defaultOutputListener_ = nullptr;
        deviceListListener_ = nullptr;
        dataSourceListeners_.clear();
    });
}

}  // namespace platform::host

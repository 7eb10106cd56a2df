#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/host/audio/PulseAudioModel.h"
#include "platform/system/AudioDevices.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_time_event;

namespace platform::host {

// The sound server's outputs (PulseAudio, or PipeWire serving its protocol).
// The server's answers are kept here and read again on its own thread after
// each change it announces (a read is one server-info and one sink-list
// request); the listeners are called there, on the server's thread, with
// what changed. Reads answer from the kept answers and never wait for the server.
// A server that goes away (a restart, a crash) takes its outputs with it, and
// is connected to again once it is back.
class PulseAudioDevices : public system::AudioDevices {
public:
    // Null when no sound server answers for this user.
    static std::unique_ptr<PulseAudioDevices> make();
    ~PulseAudioDevices() override;
    PulseAudioDevices(const PulseAudioDevices&) = delete;
    PulseAudioDevices& operator=(const PulseAudioDevices&) = delete;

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

    // Takes new answers (on the server's thread): keeps them and calls the
    // listeners of what changed.
    void take(PulseAnswers answers);

private:
    struct Reading;
    PulseAudioDevices(pa_threaded_mainloop* loop, pa_context* context) : loop_(loop), context_(context) {}
    void readAgain();
    // Server thread: the context's changes followed, the outputs read.
    void follow();
    // Server thread: a server that went away leaves no outputs, and is
    // looked for again every while until one answers.
    void connectionChanged();
    void lookForServer();
    void connectAgain();
    // One of the two requests of a read.
    struct ReadRequest {
        PulseAudioDevices* devices;
        std::shared_ptr<Reading> reading;
    };
    void requestEnded(ReadRequest* request);
    // Runs the change with the server thread's lock held, unless on that thread.
    void whileServerWaits(const std::function<void()>& change);

    pa_threaded_mainloop* loop_;
    pa_context* context_;  // replaced on the server thread when the server comes back
    pa_time_event* retry_ = nullptr;  // server thread only
    bool reconnecting_ = false;  // server thread only
    std::shared_ptr<Reading> reading_;  // server thread only
    // The requests the server has not answered yet: a read still in flight
    // when the connection goes is freed with the object, as no answer comes.
    std::vector<std::unique_ptr<ReadRequest>> requests_;  // server thread only

    mutable std::mutex mutex_;
    PulseAudioModel model_;
    Listener defaultOutputListener_;
    Listener deviceListListener_;
    std::map<system::AudioDeviceId, DeviceListener> dataSourceListeners_;
};

}  // namespace platform::host

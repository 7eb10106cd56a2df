#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Observable.h"
#include "platform/foundation/ObservableList.h"
#include "platform/foundation/Value.h"

namespace platform {
class NotificationCenter;
class RunLoop;
class Timer;
namespace system {
class BluetoothDevices;
}
}  // namespace platform

// When the trigger engine runs a pass besides the notices of its inputs (the
// network, the screens, the power source, applications, USB devices, which fire
// the engine themselves): once a second while an enabled trigger has a
// criterion that nothing announces and that must be sampled (processor load,
// idle time); when the wall clock reaches the next moment a schedule criterion
// can change (a start, a stop, midnight); and at the engine's next second after
// a change it hears of but does not read (a session starting or ending, the
// trigger list edited, the wall clock set, a mounted volume, a Bluetooth device,
// the audio output). Every such pass falls on the engine's own second, counted
// from the moment triggers were switched on, so what the engine decides and
// when is what a pass every second would give; with none of these, nothing
// wakes the program.
class TriggerWakeups {
public:
    // What the enabled triggers ask for, worked out by each pass.
    struct Needs {
        bool sampled = false;
        bool volumes = false;  // a criterion reads the mounted volumes
        std::optional<platform::Date> nextScheduleChange;  // on the wall clock
    };

    // engine: the engine's switch; its fire() runs a pass, and once it is
    // invalid (triggers off) the wake-ups stop.
    TriggerWakeups(platform::RunLoop& loop, platform::Ref<platform::Timer> engine);
    ~TriggerWakeups();
    TriggerWakeups(const TriggerWakeups&) = delete;
    TriggerWakeups& operator=(const TriggerWakeups&) = delete;

    // Held by a pass while it runs: what the pass changes itself (a session
    // it starts or ends) asks for no pass after it.
    class PassScope {
    public:
        explicit PassScope(const std::shared_ptr<TriggerWakeups>& wakeups);
        ~PassScope();
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;

    private:
        std::weak_ptr<TriggerWakeups> wakeups_;
    };

    // Plans the wake-ups after a pass.
    void plan(const Needs& needs);
    // The last pass read the mounted volumes, so their changes are worth following.
    bool readsVolumes() const { return volumes_; }
    // One pass at the engine's next second (none more when one is due then).
    void passAtNextSecond();

    // Changes heard of: each setting of the property, each change of the list
    // (the list held until it is replaced), and the wall clock being set.
    void follow(platform::Observable<bool>& property);
    void follow(const std::shared_ptr<platform::ObservableList<platform::Value>>& list);
    void follow(platform::NotificationCenter& center, std::string_view name);
    void follow(platform::system::BluetoothDevices& devices);

private:
    bool running() const;
    // The first of the engine's seconds strictly after now (monotonic).
    double nextSecond() const;
    void pass();

    platform::RunLoop& loop_;
    platform::Ref<platform::Timer> engine_;
    double phase_;
    platform::Ref<platform::Timer> sampler_;
    platform::Ref<platform::Timer> scheduleChange_;
    platform::Ref<platform::Timer> nextSecondPass_;
    std::weak_ptr<platform::ObservableList<platform::Value>> list_;
    uint64_t listTask_ = 0;
    uint64_t wallClockObservation_ = 0;
    int passesRunning_ = 0;
    bool volumes_ = false;
    std::vector<std::function<void()>> unfollow_;
};

#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace platform::host::dbus {

// For facts kept from a service and read again when its signals say they
// changed: answers a callable to call at each such signal. A burst of
// signals is one read, never two at once, and one more when a signal came
// while a read was under way (its answers may predate the change). read is
// given a callable to call once its answers are in.
inline std::function<void()> rereadOnChange(std::function<void(std::function<void()> done)> read) {
    struct Rereading : std::enable_shared_from_this<Rereading> {
        std::function<void(std::function<void()>)> read;
        bool reading = false;
        bool again = false;

        void changed() {
            if (reading) {
                again = true;
                return;
            }
            reading = true;
            read([weak = weak_from_this()] {
                const auto self = weak.lock();
                if (!self) return;
                self->reading = false;
                if (std::exchange(self->again, false)) self->changed();
            });
        }
    };
    auto rereading = std::make_shared<Rereading>();
    rereading->read = std::move(read);
    return [rereading] { rereading->changed(); };
}

}  // namespace platform::host::dbus

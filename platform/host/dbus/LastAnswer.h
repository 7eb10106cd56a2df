#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/host/dbus/BusConnections.h"

namespace platform::host::dbus {

// A value a caller needs at once from a service that answers later: the last
// answer stands until the next one comes, and each read asks for a fresh one
// unless one is on its way already, so a caller reading often never piles up
// calls. Unknown until the first answer and after a failed one. A late answer
// to an owner that is gone is ignored.
template <typename T>
class LastAnswer {
public:
    using Clock = std::chrono::steady_clock;
    using Answer = std::function<void(std::optional<T>)>;
    // Sends the question; the answer, or nullopt on failure, is given to
    // the callable it receives, once.
    using Ask = std::function<void(Answer)>;

    // Told of each answer as it comes, after it became the last one.
    using Heard = std::function<void(const std::optional<T>&)>;

    explicit LastAnswer(Ask ask, Heard heard = {}) : ask_(std::move(ask)) { state_->heard = std::move(heard); }

    // Asks again unless an answer is awaited, and returns the last answer.
    const std::optional<T>& read() const {
        if (!state_->asking) {
            state_->asking = true;
            ask_([weak = std::weak_ptr<State>(state_)](std::optional<T> value) {
                const auto state = weak.lock();
                if (!state) return;
                state->asking = false;
                state->known = std::move(value);
                state->answeredAt = Clock::now();
                if (state->heard) state->heard(state->known);
            });
        }
        return state_->known;
    }

    // When the last answer came.
    Clock::time_point answeredAt() const { return state_->answeredAt; }

private:
    struct State {
        std::optional<T> known;
        Clock::time_point answeredAt;
        bool asking = false;
        Heard heard;
    };
    Ask ask_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Asks with one method call; read takes the value from its reply, nullopt
// when it has none.
template <typename T>
typename LastAnswer<T>::Ask askByCall(BusConnections& bus, BusKind kind, MethodCall call,
                                      std::function<std::optional<T>(const Reply&)> read) {
    return [&bus, kind, call = std::move(call), read = std::move(read)](typename LastAnswer<T>::Answer answer) {
        bus.send<std::optional<T>>(kind, call, read, std::move(answer));
    };
}

}  // namespace platform::host::dbus

#pragma once

#include <functional>
#include <memory>

namespace platform::host::dbus {

// Gathers the answers of calls sent together: done runs once, on the main
// thread, when the last expected answer has come and finish() was called,
// with whether every answer was a success.
class AnswerGathering {
public:
    explicit AnswerGathering(std::function<void(bool)> done);
    // One more answer to wait for: call the result with its outcome.
    std::function<void(bool)> expect();
    // Nothing more will be expected.
    void finish();

private:
    struct State {
        std::function<void(bool)> done;
        int pending = 1;
        bool complete = true;
    };
    static void answer(State& state, bool succeeded);
    std::shared_ptr<State> state_;
};

}  // namespace platform::host::dbus

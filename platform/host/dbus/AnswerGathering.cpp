/*
 * Counts outstanding answers in one shared state that every expect() callback holds, so the state
 * outlives the gatherer. pending starts at 1 for finish(), so done cannot run before finish() even
 * when every answer came first.
 */
#include "platform/host/dbus/AnswerGathering.h"

namespace platform::host::dbus {

AnswerGathering::AnswerGathering(std::function<void(bool)> done)
    : state_(std::make_shared<State>(State{std::move(done)})) {}

std::function<void(bool)> AnswerGathering::expect() {
    ++state_->pending;
    return [state = state_](bool succeeded) { answer(*state, succeeded); };
}

void AnswerGathering::finish() { answer(*state_, true); }

void AnswerGathering::answer(State& state, bool succeeded) {
    state.complete = state.complete && succeeded;
    if (--state.pending == 0 && state.done) state.done(state.complete);
}

}  // namespace platform::host::dbus

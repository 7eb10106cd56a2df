#include "features/scripting/ScriptActs.h"

#include "platform/foundation/RunLoop.h"

void ScriptActs::add(std::function<void()> act) {
    waiting_.push_back(std::move(act));
    loop_.post([weak = weak_from_this()] {
        if (const auto acts = weak.lock()) acts->runWaiting();
    });
}

void ScriptActs::runWaiting() {
    // An act may run a modal question, during which this runs again for the
    // acts after it: each is taken off the queue before it runs.
    while (!waiting_.empty() && !owner_.expired()) {
        const std::function<void()> act = std::move(waiting_.front());
        waiting_.pop_front();
        act();
    }
}

#pragma once

#include <deque>
#include <functional>
#include <memory>

namespace platform {
class RunLoop;
}  // namespace platform

// What the commands do once their callers have the answers: queued in the
// order the commands came and run on a later pass of the main loop, so a
// question an act raises (the low battery's, for a session it starts) never
// holds a script's answer. A command that comes while acts wait runs them
// first, so it sees what the commands before it did.
class ScriptActs : public std::enable_shared_from_this<ScriptActs> {
public:
    // Nothing runs once the owner has gone.
    ScriptActs(platform::RunLoop& loop, std::weak_ptr<void> owner) : loop_(loop), owner_(std::move(owner)) {}

    void add(std::function<void()> act);
    void runWaiting();

private:
    platform::RunLoop& loop_;
    std::weak_ptr<void> owner_;
    std::deque<std::function<void()>> waiting_;
};

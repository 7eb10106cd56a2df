#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Color.h"
#include "platform/system/ScriptingBridge.h"
#include "platform/ui/Window.h"

namespace platform {
struct Platform;
}  // namespace platform
class ScriptActs;
class ScriptOperations;

// One command a script sent: told apart by its exact name, it calls the
// script operations and answers a boolean or an integer; a command that acts
// answers true and acts afterwards (ScriptActs). Every command is a new
// object; "give molecule" keeps its picture window and colour timer alive
// until the picture closes.
class KorvScript : public platform::Object {
public:
    KorvScript(platform::Platform& platform, ScriptOperations& operations, ScriptActs& acts)
        : platform_(platform), operations_(operations), acts_(acts) {}

    platform::system::ScriptAnswer performDefaultImplementation(const platform::system::ScriptCommand& command);

    // A short full-screen picture of the molecule whose background changes colour.
    void giveMolecule();
    // A tick of the colour timer.
    void checkForCollisions();

    platform::Ref<platform::ui::Window> aWindow;
    std::vector<platform::graphics::Color> colorArray;
    int32_t arrayIndex = 0;
    platform::Ref<platform::Timer> f;
    int64_t counter = 0;

private:
    platform::system::ScriptAnswer startNewSession(const platform::system::ScriptCommand& command);
    // The answer true, the act done once the caller has it.
    platform::system::ScriptAnswer trueThen(std::function<void()> act);

    platform::Platform& platform_;
    ScriptOperations& operations_;
    ScriptActs& acts_;
};

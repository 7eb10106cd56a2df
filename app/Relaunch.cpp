// Starting the program anew: a small shell waits for the delay, then runs the
// program as a restart, which waits (bounded) for this instance to end and let
// its lock go, however long its quit takes, and logs where this one did.
// The script text is fixed; the delay and the program's path reach it as
// arguments, never as part of it.

#include <string>

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Process.h"
#include "platform/ui/Application.h"

namespace {

constexpr const char* kRelaunchScript = "sleep \"$1\" && exec \"$2\" --restart";
// $0 of the script: the name it reports itself by.
constexpr const char* kScriptName = "korvane-relaunch";

}  // namespace

void PreferenceStore::relaunchAfterDelay(double delay) {
    platform::ui::Application& application = *app_.platform().application;
    const std::string program = application.identity().bundlePath;
    const std::string seconds = platform::format("%@", {delay > 0.0 ? delay : 0.0});
    if (program.empty() ||
        !app_.platform().processes->launchDetached({"/bin/sh", "-c", kRelaunchScript, kScriptName, seconds, program},
                                                   platform::DetachedOutput::Ours)) {
        app_.platform().log->write("The application could not be started again; start it by hand");
    }
    application.terminate(&app_);
}

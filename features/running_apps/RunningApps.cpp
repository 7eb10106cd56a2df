#include "features/running_apps/RunningApps.h"

#include "platform/foundation/UserDefaults.h"

namespace {

// What the pickers' search field narrows the rows by: the name contains the
// text, whatever the letter case and accents.
constexpr const char* kRunningAppFilter = "name contains[cd] $value";

}  // namespace

RunningApps::RunningApps(platform::Platform& platform, platform::UserDefaults& store, RunningAppsSession& session,
                         FeatureTracer& tracer)
    : platform_(platform), store_(store), session_(session), tracer_(tracer) {}

void RunningApps::setUp() {
    searchPredicate = platform::ui::Predicate::parse(kRunningAppFilter);
    runningAppNames.clear();
    runningProcessNames.clear();
    lastSelectedApp = store_.object("Last Selected App").stringOr("");
    allowAppAndProcessRefresh = false;
    getAppIcons = false;
    runningAppAndProcessMonitoringIsNeeded = false;
    frontmostAppMonitoringIsNeeded = false;
    vuvuzodoProcessMonitoringIsNeeded = false;
}

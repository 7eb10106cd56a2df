/*
 * Builds the foundation services in the order they depend on one another. The clock and log come
 * in first and the run loop is made from them. The user defaults and the strings table are read
 * from paths under preferencesFolder and resourcesFolder, which must already be set.
 */
#include "platform/Platform.h"

#include "platform/foundation/BackgroundWork.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

namespace platform {

Platform::Platform() = default;

Platform::~Platform() = default;

void Platform::installFoundation(std::unique_ptr<Clock> theClock, std::unique_ptr<Log> theLog,
                                 std::unique_ptr<ProcessRunner> theProcesses, std::string_view timeZone,
                                 files::FileOpener openPreferences) {
    clock = std::move(theClock);
    log = std::move(theLog);
    // The run loop is given the installed clock and log by reference, so both must be non-null
    // here.
    runLoop = std::make_unique<RunLoop>(*clock, *log);
    localCenter = std::make_unique<NotificationCenter>();
    distributedCenter = std::make_unique<NotificationCenter>();
    workspaceCenter = std::make_unique<NotificationCenter>();
    defaults = std::make_unique<UserDefaults>(preferencesFolder / kDefaultsFileName, *log, std::move(openPreferences));
    calendar = std::make_unique<Calendar>(timeZone);
    processes = std::move(theProcesses);
    strings = std::make_unique<StringsTable>(StringsTable::load(resourcesFolder / "Localizable.strings", *log));
}

}  // namespace platform

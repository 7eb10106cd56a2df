/*
 * Gives each interface test a fresh set of platform services. A virtual clock and a capturing log
 * drive the run loop, and the user defaults are stored in a temporary folder of the test's own.
 * Screens, a workspace and an application are built on the three notification centres, and a
 * scripted user acts on that application with the hotkey binder. Members are initialised in
 * declaration order, so each one's dependencies are declared above it. record() lets a test watch
 * a centre's notifications, and appInfo() describes other applications to launch in the workspace.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/FixedTextMeasurer.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/ui/Application.h"
#include "platform/ui/HotkeyBinder.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Workspace.h"

namespace platform::ui::testing {

// The interface services over a virtual clock, with a scripted user.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() { std::filesystem::create_directories(folder_); }
    // The error_code overload makes a failed cleanup be ignored instead of throwing from the
    // destructor.
    ~UiFixture() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Names of the notifications posted on a centre, in order.
    std::vector<std::string>& record(NotificationCenter& center) {
        // The list is shared by the observer block and by recorded_, so the returned reference
        // stays valid for the whole test even though the observer is never removed.
        auto names = std::make_shared<std::vector<std::string>>();
        recorded_.push_back(names);
        // The empty name and null object make the centre's notifications all land in the list,
        // which the window tests depend on.
        center.addObserver("", nullptr, [names](const Notification& n) { names->push_back(n.name); });
        return *names;
    }

    static RunningApplication::Info appInfo(int pid, std::string name, std::string bundleIdentifier,
                                            ActivationPolicy policy = ActivationPolicy::Regular) {
        RunningApplication::Info info;
        info.processIdentifier = pid;
        info.localizedName = std::move(name);
        info.bundleIdentifier = std::move(bundleIdentifier);
        info.activationPolicy = policy;
        return info;
    }

    static std::filesystem::path uniqueFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id plus the suite and test names keep parallel test processes and different
        // tests from sharing, or deleting, one another's folder.
        return std::filesystem::temp_directory_path() /
               ("korv-ui-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    }

    std::filesystem::path folder_ = uniqueFolder();
    VirtualClock clock;
    Log log{Log::Sink::Capture};
    RunLoop runLoop{clock, log};
    NotificationCenter localCenter;
    NotificationCenter distributedCenter;
    NotificationCenter workspaceCenter;
    UserDefaults defaults{folder_ / "defaults.plist", log};
    Screens screens{localCenter};
    Workspace workspace{workspaceCenter, log};
    Application app{Application::Services{runLoop, localCenter, distributedCenter, workspace, screens, log}};
    HotkeyBinder hotkeys{defaults};
    sim::FixedTextMeasurer measurer;
    sim::ScriptedUser user{app, &hotkeys};

private:
    std::vector<std::shared_ptr<std::vector<std::string>>> recorded_;
};

}  // namespace platform::ui::testing

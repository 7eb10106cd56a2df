#pragma once

// A store left by the previous major version, and the converter of a launch
// that found it: the controller is created but never set up.

#include <memory>

#include "app/ControllerParts.h"
#include "app/Launch.h"
#include "platform/foundation/Object.h"
#include "app/KorvPrefsConverter.h"
#include "tests/app/AppFixture.h"

class MigrationFixture : public AppFixtureBeforeLaunch {
protected:
    void SetUp() override {
        AppFixtureBeforeLaunch::SetUp();
        prepare();
    }
    // A fresh host holding only the marker, and a new controller and converter.
    void prepare() {
        converter_.reset();
        controller_.reset();
        makePlatform();
        store("Enable Verbose Logging", 0);
        controller_ = launchApplication(sim(), LaunchStep::Created);
        converter_ = std::make_shared<KorvPrefsConverter>(controllerParts(*controller_));
        // Volumes of this test machine: only "/Volumes/Backup" is mounted.
        converter_->setVolumeNameReader([](const std::string& path) -> std::optional<std::string> {
            if (path.rfind("/Volumes/Backup", 0) == 0) {
                return "Backup";
            }
            return std::nullopt;
        });
    }
    void TearDown() override {
        converter_.reset();
        controller_.reset();
        AppFixtureBeforeLaunch::TearDown();
    }

    ControllerParts& controller() const { return controllerParts(*controller_); }
    KorvPrefsConverter& converter() const { return *converter_; }
    platform::sim::ScriptedUser& scriptedUser() const { return user(); }

private:
    std::shared_ptr<AppDelegate> controller_;
    platform::Ref<KorvPrefsConverter> converter_;
};

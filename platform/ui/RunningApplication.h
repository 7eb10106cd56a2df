#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ActivationPolicy.h"

namespace platform::ui {

class Workspace;

namespace ActivationOption {
inline constexpr uint32_t AllWindows = 1u << 0;
inline constexpr uint32_t IgnoringOtherApps = 1u << 1;
}  // namespace ActivationOption

// An application the workspace reports as running.
class RunningApplication : public Object {
public:
    struct Info {
        int processIdentifier = 0;
        // Some processes have no name to show.
        std::optional<std::string> localizedName;
        std::string bundleIdentifier;
        std::string bundlePath;
        std::string executablePath;
        ActivationPolicy activationPolicy = ActivationPolicy::Regular;
        Ref<graphics::Image> icon;
    };

    explicit RunningApplication(Info info) : info_(std::move(info)) {}

    int processIdentifier() const { return info_.processIdentifier; }
    const std::optional<std::string>& localizedName() const { return info_.localizedName; }
    const std::string& bundleIdentifier() const { return info_.bundleIdentifier; }
    const std::string& bundlePath() const { return info_.bundlePath; }
    const std::string& executablePath() const { return info_.executablePath; }
    ActivationPolicy activationPolicy() const { return info_.activationPolicy; }
    void setActivationPolicy(ActivationPolicy policy) { info_.activationPolicy = policy; }
    const Ref<graphics::Image>& icon() const { return info_.icon; }

    bool isActive() const { return active_; }
    bool isTerminated() const { return terminated_; }
    // Brings the application to the front; false when it is not running.
    bool activate(uint32_t options = 0);
    // The options of the last activation asked for.
    uint32_t lastActivationOptions() const { return lastOptions_; }
    // Asks the application to quit; false when it is not running.
    bool terminate();

private:
    friend class Workspace;

    Info info_;
    bool active_ = false;
    bool terminated_ = false;
    uint32_t lastOptions_ = 0;
    Workspace* workspace_ = nullptr;
};

}  // namespace platform::ui

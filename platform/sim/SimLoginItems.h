#pragma once

#include <filesystem>
#include <optional>

#include "platform/system/LoginItems.h"

namespace platform::sim {

// The registered helper as a test sees it; a test can make changes fail.
class SimLoginItems : public system::LoginItems {
public:
    bool isRegistered(const std::filesystem::path& helper) const override { return registered_ == helper; }

    bool setRegistered(const std::filesystem::path& helper, bool registered) override {
        if (refuseChanges) return false;
        if (registered) {
            registered_ = helper;
        } else if (registered_ == helper) {
            registered_.reset();
        }
        return true;
    }

    const std::optional<std::filesystem::path>& registeredHelper() const { return registered_; }
    bool refuseChanges = false;

private:
    std::optional<std::filesystem::path> registered_;
};

}  // namespace platform::sim

#pragma once

#include <filesystem>

namespace platform::system {

// The programs the desktop starts when the user logs in. Korvane registers
// one of them: its login helper, which starts the application.
class LoginItems {
public:
    virtual ~LoginItems() = default;

    // Whether the helper at this path is registered and not switched off.
    virtual bool isRegistered(const std::filesystem::path& helper) const = 0;
    // Registers the helper or removes its registration; false, with a log
    // line, when the desktop's list cannot be changed.
    virtual bool setRegistered(const std::filesystem::path& helper, bool registered) = 0;
};

}  // namespace platform::system

#pragma once

#include <filesystem>

namespace platform::system {
class LoginItems;
}

// The registration of the login helper, the small program the desktop starts
// at login and that starts Korvane. The helper lives at a fixed place beside
// the program: <program's folder>/libexec/korvane-login-helper.
class LoginItemController {
public:
    // No login items (a platform without them): never registered, changes fail.
    LoginItemController(platform::system::LoginItems* items, const std::filesystem::path& program);

    static std::filesystem::path helperPathFor(const std::filesystem::path& program);

    const std::filesystem::path& helperPath() const { return helper_; }
    // Read from the desktop each time, so a change made elsewhere shows.
    bool startsAtLogin() const;
    // False when the desktop's list could not be changed.
    bool setStartsAtLogin(bool starts);

private:
    platform::system::LoginItems* items_;
    std::filesystem::path helper_;
};

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/system/LoginItems.h"

namespace platform {
class Log;
}

namespace platform::host {

// Login items as the desktop's autostart folder holds them: one desktop
// entry, "com.qz.Korvane.desktop", whose Exec line starts the helper.
class AutostartLoginItems : public system::LoginItems {
public:
    static constexpr const char* kEntryName = "com.qz.Korvane.desktop";

    // An empty folder (no configuration home) makes every change fail.
    AutostartLoginItems(std::filesystem::path autostartFolder, Log& log);

    bool isRegistered(const std::filesystem::path& helper) const override;
    bool setRegistered(const std::filesystem::path& helper, bool registered) override;

    std::filesystem::path entryPath() const { return folder_ / kEntryName; }

private:
    std::filesystem::path folder_;
    Log& log_;
};

// The desktop entry that starts the helper at login.
std::string autostartEntryText(const std::filesystem::path& helper);

// One argument of an Exec line, quoted as desktop entries require and then
// escaped as the entry's string values are.
std::string execLineArgument(const std::string& argument);
// The program an Exec value starts: its first argument, unquoted and unescaped.
std::string execLineProgram(std::string_view exec);

}  // namespace platform::host

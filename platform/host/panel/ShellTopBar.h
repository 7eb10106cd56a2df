#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/host/panel/ShellThemeFiles.h"
#include "platform/ui/Appearance.h"

namespace platform {
class Log;
class RunLoop;
}  // namespace platform

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host::panel {

// The light or dark look of the shell's top bar, by the colour its style
// sheets give it: the default sheet of the session mode the shell runs in
// (asked of the shell), the high-contrast one where that setting is on, and
// the user theme's sheet where the user-theme extension runs (its state
// asked of the shell, its theme's name from its settings). Read again when
// the high-contrast or theme setting changes, when the shell says the
// extension's state changed and when the shell starts again; each reading
// reads the files on a thread of its own, and a reading under way is
// dropped when another begins or this goes. Where the colour cannot be read,
// or is mostly see-through (what shows behind it is not read), nothing is
// told, and the log says why once.
class ShellTopBar {
public:
    using Changed = std::function<void()>;
    // Without a bus, the default sheet alone is read.
    ShellTopBar(RunLoop& loop, Log& log, dbus::BusConnections* bus, ShellFolders folders, Changed changed);
    ~ShellTopBar();
    ShellTopBar(const ShellTopBar&) = delete;
    ShellTopBar& operator=(const ShellTopBar&) = delete;

    // As last read; nothing until the first reading, or where none told.
    std::optional<ui::Appearance> look() const { return look_; }

private:
    struct Settings;
    void reread(bool shellStarted = false);
    void askExtension(std::uint64_t generation);
    void readSheets(std::uint64_t generation);
    void stopReading();
    void finish(const TopBarReading& reading);

    RunLoop& loop_;
    Log& log_;
    dbus::BusConnections* bus_;
    ShellFolders folders_;
    Changed changed_;
    std::unique_ptr<Settings> settings_;
    ShellStyle style_;
    std::uint64_t generation_ = 0;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    std::thread reader_;
    std::optional<ui::Appearance> look_;
    std::string said_;
    std::shared_ptr<void> restarts_;
    // Answers and readings handed over after the object is gone are dropped.
    std::shared_ptr<ShellTopBar*> self_ = std::make_shared<ShellTopBar*>(this);
};

}  // namespace platform::host::panel

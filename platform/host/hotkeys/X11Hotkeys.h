#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ui/GlobalShortcutSource.h"

struct xcb_connection_t;

namespace platform {
class Log;
class RunLoop;
}  // namespace platform

namespace platform::host {

// The X server's key grabs on the root window: each shortcut is grabbed with
// and without Caps Lock and Num Lock, so that it works whatever those are set
// to. The connection is this object's own and is read on a thread of its
// own; grabs are made there too, and each press is handed to the main loop.
class X11Hotkeys final : public ui::GlobalShortcutSource {
public:
    using Pressed = std::function<void(const ui::Shortcut&)>;

    // Null without an X display. pressed runs on the main thread, never after
    // this object is gone.
    static std::unique_ptr<X11Hotkeys> open(RunLoop& loop, Log& log, Pressed pressed);
    ~X11Hotkeys() override;
    X11Hotkeys(const X11Hotkeys&) = delete;
    X11Hotkeys& operator=(const X11Hotkeys&) = delete;

    void listen(const std::vector<ui::Shortcut>& shortcuts) override;

private:
    // A grabbed key: its key code and the modifier mask without the lock keys.
    using Grab = std::pair<std::uint8_t, std::uint16_t>;

    X11Hotkeys(xcb_connection_t* connection, RunLoop& loop, Log& log, Pressed pressed);
    void watch();
    void grabWanted();
    void readKeyboard();
    std::optional<Grab> grabOf(const ui::Shortcut& shortcut) const;

    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
    RunLoop& loop_;
    Log& log_;
    std::shared_ptr<Pressed> pressed_;
    int wake_ = -1;

    std::mutex mutex_;
    std::vector<ui::Shortcut> wanted_;  // set by the main thread, grabbed by the watcher
    bool regrab_ = false;
    bool stopping_ = false;

    // The watcher's own.
    std::map<Grab, ui::Shortcut> grabbed_;
    std::map<std::uint32_t, std::uint8_t> keyCodes_;  // the first key code of each key symbol
    std::uint16_t numLock_ = 0;
    std::thread watcher_;
};

}  // namespace platform::host

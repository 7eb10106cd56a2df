#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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
// to. The connection is this object's own; the main loop reads it when it
// becomes readable, and each press is handed on to the loop's next pass. The
// server refuses a grab another client holds already: after each round of
// grabs (a change of shortcuts, a change of the keyboard's mapping) the
// shortcuts refused, and those without a key, are reported the same way.
class X11Hotkeys final : public ui::GlobalShortcutSource {
public:
    // Null without an X display. The reports run on the main thread, never
    // after this object is gone.
    static std::unique_ptr<X11Hotkeys> open(RunLoop& loop, Log& log, ui::ShortcutReports reports);
    ~X11Hotkeys() override;
    X11Hotkeys(const X11Hotkeys&) = delete;
    X11Hotkeys& operator=(const X11Hotkeys&) = delete;

    void listen(const std::vector<ui::Shortcut>& shortcuts) override;

private:
    // A grabbed key: its key code and the modifier mask without the lock keys.
    using Grab = std::pair<std::uint8_t, std::uint16_t>;

    X11Hotkeys(xcb_connection_t* connection, RunLoop& loop, Log& log, ui::ShortcutReports reports);
    void readEvents();
    void grabWanted();
    void readKeyboard();
    std::optional<Grab> grabOf(const ui::Shortcut& shortcut) const;

    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
    RunLoop& loop_;
    Log& log_;
    std::shared_ptr<ui::ShortcutReports> reports_;
    std::uint64_t watch_ = 0;

    std::vector<ui::Shortcut> wanted_;
    std::map<Grab, ui::Shortcut> grabbed_;
    std::map<std::uint32_t, std::uint8_t> keyCodes_;  // the first key code of each key symbol
    std::uint16_t numLock_ = 0;
    // A key held down repeats as a release and a press at the same moment:
    // the release times of keys, so that only the first press counts.
    std::map<std::uint8_t, std::uint32_t> released_;
};

}  // namespace platform::host

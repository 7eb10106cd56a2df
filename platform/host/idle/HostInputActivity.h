#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/dbus/BusConnections.h"
#include "platform/system/InputActivity.h"

namespace platform::host {

class OwnPointerMoves;
class XScreenSaverExtension;

// The user's idle time from the first source that answers, in this order:
// the compositor's idle monitor (GNOME), the screen saver's session idle
// time (KDE on X11), the X screen-saver extension, logind's idle hint. The
// sources are those found at start; one that stops answering is passed over.
// The idle time leaves out the pointer moves this program made itself; the
// time since the last input event counts them.
class HostInputActivity : public system::InputActivity {
public:
    struct Source {
        std::string name;
        std::function<std::optional<std::int64_t>()> idleMilliseconds;
    };

    HostInputActivity(std::vector<Source> sources, std::shared_ptr<OwnPointerMoves> ownMoves)
        : sources_(std::move(sources)), ownMoves_(std::move(ownMoves)) {}
    // The sources this machine has now; none when nothing answers.
    static std::vector<Source> findSources(dbus::BusConnections* bus, std::shared_ptr<XScreenSaverExtension> x11);
    // Those of the session bus alone, which come before the others.
    static std::vector<Source> findSessionSources(dbus::BusConnections& bus);
    // A session bus that was late answers: its sources go first.
    void addSessionSources(std::vector<Source> sources) {
        sources_.insert(sources_.begin(), std::make_move_iterator(sources.begin()),
                        std::make_move_iterator(sources.end()));
    }

    std::optional<std::int64_t> idleNanoseconds() const override;
    // The same time in seconds; 0 when no source answers.
    double secondsSinceLastInputEvent() const override;

    const std::vector<Source>& sources() const { return sources_; }

private:
    std::optional<std::int64_t> idleMilliseconds() const;

    std::vector<Source> sources_;
    std::shared_ptr<OwnPointerMoves> ownMoves_;
};

}  // namespace platform::host

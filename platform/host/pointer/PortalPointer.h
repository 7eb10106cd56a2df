#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/host/pointer/SyntheticPointer.h"

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host {

// The pointer moved through the desktop portal's remote desktop: a session
// of it with a pointer device, which the desktop asks the person to allow
// (its answer may take minutes); the compositor itself then moves its
// pointer, and counts it as activity. Where the portal can keep the
// permission (from its version 2), the token it gives is kept in a file, so
// that the next launch asks nothing; an older one asks at each launch. The compositor does
// not say where its pointer is: moves are sent relative to the last point
// reported, the screen's centre before the first. Main thread only.
class PortalPointer : public SyntheticPointer {
public:
    // Why the session ended; the words complete "the cursor mover stays off because ...".
    using Ended = std::function<void(const std::string& why)>;
    // The session went with the desktop's back end after the person had
    // allowed it: a new one may be asked for.
    using Lost = std::function<void()>;

    // Whether the portal offers a pointer to a remote desktop session (asked
    // and waited for, briefly).
    static bool offered(dbus::BusConnections& bus);
    // Whether the portal keeps the person's answer between launches (from its version 2).
    static bool keepsPermission(dbus::BusConnections& bus);
    // Whether a session asked for now shows the desktop's question: always
    // where the portal keeps nothing, else until it has given a permission.
    static bool asksThePerson(dbus::BusConnections& bus, const std::filesystem::path& tokenFile);
    // Asks for the session; ended runs on the main thread when the person
    // refuses or the desktop closes it, lost when the back end holding an
    // allowed session stops, neither after this object is gone.
    static std::unique_ptr<PortalPointer> start(dbus::BusConnections& bus, std::pair<int, int> centre,
                                                std::filesystem::path tokenFile, Ended ended, Lost lost);
    ~PortalPointer() override;
    PortalPointer(const PortalPointer&) = delete;
    PortalPointer& operator=(const PortalPointer&) = delete;

    // The portal's name changed hands (it stopped or restarted): the session
    // went with the old one. Moves nothing from now on, and says nothing.
    void portalLeft();

    // False until the person has allowed the session, and once it ended.
    bool moveTo(int x, int y) override;
    std::optional<std::pair<int, int>> position() const override;

    struct State;

private:
    explicit PortalPointer(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace platform::host

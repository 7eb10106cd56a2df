#pragma once

#include <memory>
#include <optional>

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host {

// Whether a login session of this user is remote, kept current so that a
// decision that needs it finds it answered: asked at once, asked again each
// time logind says a session came or went and each time logind starts again
// (a session keeps its Remote for its life). Each question waits for logind however
// slow it is; until the first answer the fact is awaited, never taken as no.
// A question that fails keeps the last answer. Main thread only.
class RemoteSessions {
public:
    explicit RemoteSessions(dbus::BusConnections& bus);
    ~RemoteSessions();
    RemoteSessions(const RemoteSessions&) = delete;
    RemoteSessions& operator=(const RemoteSessions&) = delete;

    // The last answer; nullopt while the first is awaited.
    std::optional<bool> known() const;
    // A session's Remote said to have changed: asked again.
    void askAgain();

    struct State;

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<void> logindReturns_;
};

}  // namespace platform::host

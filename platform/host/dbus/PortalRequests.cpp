/*
 * Pairs each portal call with its Response signal, whichever of the two arrives first. The call's
 * reply gives the Request handle, which is stored in waiting_ with its callback. A Response is
 * stored in early_ under its object path. answer fires only when both maps hold the same handle,
 * and it removes both entries. Objects must come from follow: request hands its replies only
 * self_, and signals reach the object only through a weak pointer.
 */
#include "platform/host/dbus/PortalRequests.h"

#include <cstring>

#include "platform/foundation/Log.h"
#include "platform/host/dbus/DesktopPortal.h"

namespace platform::host::dbus {

namespace {

constexpr const char* kRequest = "org.freedesktop.portal.Request";
// Early answers of requests of another program or of one forgotten are not kept beyond this.
constexpr std::size_t kMostEarlyAnswers = 8;

}  // namespace

std::shared_ptr<PortalRequests> PortalRequests::follow(BusConnections& bus) {
    auto requests = std::make_shared<PortalRequests>(bus);
    // An object built directly has an empty self_, so the replies to its requests are all ignored.
    requests->self_ = requests;
    bus.subscribe(BusKind::Session, kDesktopPortal, "", kRequest, "Response",
                  [weak = std::weak_ptr<PortalRequests>(requests)](sd_bus_message* signal) {
                      if (auto alive = weak.lock()) alive->responded(signal);
                  });
    return requests;
}

void PortalRequests::request(MethodCall call, const std::string& failure, Answered answered,
                             std::function<void()> failed) {
    bus_.sendAnsweredInOrder(BusKind::Session, std::move(call),
                             [weak = self_, failure, answered = std::move(answered), failed = std::move(failed),
                              generation = generation_](const Reply& reply) {
                                 const auto self = weak.lock();
                                 // A reply to a call sent before forgetAll carries an older
                                 // generation and is dropped, so its handle never enters waiting_.
                                 if (!self || generation != self->generation_) return;
                                 const char* handle = nullptr;
                                 if (!reply || sd_bus_message_read(reply.message.get(), "o", &handle) < 0 || !handle) {
                                     self->bus_.log().write(failure + " (" +
                                                            (reply.error.empty() ? "no answer" : reply.error) + ")");
                                     if (failed) failed();
                                     return;
                                 }
                                 self->waiting_[handle] = answered;
                                 // The Response may already be in early_, in which case answer
                                 // delivers it now.
                                 self->answer(handle);
                             });
}

void PortalRequests::forgetAll() {
    ++generation_;
    waiting_.clear();
    early_.clear();
}

void PortalRequests::responded(sd_bus_message* signal) {
    const char* path = sd_bus_message_get_path(signal);
    if (!path) return;
    if (!waiting_.contains(path)) {
        // The path is not waited for yet, so it is kept only while fewer than kMostEarlyAnswers
        // are held. Responses to other programs' requests therefore cannot grow the map without
        // bound.
        if (early_.size() < kMostEarlyAnswers) early_.emplace(path, Message(sd_bus_message_ref(signal)));
        return;
    }
    // A handle someone waits for stores its signal even when early_ is full, so that answer finds
    // both halves.
    early_.emplace(path, Message(sd_bus_message_ref(signal)));
    answer(path);
}

void PortalRequests::answer(const std::string& handle) {
    const auto heard = early_.find(handle);
    const auto waiting = waiting_.find(handle);
    if (heard == early_.end() || waiting == waiting_.end()) return;
    const Message signal = std::move(heard->second);
    const Answered answered = std::move(waiting->second);
    early_.erase(heard);
    // Both entries are erased before the callback runs, so a later Response on the same path finds
    // no waiter.
    waiting_.erase(waiting);
    std::uint32_t response = 2;
    // Rewinding with 1 returns to the start of the body. Reading the u code first leaves the
    // message at the a{sv} that answered expects. If either step fails, answered is never called.
    if (sd_bus_message_rewind(signal.get(), 1) < 0 || sd_bus_message_read(signal.get(), "u", &response) < 0) return;
    answered(response, signal.get());
}

const char* findPortalResult(sd_bus_message* results, const char* key) {
    // Walks entry by entry, skipping each unwanted variant. On a match it returns while still
    // inside that entry, at the variant, so the caller reads the value next.
    if (sd_bus_message_enter_container(results, 'a', "{sv}") < 0) return nullptr;
    while (sd_bus_message_enter_container(results, 'e', "sv") > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read(results, "s", &name) < 0) return nullptr;
        char type = 0;
        const char* contents = nullptr;
        if (name && std::strcmp(name, key) == 0 && sd_bus_message_peek_type(results, &type, &contents) > 0) {
            return contents;
        }
        if (sd_bus_message_skip(results, "v") < 0 || sd_bus_message_exit_container(results) < 0) return nullptr;
    }
    return nullptr;
}

std::optional<std::string> portalResultText(sd_bus_message* results, const char* key) {
    const char* contents = findPortalResult(results, key);
    // Only string and object-path values count as text. A key whose value has another type gives
    // nullopt, just like a missing key.
    if (!contents || (std::strcmp(contents, "s") != 0 && std::strcmp(contents, "o") != 0)) return std::nullopt;
    const char* text = nullptr;
    if (sd_bus_message_read(results, "v", contents, &text) < 0 || !text) return std::nullopt;
    return std::string(text);
}

}  // namespace platform::host::dbus

#include "platform/host/appearance/PortalAppearance.h"

#include <cstring>
#include <optional>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/DesktopPortal.h"
#include "platform/host/dbus/NameReturnWatch.h"

namespace platform::host {

namespace {

constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";

// The colour scheme at the message's position: a variant holding the number,
// or (from portals older than ReadOne) a variant holding that variant.
std::optional<std::uint32_t> readScheme(sd_bus_message* message) {
    char type = 0;
    const char* contents = nullptr;
    if (sd_bus_message_peek_type(message, &type, &contents) <= 0 || type != SD_BUS_TYPE_VARIANT || !contents) {
        return std::nullopt;
    }
    if (std::strcmp(contents, "v") == 0) {
        if (sd_bus_message_enter_container(message, SD_BUS_TYPE_VARIANT, "v") < 0) return std::nullopt;
        return readScheme(message);
    }
    std::uint32_t scheme = 0;
    if (std::strcmp(contents, "u") != 0 || sd_bus_message_read(message, "v", "u", &scheme) < 0) return std::nullopt;
    return scheme;
}

// Asked of a portal that runs, never starting one: where none runs the
// desktop's own settings tell, and a portal the bus started could be another
// desktop's back end, answering from that desktop's settings.
dbus::MethodCall readSchemeCall(const char* method) {
    return {dbus::kDesktopPortal, dbus::kDesktopPortalPath, kSettings, method, [](sd_bus_message* message) {
                const int appended = sd_bus_message_append(message, "ss", kNamespace, kKey);
                return appended < 0 ? appended : sd_bus_message_set_auto_start(message, 0);
            }};
}

// Whether the portal answered the read, and the scheme it answered.
using SchemeAnswer = std::pair<bool, std::optional<std::uint32_t>>;

SchemeAnswer schemeAnswer(const dbus::Reply& reply) {
    if (!reply) return {false, std::nullopt};
    return {true, readScheme(reply.message.get())};
}

// Asks with ReadOne, and with the older Read where ReadOne gets no answer;
// `answered` says whether either answered.
void readSchemeNow(dbus::BusConnections& bus, PortalSchemeReport report, std::function<void(bool)> answered) {
    bus.send<SchemeAnswer>(dbus::BusKind::Session, readSchemeCall("ReadOne"), schemeAnswer,
                           [&bus, report, answered](SchemeAnswer answer) {
                               if (answer.first) {
                                   report(answer.second);
                                   answered(true);
                                   return;
                               }
                               bus.send<SchemeAnswer>(dbus::BusKind::Session, readSchemeCall("Read"), schemeAnswer,
                                                      [report, answered](SchemeAnswer older) {
                                                          report(older.second);
                                                          answered(older.first);
                                                      });
                           });
}

}  // namespace

std::shared_ptr<void> followPortalColorScheme(dbus::BusConnections& bus, PortalSchemeReport report) {
    // A late session bus is asked once it answers: the read and the match wait for it.
    if (!bus.connected(dbus::BusKind::Session) && !bus.connecting(dbus::BusKind::Session)) {
        bus.mainLoop().post([report] { report(std::nullopt); });
        return nullptr;
    }
    bus.subscribe(dbus::BusKind::Session, dbus::kDesktopPortal, dbus::kDesktopPortalPath, kSettings, "SettingChanged",
                  [report](sd_bus_message* signal) {
                      const char* space = nullptr;
                      const char* key = nullptr;
                      if (sd_bus_message_read(signal, "ss", &space, &key) < 0 || !space || !key) return;
                      if (std::strcmp(space, kNamespace) != 0 || std::strcmp(key, kKey) != 0) return;
                      if (const auto scheme = readScheme(signal)) report(scheme);
                  });
    readSchemeNow(bus, report, [](bool) {});
    // A portal that starts later (for another program) is read then; one
    // that has just taken its name may not answer yet.
    auto started = std::make_shared<std::shared_ptr<void>>();
    *started = dbus::followNameReturns(bus, dbus::BusKind::Session, dbus::kDesktopPortal, [&bus, report,
                                                                                         guard = std::weak_ptr<void>(started)] {
        dbus::retakeUntilDone(
            bus, guard, [&bus, report](std::function<void(bool)> answered) { readSchemeNow(bus, report, answered); },
            [](bool) {});
    });
    return started;
}

}  // namespace platform::host

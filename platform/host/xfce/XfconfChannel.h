#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host::xfce {

// A property's value as Xfce's settings daemon keeps it: a text, else its
// numbers (a boolean as 0 or 1, an array's numbers in order).
struct XfconfValue {
    std::string text;
    std::vector<double> numbers;
    bool operator==(const XfconfValue&) const = default;
};
using XfconfProperties = std::map<std::string, XfconfValue>;

// Follows one channel of Xfce's settings: all its properties are read now,
// and again whenever the settings daemon says one of them changed or went,
// or the daemon starts again. Each reading is reported on the main loop; an
// empty one where no daemon answers. Following stops when the token is dropped.
std::shared_ptr<void> followXfconfChannel(dbus::BusConnections& bus, std::string channel,
                                          std::function<void(const XfconfProperties&)> report);

}  // namespace platform::host::xfce

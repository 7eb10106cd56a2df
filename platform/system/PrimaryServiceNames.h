#pragma once

#include <string>
#include <vector>

namespace platform::system {

// What a network configuration that can tell it offers besides the primary
// service: every name a stored service may give it by. Where several VPNs
// can be up at once, that is each of them, under its name and under its
// identifier.
class PrimaryServiceNames {
public:
    virtual ~PrimaryServiceNames() = default;
    virtual std::vector<std::string> primaryServiceNames() const = 0;
};

}  // namespace platform::system

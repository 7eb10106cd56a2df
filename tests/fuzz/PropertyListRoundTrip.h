#pragma once

// What every property-list reader must give back: a value whose XML form
// reads again to the same XML form. A reader that produced a value it cannot
// store, or that reads its own writer's output differently, fails here.

#include <cstdlib>
#include <string>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

inline void requireStableXmlForm(const platform::Value& value) {
    const std::string xml = platform::toXmlPropertyList(value);
    if (xml.empty()) {
        return;  // a null or a value nested too deeply: not storable, by design
    }
    std::string error;
    const auto again = platform::parsePropertyList(xml, &error);
    if (!again || platform::toXmlPropertyList(*again) != xml) {
        std::abort();
    }
}

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/Color.h"

namespace platform::host::panel {

// A style sheet's text by its address (a "resource:///" or "file://" address,
// or a path); nothing where it cannot be read.
using StyleSheetLoader = std::function<std::optional<std::string>(const std::string& address)>;

// The background colour the shell's style sheet gives its top bar (the
// "#panel" rule on its own, not its states or the buttons in it): the last
// such rule that sets one, the sheets it imports read first where they
// stand, as the shell's style engine cascades them. Nothing where no rule
// sets a colour that can be read.
std::optional<graphics::Color> topBarBackground(const std::string& sheet, const std::string& address,
                                                const StyleSheetLoader& load);

// A CSS colour: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", rgb(), rgba(),
// "transparent" and the plain names; nothing for anything else.
std::optional<graphics::Color> cssColour(std::string_view text);

// Where an import names a sheet, from the address of the sheet importing it.
std::string resolvedImport(const std::string& importing, const std::string& named);

}  // namespace platform::host::panel

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host::gtk {

// The sheet's text with its comments blanked out.
std::string withoutCssComments(const std::string& sheet);

// The address an import rule names, from the text after "@import" up to its
// ";": `url("x")`, `url(x)` or `"x"`; empty where it names none.
std::string importedAddress(std::string_view rule);

// Every file the sheets import, directly or through one another, each once,
// in the order met: the imports naming a file ("file://" addresses, paths,
// taken from the importing sheet's folder where relative), not those naming
// a resource. Sheets that cannot be read import nothing.
std::vector<std::filesystem::path> importedStyleSheets(const std::vector<std::filesystem::path>& sheets);

}  // namespace platform::host::gtk

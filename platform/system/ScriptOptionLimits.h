#pragma once

#include <cstddef>

namespace platform::system {

// The longest key or value of a script command's record that is read in
// full; the scripting channel keeps one byte more of a longer one, enough
// for the command to refuse it. No option needs more than a few characters.
inline constexpr std::size_t kScriptOptionLimit = 4096;
// The most entries a command's record may have.
inline constexpr std::size_t kScriptOptionCount = 16;

}  // namespace platform::system

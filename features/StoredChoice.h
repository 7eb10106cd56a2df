#pragma once

#include <cstdint>

#include "platform/foundation/Setting.h"

namespace platform {
class Log;
namespace ui {
class PopUpButton;
}
}  // namespace platform

// A pop-up bound to its setting by tag shows no item for a stored value none
// of its items carries: the value is said in the log and forgotten, the key
// reads its registered default again, and where no item carries that either
// the first item shows.
void repairSelectedTag(platform::Log& log, platform::ui::PopUpButton* popUp, platform::Setting<std::int64_t>& setting);

#pragma once

#include <cstdint>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/foundation/Setting.h"

namespace platform {
class Log;
class UserDefaults;
class Value;
namespace ui {
class PopUpButton;
}  // namespace ui
}  // namespace platform

// What the log says of a stored value that cannot be applied.
inline constexpr std::string_view kStoredValueUnusable = "Failed to load defaults value for key %@";

// The stored position selects that item; -1 selects nothing. A position the
// pop-up does not have, a separator or a value that is no number cannot be
// applied.
bool selectStoredPosition(platform::ui::PopUpButton& popUp, const platform::Value& stored);

// A pop-up bound to the setting of its position, at load: a stored value it
// cannot show is said once, forgotten by the store (the setting reads its
// registered default again), and the first item is shown. A pop-up that
// always shows a choice takes its first item for a stored -1 (nothing selected).
enum class EmptyChoice { Kept, FirstItem };
void repairStoredPosition(const platform::Ref<platform::ui::PopUpButton>& popUp,
                          platform::Setting<std::int64_t>& setting, platform::UserDefaults& store,
                          platform::Log& log, EmptyChoice empty);

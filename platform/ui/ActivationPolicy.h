#pragma once

namespace platform::ui {

// Whether an application shows in the Dock: regular ones do, accessory ones
// (menu-bar utilities, helpers) do not, prohibited ones never show at all.
enum class ActivationPolicy { Regular = 0, Accessory = 1, Prohibited = 2 };

}  // namespace platform::ui

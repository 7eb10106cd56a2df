#pragma once

namespace platform::ui {

// How the interface is drawn: the light or the dark look. Views, windows,
// popovers and the application may override it; a view without an override
// takes the look of what contains it.
enum class Appearance { Light, Dark };

}  // namespace platform::ui

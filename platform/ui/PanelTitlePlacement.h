#pragma once

#include <string_view>

namespace platform::ui {

// Posted on the application's local centre (object: the application) by the
// panel that shows the status item whenever its way of showing the item's
// title changes. The user info is true where the panel draws the title into
// the item's square picture (in a few characters, as large as the square
// holds), false where it shows the title as text beside the picture.
inline constexpr std::string_view panelTitlePlacementNotification = "PanelTitlePlacementDidChange";

}  // namespace platform::ui

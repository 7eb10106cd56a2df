#pragma once

#include <gtk/gtk.h>

#include <span>
#include <string_view>

namespace platform::ui {
class ImageView;
class UserInput;
}  // namespace platform::ui

namespace platform::host::gtk {

// What an image well takes from a drag, most wanted first.
inline constexpr std::string_view kDroppedPNGType = "image/png";
inline constexpr std::string_view kDroppedURIListType = "text/uri-list";

// Takes what a person dropped on the well, as the drag delivered it: PNG
// bytes, or a URI list whose first local file holds a picture (PNG, or any
// format the desktop's image loaders read). The picture goes to the well by
// the person's input path, so the well's action runs as for any other drop.
// Answers whether the well took it; a refusal is one log line and changes
// nothing.
bool dropOnImageWell(ui::UserInput& input, ui::ImageView& well, std::string_view type,
                     std::span<const unsigned char> data);

// A click on the well: the person picks a picture file in the desktop's
// file chooser (files of the formats the image loaders read), which goes to
// the well as the same file dropped would. Answers whether the well took
// one; a cancelled chooser changes nothing.
bool chooseImageForWell(ui::UserInput& input, ui::ImageView& well);

// Makes the widget a drop target for the types above, or no target.
void acceptImageDrops(GtkWidget* widget, bool accept);

}  // namespace platform::host::gtk

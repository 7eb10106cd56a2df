#pragma once

// The icons a shown window carries for the window manager and the taskbar
// (_NET_WM_ICON), read as they read them.

#include <gtk/gtk.h>

#include <vector>

struct ShownIcon {
    int width = 0;
    int height = 0;
    double coverage = 0;  // the share of pixels drawn (alpha over half)
};

std::vector<ShownIcon> iconsOf(GtkWidget* window);

// Whether the icons hold Korvane's drawn picture at that size: the heart and
// pill fill a good part of their square, not all of it.
bool carriesDrawnPicture(const std::vector<ShownIcon>& icons, int pixels);

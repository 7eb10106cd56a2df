#pragma once

#include <gtk/gtk.h>

#include <cstdint>

#include "platform/ui/Event.h"

namespace platform::host::gtk {

// The modifier keys of a GDK key event as the interface's modifier flags.
inline uint64_t modifierFlagsOf(guint state) {
    uint64_t flags = 0;
    if ((state & GDK_SHIFT_MASK) != 0) flags |= ui::ModifierFlag::Shift;
    if ((state & GDK_CONTROL_MASK) != 0) flags |= ui::ModifierFlag::Control;
    if ((state & GDK_MOD1_MASK) != 0) flags |= ui::ModifierFlag::Option;
    if ((state & (GDK_SUPER_MASK | GDK_META_MASK)) != 0) flags |= ui::ModifierFlag::Command;
    return flags;
}

}  // namespace platform::host::gtk

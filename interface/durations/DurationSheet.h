#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace platform {
struct Platform;
class UserDefaults;
}  // namespace platform
class InterfaceBuilder;

// The custom-duration sheet of the preferences window: the stored custom
// duration of the default-duration pop-up or of the start-session hotkey,
// whichever opened it; at least one minute. The layout places its controls
// (interface/layout/WindowLayouts.cpp).
class DurationSheet {
public:
    DurationSheet(platform::Platform& platform, const InterfaceBuilder& builder);
    DurationSheet(const DurationSheet&) = delete;
    DurationSheet& operator=(const DurationSheet&) = delete;

    platform::Ref<platform::ui::Window> sheet;
    platform::Ref<platform::ui::TextField> hours;
    platform::Ref<platform::ui::TextField> minutes;
    platform::Ref<platform::ui::Button> okButton;  // saves
    // Whether the sheet shown edits the hotkey's custom duration (else the
    // default duration's): set by the control that opened it.
    bool forHotkey = false;

    // The fields show the stored duration of the hotkey's or the default's.
    void fill(platform::UserDefaults& defaults, bool hotkey);
    // Stores the fields' duration under the keys of whichever opened the
    // sheet; less than a minute becomes one minute, and the person is told.
    void store(platform::UserDefaults& defaults);

private:
    platform::Platform& platform_;
};

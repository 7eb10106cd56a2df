#pragma once

#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace platform {
struct Platform;
class UserDefaults;
}  // namespace platform
class InterfaceBuilder;

// The user's own status pictures: a sheet of the preferences window with two
// image wells (no session, running session), kept in the store as PNG bytes.
// The layout places its controls (interface/layout/WindowLayouts.cpp).
class CustomImageSheet {
public:
    CustomImageSheet(platform::Platform& platform, const InterfaceBuilder& builder);
    CustomImageSheet(const CustomImageSheet&) = delete;
    CustomImageSheet& operator=(const CustomImageSheet&) = delete;

    platform::Ref<platform::ui::Window> sheet;
    platform::Ref<platform::ui::ImageView> inactiveWell;
    platform::Ref<platform::ui::ImageView> activeWell;
    platform::Ref<platform::ui::Button> cancelButton;
    platform::Ref<platform::ui::Button> saveButton;

    // A stored picture (PNG bytes); nothing when it does not decode or is too large.
    platform::Ref<platform::graphics::Image> imageFromStoredData(const platform::Value::Data& storedImage) const;
    // The wells show the stored pictures again; false when one is not stored.
    bool showStored(platform::UserDefaults& defaults) const;
    // The wells' pictures go to the store; false when the store lacks one after.
    bool storeWells(platform::UserDefaults& defaults) const;

private:
    platform::Platform& platform_;
};

// The user's own status pictures, kept in the preferences as PNG bytes. PNG
// rather than a richer picture format because it is lossless and our graphics
// layer reads it; data from the preferences file is untrusted, so its size is
// bounded.

#include "interface/CustomImageSheet.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/PreferenceKeys.h"
#include "interface/InterfaceBuilder.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/PngImage.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::Ref;
using platform::graphics::Image;

namespace {

// Pictures are kept one point per pixel.
constexpr double kStoredImageScale = 1.0;
// The largest a custom picture is ever drawn: the sheet's 90-point wells on a
// screen of two pixels per point (the status item draws it 16 points high).
// A stored picture is kept in memory at most this large; the stored PNG stays
// as it is.
constexpr int kLargestCustomImagePixels = 180;

// The well's picture under its key; an empty well, or one that cannot be
// encoded, leaves no value there. False when the picture could not be encoded.
bool storeWellImage(platform::UserDefaults& defaults, std::string_view key, const ui::ImageView& well) {
    const auto image = well.image();
    const auto png = image ? image->encodePNG(kStoredImageScale) : std::vector<unsigned char>{};
    if (png.empty()) {
        defaults.removeObject(key);
        return !image;
    }
    defaults.setObject(key, platform::Value::data(platform::Value::Data(png.begin(), png.end())));
    return true;
}

}  // namespace

CustomImageSheet::CustomImageSheet(platform::Platform& platform, const InterfaceBuilder& b)
    : sheet(std::make_shared<ui::Window>(*platform.application, platform::graphics::Rect{0, 0, 320, 170},
                                         ui::WindowStyle::Titled)),
      inactiveWell(std::make_shared<ui::ImageView>()),
      activeWell(std::make_shared<ui::ImageView>()),
      cancelButton(ui::Button::push(b.text("gen_use_cancel"))),
      saveButton(ui::Button::push(b.text("gen_use_save"))),
      platform_(platform) {
    const auto& content = sheet->contentView();
    for (const auto& well : {inactiveWell, activeWell}) {
        well->setEditable(true);
        well->setImageScaling(ui::ImageScaling::ProportionallyDown);
        content->addSubview(well);
    }
    cancelButton->setKeyEquivalent("\x1b");
    content->addSubview(cancelButton);
    content->addSubview(saveButton);
}

Ref<Image> CustomImageSheet::imageFromStoredData(const platform::Value::Data& storedImage) const {
    std::string problem;
    auto image = platform::graphics::imageFromPNG(storedImage, {}, &problem);
    if (!image) {
        // Drawing the icon then falls back to the first style and says so.
        platform_.log->write("Stored custom status image not used: " + problem);
    }
    return platform::graphics::imageFittedWithin(image, kLargestCustomImagePixels);
}

bool CustomImageSheet::showStored(platform::UserDefaults& defaults) const {
    const auto active = defaults.dataForKey(PrefKey::CustomActiveImage);
    const auto inactive = defaults.dataForKey(PrefKey::CustomInactiveImage);
    activeWell->setImage(active ? imageFromStoredData(*active) : nullptr);
    inactiveWell->setImage(inactive ? imageFromStoredData(*inactive) : nullptr);
    return active && inactive;
}

bool CustomImageSheet::storeWells(platform::UserDefaults& defaults) const {
    if (storeWellImage(defaults, PrefKey::CustomActiveImage, *activeWell)) {
        storeWellImage(defaults, PrefKey::CustomInactiveImage, *inactiveWell);
    }
    return defaults.dataForKey(PrefKey::CustomActiveImage) && defaults.dataForKey(PrefKey::CustomInactiveImage);
}

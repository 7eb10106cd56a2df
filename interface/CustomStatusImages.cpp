// The user's own status pictures: a sheet with two image wells (no session,
// running session), kept in the preferences as PNG bytes. PNG rather than a
// richer picture format because it is lossless and our graphics layer reads
// it; data from the preferences file is untrusted, so its size is bounded.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/PreferenceKeys.h"
#include "interface/InterfaceBuilder.h"
#include "interface/alerts/KorvAlert.h"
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

Ref<Image> wellImage(const Ref<ui::ImageView>& well) { return well ? well->image() : nullptr; }

// The well's picture under its key; an empty well, or one that cannot be
// encoded, leaves no value there. False when the picture could not be encoded.
bool storeWellImage(platform::UserDefaults& defaults, std::string_view key, const Ref<ui::ImageView>& well) {
    const auto image = wellImage(well);
    const auto png = image ? image->encodePNG(kStoredImageScale) : std::vector<unsigned char>{};
    if (png.empty()) {
        defaults.removeObject(key);
        return !image;
    }
    defaults.setObject(key, platform::Value::data(platform::Value::Data(png.begin(), png.end())));
    return true;
}

}  // namespace

void buildCustomImageSheet(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    app.pAppr_CustIconWindow = std::make_shared<ui::Window>(*app.platform().application,
                                                            platform::graphics::Rect{0, 0, 320, 170},
                                                            ui::WindowStyle::Titled);
    const auto& content = app.pAppr_CustIconWindow->contentView();
    app.pAppr_CustImageInactive = std::make_shared<ui::ImageView>();
    app.pAppr_CustImageInactive->setFrame({40, 60, 90, 90});
    app.pAppr_CustImageActive = std::make_shared<ui::ImageView>();
    app.pAppr_CustImageActive->setFrame({190, 60, 90, 90});
    for (const auto& well : {app.pAppr_CustImageInactive, app.pAppr_CustImageActive}) {
        well->setEditable(true);
        well->setImageScaling(ui::ImageScaling::ProportionallyDown);
        content->addSubview(well);
    }
    app.pAppr_CustImageCancel = b.pushButton("gen_use_cancel");
    app.pAppr_CustImageCancel->setFrame({120, 12, 90, 28});
    app.pAppr_CustImageSave = b.pushButton("gen_use_save");
    app.pAppr_CustImageSave->setFrame({220, 12, 90, 28});
    for (const auto& button : {app.pAppr_CustImageCancel, app.pAppr_CustImageSave}) {
        button->setAction([&app](platform::Object* sender) { app.saveCustomStatusIcons(sender); },
                          "saveCustomStatusIcons:");
        content->addSubview(button);
    }
}

void AppDelegate::beginCustomImageSheet() {
    if (prefsWindow && pAppr_CustIconWindow) {
        prefsWindow->beginSheet(pAppr_CustIconWindow, [](int64_t) {});
    }
}

Ref<Image> AppDelegate::imageFromStoredData(const platform::Value::Data& storedImage) {
    std::string problem;
    auto image = platform::graphics::imageFromPNG(storedImage, {}, &problem);
    if (!image) {
        // Drawing the icon then falls back to the first style and says so.
        platform_.log->write("Stored custom status image not used: " + problem);
    }
    return platform::graphics::imageFittedWithin(image, kLargestCustomImagePixels);
}

void AppDelegate::saveCustomStatusIcons(platform::Object* sender) {
    DebugScope scope(*this, "saveCustomStatusIcons");
    endAnySheet(pAppr_CustImageCancel.get());
    if (defaults && isSender(sender, pAppr_CustImageCancel)) {
        const auto active = defaults->dataForKey(PrefKey::CustomActiveImage);
        const auto inactive = defaults->dataForKey(PrefKey::CustomInactiveImage);
        if (pAppr_CustImageActive) {
            pAppr_CustImageActive->setImage(active ? imageFromStoredData(*active) : nullptr);
        }
        if (pAppr_CustImageInactive) {
            pAppr_CustImageInactive->setImage(inactive ? imageFromStoredData(*inactive) : nullptr);
        }
        if (!active || !inactive) {
            if (pAppr_IconStyle) {
                pAppr_IconStyle->selectItemAtIndex(0);
            }
            KorvAlert::displayAlert(platform_, localizedText("cust_img_not_found_title"),
                                    localizedText("cust_img_not_found_body"));
        }
    } else if (defaults) {
        if (storeWellImage(*defaults, PrefKey::CustomActiveImage, pAppr_CustImageActive)) {
            storeWellImage(*defaults, PrefKey::CustomInactiveImage, pAppr_CustImageInactive);
        }
        if (!defaults->dataForKey(PrefKey::CustomActiveImage) || !defaults->dataForKey(PrefKey::CustomInactiveImage)) {
            KorvAlert::displayAlert(platform_, localizedText("cust_img_save_err_title"),
                                    localizedText("cust_img_save_err_body"));
            if (pAppr_IconStyle) {
                pAppr_IconStyle->selectItemAtIndex(0);
            }
        }
    }
    updateStatusIcon(this);
    updateStatusIconPickerOn();
}

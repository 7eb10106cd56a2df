#pragma once

#include <memory>
#include <string>

#include "platform/foundation/DataFolders.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

namespace platform {
class Log;
}

namespace platform::host {

// The icons of installed applications, looked up by GTK's icon theme (its
// themes' inheritance, sizes and scalable icons) in the folders of the
// environment (~/.icons and each data folder's "icons" and "pixmaps").
// Once GTK has opened its screen the theme follows that screen's settings;
// before that or without a display (headless) the theme the user's GTK
// settings file names is used, which is said once in the log. Each picture
// is looked up once.
class ApplicationIcons {
public:
    ApplicationIcons(const files::EnvironmentLookup& env, Log* log);

    // The picture of the icon an entry names (GIO's text of it: a theme's icon
    // name or a file), 32 points square, looked up and read when first drawn:
    // the installed applications are many and only a few of them are ever
    // shown. An icon the theme does not have draws the fallback.
    Ref<graphics::Image> image(std::string icon, Ref<graphics::Image> fallback) const;

private:
    struct Lookup;
    std::shared_ptr<Lookup> lookup_;
};

}  // namespace platform::host

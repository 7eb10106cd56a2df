// The status item's picture: the selected icon style's picture for the
// session's state, dimmed while idle when asked, and the time title.

#include "core/ControlReads.h"
#include "core/KorvSession.h"
#include "interface/debug/DebugScope.h"
#include "interface/effects/KorvVisuals.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuSession.h"
#include "interface/status/StatusMenuWindows.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"

namespace {
constexpr int64_t kCustomIconStyleTag = 99;
constexpr double kCustomIconHeight = 16.0;
// What the title text of a broken count looks like; it never reaches the menu bar.
constexpr const char* kBrokenCountTitle = " 00: -1";
}  // namespace

bool StatusMenu::customIconStyleSelected() const {
    const auto selected = pAppr_IconStyle ? pAppr_IconStyle->itemAtIndex(iconStyle.get()) : nullptr;
    return selected && selected->tag() == kCustomIconStyleTag;
}

void StatusMenu::iconStyleChosen(platform::Object* sender) {
    iconStyleChosenInPopUp_ = false;
    if (customIconStyleSelected()) {
        updateStatusIcon(sender);
    }
    windows_.savePreferences(sender);
}

void StatusMenu::updateStatusIcon(platform::Object* sender) {
    DebugScope scope(console_, "updateStatusIcon", DebugExit::EndPrefix);
    const auto selected = pAppr_IconStyle ? pAppr_IconStyle->itemAtIndex(iconStyle.get()) : nullptr;
    const bool customStyle = customIconStyleSelected();

    if (customStyle && isSender(sender, pAppr_IconStyle)) {
        // Choosing the custom style asks for the pictures first; the icon
        // stays as it is until the sheet is closed.
        windows_.askForCustomPictures();
        setStatusBarItemLength(nullptr);
        return;
    }
    if (windows_.preferencesShown()) {
        windows_.reactToPrefsChange();
    }

    const KorvSession* session = session_.record();
    const bool active = session && session->isActive();
    const bool trigger = session && session->isTrigger();

    platform::Ref<platform::graphics::Image> inactiveImage;
    platform::Ref<platform::graphics::Image> activeImage;
    if (customStyle) {
        inactiveImage =
            KorvVisuals::scaleImageWithHeight(windows_.customPicture(false), kCustomIconHeight, platform_.log.get());
        activeImage =
            KorvVisuals::scaleImageWithHeight(windows_.customPicture(true), kCustomIconHeight, platform_.log.get());
        if (!inactiveImage || !activeImage) {
            platform_.log->write("Custom status icon image data is missing or corrupted, using default icon");
            // Drawn here, not by the setting's observer.
            redrawingIcon_ = true;
            iconStyle.set(0);
            redrawingIcon_ = false;
            // Redrawing with the custom item still selected (the pop-up's first
            // item may be that item) would come back here for ever: then the
            // icon table's first style is drawn instead.
            const auto first = pAppr_IconStyle->itemAtIndex(0);
            if (first && first->tag() != kCustomIconStyleTag) {
                updateStatusIcon(nullptr);
                return;
            }
            inactiveImage = statusIconsDict.empty() ? nullptr : statusIconsDict.front().inactiveImage;
            activeImage = statusIconsDict.empty() ? nullptr : statusIconsDict.front().activeImage;
        }
    } else {
        for (const auto& row : statusIconsDict) {
            if (selected && row.item == selected) {
                inactiveImage = row.inactiveImage;
                activeImage = row.activeImage;
                break;
            }
        }
    }

    if (statusItem && statusItem->button()) {
        const auto& button = statusItem->button();
        const auto& image = active ? activeImage : inactiveImage;
        if (image) {
            image->setTemplate(true);
        }
        button->setImage(image);
        button->setAlternateImage(image);
        button->setAppearsDisabled(!active && !trigger && lowerIconOpacity.get());
    }

    session_.planSessionTick(false);
    if (showTime.get()) {
        const std::string title =
            active ? session->returnDurationString(session->timeRemaining(), showSeconds.get() ? 1 : 0,
                                                   session->isAppBased(), trigger, session->isClockBased(),
                                                   session->isDownload(), titleFormat.get())
                   : std::string();
        if (title != kBrokenCountTitle) {
            applyStatusItemAttributedTitle(title);
        }
    } else {
        updateStatusItemTitle("");
    }
    setStatusBarItemLength(nullptr);
}

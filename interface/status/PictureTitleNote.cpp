#include <memory>
#include <string>

#include "interface/InterfaceBuilder.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuWindows.h"
#include "platform/Platform.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/PanelTitlePlacement.h"
#include "platform/ui/StatusBar.h"

namespace ui = platform::ui;

void StatusMenu::makePictureTitleNote(InterfaceBuilder& builder) {
    auto note = builder.label(builder.text("pref_appr_picture_title_note"));
    note->identifier = "pictureTitleNote";
    note->setHidden(true);
    pAppr_PictureTitleNote = note;
    // The note speaks of the panel that shows the icon: without one it goes,
    // and comes back with the panel's word on where it draws the time.
    auto inPicture = std::make_shared<bool>(false);
    const auto follow = [this, inPicture] {
        const bool wanted = *inPicture && platform_.application->statusBar().isShown();
        if (pAppr_PictureTitleNote->isHidden() == wanted) {
            pAppr_PictureTitleNote->setHidden(!wanted);
            // The note's row comes or goes with it.
            windows_.layOutInterfaceAgain();
        }
        // The text size has no use where the panel fits the time to the icon.
        enableTitleOptions();
    };
    // Removed when this object goes.
    platform::NotificationCenter& center = *platform_.localCenter;
    pictureTitleObservations_.push_back(center.addObserver(std::string(ui::panelTitlePlacementNotification), nullptr,
                                                           [inPicture, follow](const platform::Notification& notice) {
                                                               *inPicture = notice.userInfo.boolOr(false);
                                                               follow();
                                                           }));
    pictureTitleObservations_.push_back(center.addObserver(std::string(ui::StatusBar::shownDidChangeNotification),
                                                           nullptr,
                                                           [follow](const platform::Notification&) { follow(); }));
}

bool StatusMenu::panelDrawsTitleInPicture() const { return pAppr_PictureTitleNote && !pAppr_PictureTitleNote->isHidden(); }

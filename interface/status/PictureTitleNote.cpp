#include "interface/status/PictureTitleNote.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "interface/InterfaceBuilder.h"
#include "interface/layout/InterfaceLayout.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/PanelTitlePlacement.h"
#include "platform/ui/StatusBar.h"

namespace ui = platform::ui;

namespace {

constexpr const char* kIdentifier = "pictureTitleNote";

}  // namespace

platform::Ref<ui::View> makePictureTitleNote(InterfaceBuilder& builder) {
    AppDelegate& app = builder.app();
    auto note = builder.label(builder.text("pref_appr_picture_title_note"));
    note->identifier = kIdentifier;
    note->setHidden(true);
    // The note speaks of the panel that shows the icon: without one it goes,
    // and comes back with the panel's word on where it draws the time.
    auto inPicture = std::make_shared<bool>(false);
    const auto follow = [note = std::weak_ptr(note), controller = app.weak_from_this(), inPicture] {
        const auto shown = note.lock();
        const auto app = controller.lock();
        if (!shown || !app) return;
        auto& owner = static_cast<AppDelegate&>(*app);
        const bool wanted = *inPicture && owner.platform().application->statusBar().isShown();
        if (shown->isHidden() == wanted) {
            shown->setHidden(!wanted);
            // The note's row comes or goes with it.
            layOutInterfaceAgain(owner);
        }
        // The text size has no use where the panel fits the time to the icon.
        owner.status().enableTitleOptions();
    };
    // Only weak references: the notices may come after the interface is gone.
    platform::NotificationCenter& center = *app.platform().localCenter;
    center.addObserver(std::string(ui::panelTitlePlacementNotification), nullptr,
                       [inPicture, follow](const platform::Notification& notice) {
                           *inPicture = notice.userInfo.boolOr(false);
                           follow();
                       });
    center.addObserver(std::string(ui::StatusBar::shownDidChangeNotification), nullptr,
                       [follow](const platform::Notification&) { follow(); });
    return note;
}

platform::Ref<ui::View> pictureTitleNote(AppDelegate& app) {
    const auto& pane = app.prefs().prefsAppearView;
    if (!pane) return nullptr;
    const auto& views = pane->subviews();
    const auto found = std::find_if(views.begin(), views.end(),
                                    [](const platform::Ref<ui::View>& view) { return view->identifier == kIdentifier; });
    return found == views.end() ? nullptr : *found;
}

bool panelDrawsTitleInPicture(AppDelegate& app) {
    const auto note = pictureTitleNote(app);
    return note && !note->isHidden();
}

#include "interface/status/PictureTitleNote.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "interface/InterfaceBuilder.h"
#include "interface/layout/InterfaceLayout.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/PanelTitlePlacement.h"

namespace ui = platform::ui;

namespace {

constexpr const char* kIdentifier = "pictureTitleNote";

}  // namespace

platform::Ref<ui::View> makePictureTitleNote(InterfaceBuilder& builder) {
    AppDelegate& app = builder.app();
    auto note = builder.label(builder.text("pref_appr_picture_title_note"));
    note->identifier = kIdentifier;
    note->setHidden(true);
    StatusMenu& status = app.status();
    // Only weak references: the notice may come after the interface is gone.
    app.platform().localCenter->addObserver(
        std::string(ui::panelTitlePlacementNotification), nullptr,
        [note = std::weak_ptr(note), size = std::weak_ptr(status.pAppr_statusTitleFontSz),
         time = std::weak_ptr(status.pAppr_ShowTimeBar),
         controller = app.weak_from_this()](const platform::Notification& notice) {
            const bool inPicture = notice.userInfo.boolOr(false);
            const auto shown = note.lock();
            if (shown && shown->isHidden() == inPicture) {
                shown->setHidden(!inPicture);
                // The note's row comes or goes with it.
                if (const auto app = controller.lock()) layOutInterfaceAgain(static_cast<AppDelegate&>(*app));
            }
            const auto popUp = size.lock();
            const auto box = time.lock();
            if (popUp && box) popUp->setEnabled(box->state() == ui::ControlState::On && !inPicture);
        });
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

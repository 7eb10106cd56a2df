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
    // Only weak references: the notice may come after the interface is gone.
    app.platform().localCenter->addObserver(
        std::string(ui::panelTitlePlacementNotification), nullptr,
        [note = std::weak_ptr(note), controller = app.weak_from_this()](const platform::Notification& notice) {
            const bool inPicture = notice.userInfo.boolOr(false);
            const auto shown = note.lock();
            const auto app = controller.lock();
            if (!shown || !app) return;
            auto& owner = static_cast<AppDelegate&>(*app);
            if (shown->isHidden() == inPicture) {
                shown->setHidden(!inPicture);
                // The note's row comes or goes with it.
                layOutInterfaceAgain(owner);
            }
            // The text size has no use where the panel fits the time to the icon.
            owner.status().enableTitleOptions();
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

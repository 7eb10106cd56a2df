#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/View.h"

class AppDelegate;
class InterfaceBuilder;

// The Appearance pane's note under the text size, shown where the panel draws
// the time into the icon: the letters fill the square there, so the text size
// does not apply and its pop-up is off. Made hidden; the panel's notice of
// how it shows the title shows or hides it and sets the pop-up again.
platform::Ref<platform::ui::View> makePictureTitleNote(InterfaceBuilder& builder);
// The note once made; nullptr before.
platform::Ref<platform::ui::View> pictureTitleNote(AppDelegate& app);
// Whether the panel draws the time into the icon: the note is shown.
bool panelDrawsTitleInPicture(AppDelegate& app);

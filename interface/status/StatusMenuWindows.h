#pragma once

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

// What the status item and its menu open and look at beyond themselves: the
// program's windows and sheets, the preferences window's controls, and
// quitting. The controller, which owns the windows, answers.
class StatusMenuWindows {
public:
    virtual ~StatusMenuWindows() = default;

    // The window or popover of the sender's ShowWindowTag.
    virtual void showWindow(platform::Object* sender) = 0;
    // Asks for a file whose download a session follows.
    virtual void chooseDownload(platform::Object* sender) = 0;
    virtual void quit(platform::Object* sender) = 0;

    // The About, preferences or welcome window, or a session popover, is on screen.
    virtual bool aWindowIsShown() const = 0;
    virtual bool preferencesShown() const = 0;

    // Any sheet ends and the custom icon style's sheet asks for its pictures.
    virtual void askForCustomPictures() = 0;
    // The custom style's picture of a running (or idle) session; none while
    // its well holds none.
    virtual platform::Ref<platform::graphics::Image> customPicture(bool running) const = 0;

    // The windows laid out again, after a row came or went.
    virtual void layOutInterfaceAgain() = 0;
    // The preferences' dependent controls follow the others.
    virtual void reactToPrefsChange() = 0;
    // The preferences window's controls go back to the store.
    virtual void savePreferences(platform::Object* sender) = 0;
};

#pragma once

// A launched controller whose interface is shown on the virtual display, laid
// out with the machine's fonts as the program is, and the check a person's
// eye makes of a window, sheet or popover on screen: no two controls on top
// of each other, each inside its window and the window inside a 1280x800
// screen, every text shown whole, every input control named.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/host/gtk/GtkPresenters.h"
#include "platform/ui/View.h"
#include "tests/app/AppFixture.h"
#include "tests/gtk/GtkDesktop.h"

class LayoutOnScreen : public AppFixture {
protected:
    bool launchesInSetUp() const override { return false; }
    void SetUp() override;
    void TearDown() override;
    // What the store and the machine hold before the launch.
    virtual void beforeLaunch() {}

    platform::host::gtk::GtkPresenters& presenters() const { return *presenters_; }
    bool pumpUntil(const std::function<bool()>& done, double seconds = 5.0) const;
    void settle() const;
    // The widget once it is on screen; nullptr when it does not come.
    GtkWidget* shownWidget(const platform::ui::View& view) const;
    // A person's click on the control (at dx from its left edge when given).
    bool clickOn(const platform::ui::View& view, int dx = -1) const;
    GtkWindow* shownWindow(const platform::ui::Window& window) const;

    // The check of what shows of the content view inside the root (a window
    // or a popover's widget), then its picture under the name.
    void checkLayout(const std::string& name, GtkWidget* root, const platform::ui::View& content) const;

private:
    std::unique_ptr<platform::host::gtk::GtkPresenters> presenters_;
};

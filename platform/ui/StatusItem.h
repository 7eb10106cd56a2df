#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StatusBarButton.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class StatusBar;

// An item of the menu bar: a button (image, title) and optionally a menu.
// Its length is variable (it follows the button's contents), square, or a
// fixed number of points.
class StatusItem : public Object, public ChangeCount {
public:
    static constexpr double VariableLength = -1.0;
    static constexpr double SquareLength = -2.0;

    StatusItem(StatusBar& bar, Application& application, double length);
    ~StatusItem() override;

    StatusBar* statusBar() const { return bar_; }
    const Ref<StatusBarButton>& button() const { return button_; }

    double length() const { return length_; }
    // A fixed length also sizes the item's window and button.
    void setLength(double length);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { assignAndAnnounce(visible_, visible); }

    // A menu attached to the item opens on a click of its button.
    const Ref<Menu>& menu() const { return menu_; }
    void setMenu(Ref<Menu> menu) { assignAndAnnounce(menu_, std::move(menu)); }
    // Opens the menu below the item for the user.
    bool popUpStatusItemMenu(const Ref<Menu>& menu);
    // Whether a plain click on the button opens the application's menu: a
    // desktop panel that opens an item's menu itself then does so on that click.
    bool opensMenuOnClick() const { return opensMenuOnClick_; }
    void setOpensMenuOnClick(bool opens) { assignAndAnnounce(opensMenuOnClick_, opens); }

    // The menu bar's window holding the button.
    const Ref<Window>& window() const { return window_; }

private:
    friend class StatusBar;
    friend class StatusBarButton;

    StatusBar* bar_;
    Application& app_;
    double length_;
    bool visible_ = true;
    bool opensMenuOnClick_ = false;
    Ref<StatusBarButton> button_;
    Ref<Menu> menu_;
    Ref<Window> window_;
};

}  // namespace platform::ui

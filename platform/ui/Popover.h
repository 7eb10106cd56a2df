#pragma once

#include <optional>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class Application;

// When a popover closes by itself: never (the application closes it),
// on a click outside it or when the application stops being frontmost
// (transient), or on a click outside it only (semitransient).
enum class PopoverBehavior { ApplicationDefined = 0, Transient = 1, Semitransient = 2 };

enum class RectEdge { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

// A panel shown next to a view, with the content of its view controller.
// Showing posts will-show, then did-show; closing posts did-close, each on the
// local centre with the popover as object.
class Popover : public Object {
public:
    static constexpr std::string_view willShowNotification = "PopoverWillShow";
    static constexpr std::string_view didShowNotification = "PopoverDidShow";
    static constexpr std::string_view didCloseNotification = "PopoverDidClose";

    explicit Popover(Application& application);
    ~Popover() override;

    PopoverBehavior behavior() const { return behavior_; }
    void setBehavior(PopoverBehavior behavior) { behavior_ = behavior; }
    bool animates() const { return animates_; }
    void setAnimates(bool animates) { animates_ = animates; }
    const Ref<ViewController>& contentViewController() const { return controller_; }
    void setContentViewController(Ref<ViewController> controller) { controller_ = std::move(controller); }
    graphics::Size contentSize() const { return contentSize_; }
    void setContentSize(graphics::Size size) { contentSize_ = size; }
    const std::optional<Appearance>& appearance() const { return window_->appearance(); }
    void setAppearance(std::optional<Appearance> appearance) { window_->setAppearance(appearance); }

    bool isShown() const { return shown_; }
    // Shows the popover next to the rectangle of the view, on the preferred
    // edge. Showing one already shown only moves it (no notifications).
    void show(graphics::Rect relativeTo, const Ref<View>& ofView, RectEdge preferredEdge);
    // Closes it when shown.
    void close();
    void performClose() { close(); }

    // Where it was last shown.
    struct Positioning {
        graphics::Rect rect;
        const View* view = nullptr;
        RectEdge edge = RectEdge::MinY;
    };
    const std::optional<Positioning>& positioning() const { return positioning_; }

    // The popover's own window; it shows the content view while the popover is shown.
    const Ref<Window>& window() const { return window_; }

private:
    Application& app_;
    std::weak_ptr<int> appLifetime_;
    PopoverBehavior behavior_ = PopoverBehavior::ApplicationDefined;
    bool animates_ = true;
    Ref<ViewController> controller_;
    graphics::Size contentSize_;
    bool shown_ = false;
    std::optional<Positioning> positioning_;
    Ref<Window> window_;
};

}  // namespace platform::ui

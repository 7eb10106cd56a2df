#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Changes.h"
#include "platform/ui/Event.h"
#include "platform/ui/Layer.h"

namespace platform::ui {

class Window;

// Bits of View::autoresizingMask: which margins and sizes follow the superview.
namespace AutoresizingMask {
inline constexpr uint32_t MinXMargin = 1;
inline constexpr uint32_t WidthSizable = 2;
inline constexpr uint32_t MaxXMargin = 4;
inline constexpr uint32_t MinYMargin = 8;
inline constexpr uint32_t HeightSizable = 16;
inline constexpr uint32_t MaxYMargin = 32;
}  // namespace AutoresizingMask

// A rectangle of the interface in its superview's coordinates, with subviews.
// A view belongs to a window through the root of its tree, the window's
// content view. Views are held by Ref; a superview holds its subviews.
class View : public Object, public ChangeCount {
public:
    View() = default;
    explicit View(graphics::Rect frame) : frame_(frame) {}
    ~View() override;

    // --- Geometry -----------------------------------------------------------
    graphics::Rect frame() const { return frame_; }
    virtual void setFrame(graphics::Rect frame) { assignAndAnnounce(frame_, frame); }
    void setFrameOrigin(graphics::Point origin) { setFrame({origin, frame_.size()}); }
    void setFrameSize(graphics::Size size) { setFrame({frame_.origin(), size}); }
    // The view's own coordinates: its size at the origin.
    graphics::Rect bounds() const { return {0, 0, frame_.width, frame_.height}; }
    uint32_t autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(uint32_t mask) { autoresizingMask_ = mask; }
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizing_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates) { translatesAutoresizing_ = translates; }

    // --- Visibility ---------------------------------------------------------
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { assignAndAnnounce(hidden_, hidden); }
    // Hidden itself, or inside a hidden view.
    bool isHiddenOrHasHiddenAncestor() const;
    double alphaValue() const { return alpha_; }
    void setAlphaValue(double alpha) { assignAndAnnounce(alpha_, alpha); }
    bool needsDisplay() const { return needsDisplay_; }
    void setNeedsDisplay(bool needs) { needsDisplay_ = needs; }

    // --- Hierarchy ----------------------------------------------------------
    View* superview() const { return superview_; }
    const std::vector<Ref<View>>& subviews() const { return subviews_; }
    // Moves the view here from any previous superview; adding a view to
    // itself or to one of its own subviews is refused (false).
    bool addSubview(Ref<View> view);
    void removeFromSuperview();
    // The replacement takes the old view's place; false when the old view is
    // not a subview of this one.
    bool replaceSubview(const View* oldView, Ref<View> replacement);
    bool isDescendantOf(const View* ancestor) const;
    // The window whose content view is the root of this view's tree.
    Window* window() const;
    std::string identifier;
    // What assistive technology calls a control whose own text does not name
    // it (a pop-up, a field, a slider): the caption shown beside it.
    std::string accessibilityLabel;

    // --- Appearance -----------------------------------------------------------
    const std::optional<Appearance>& appearance() const { return appearance_; }
    void setAppearance(std::optional<Appearance> appearance) { appearance_ = appearance; }
    // Its own appearance, else its superview's, else its window's, else light.
    Appearance effectiveAppearance() const;

    // --- Layer and animations -------------------------------------------------
    bool wantsLayer() const { return layer_ != nullptr; }
    // A layer-backed view gets a layer; switching it off drops the layer.
    void setWantsLayer(bool wants);
    Layer* layer() const { return layer_.get(); }
    // Animations the view plays when a property changes through its animator
    // (e.g. a transition for "subviews").
    void setAnimationForKey(const std::string& key, std::optional<Animation> animation);
    const Animation* animationForKey(const std::string& key) const;

    // --- Input ------------------------------------------------------------------
    // Whether a press on the view may drag its window.
    virtual bool mouseDownCanMoveWindow() const { return false; }
    virtual void mouseDown(const Event& event);

private:
    friend class Window;

    graphics::Rect frame_;
    uint32_t autoresizingMask_ = 0;
    bool translatesAutoresizing_ = true;
    bool hidden_ = false;
    double alpha_ = 1.0;
    bool needsDisplay_ = false;
    View* superview_ = nullptr;
    std::vector<Ref<View>> subviews_;
    Window* hostWindow_ = nullptr;  // set on a window's content view only
    std::optional<Appearance> appearance_;
    std::unique_ptr<Layer> layer_;
    std::map<std::string, Animation> animations_;
};

}  // namespace platform::ui

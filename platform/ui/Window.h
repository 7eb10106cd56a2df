#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Event.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowDelegate.h"

namespace platform::ui {

class Application;

namespace WindowLevel {
inline constexpr int Normal = 0;
inline constexpr int Floating = 3;
inline constexpr int ModalPanel = 8;
inline constexpr int Status = 25;
}  // namespace WindowLevel

namespace WindowStyle {
inline constexpr uint32_t Borderless = 0;
inline constexpr uint32_t Titled = 1u << 0;
inline constexpr uint32_t Closable = 1u << 1;
inline constexpr uint32_t Miniaturizable = 1u << 2;
inline constexpr uint32_t Resizable = 1u << 3;
inline constexpr uint32_t Standard = Titled | Closable | Miniaturizable | Resizable;
}  // namespace WindowStyle

// A window of the application. Headless windows have no title bar: the
// content view fills the frame. Windows are made with make_shared and belong
// to one Application, which keeps the visible ones alive.
//
// Key window changes, closing and sheets are posted on the local centre with
// the window as object (a sheet's notifications carry the window it is
// attached to), and told to the delegate.
class Window : public Object, public ChangeCount {
public:
    static constexpr std::string_view didBecomeKeyNotification = "WindowDidBecomeKey";
    static constexpr std::string_view didResignKeyNotification = "WindowDidResignKey";
    static constexpr std::string_view willCloseNotification = "WindowWillClose";
    static constexpr std::string_view willBeginSheetNotification = "WindowWillBeginSheet";
    static constexpr std::string_view didEndSheetNotification = "WindowDidEndSheet";

    Window(Application& application, graphics::Rect frame, uint32_t styleMask = WindowStyle::Standard);
    ~Window() override;

    Application& application() const { return app_; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { assignAndAnnounce(title_, std::move(title)); }
    std::string identifier;

    // --- Frame ---------------------------------------------------------------------
    graphics::Rect frame() const { return frame_; }
    // The content view follows the size. An animated change is applied at once
    // and recorded with the duration animationResizeTime gives.
    void setFrame(graphics::Rect frame, bool animate = false);
    void setFrameOrigin(graphics::Point origin) { setFrame({origin, frame_.size()}); }
    virtual double animationResizeTime(const graphics::Rect& newFrame) const;
    struct FrameChange {
        graphics::Rect frame;
        bool animated = false;
        double duration = 0.0;
    };
    const std::optional<FrameChange>& lastFrameChange() const { return lastFrameChange_; }
    // Centres the window in the main screen's visible frame.
    void center();

    // --- Content ---------------------------------------------------------------------
    const Ref<View>& contentView() const { return contentView_; }
    // The view leaves any superview and is sized to the window.
    void setContentView(Ref<View> view);

    // --- Ordering and key state ------------------------------------------------------
    bool isVisible() const { return visible_; }
    // Shows the window in front of the application's other windows, also
    // when it is shown already.
    void orderFront();
    // Hides the window and its child windows; a key window resigns.
    void orderOut();
    // Only a visible window that can become key does.
    void makeKeyWindow();
    void makeKeyAndOrderFront();
    bool isKeyWindow() const;
    // When the window was last ordered front: the later, the nearer the
    // front among the application's windows (0: never).
    uint64_t frontOrder() const { return frontOrder_; }
    // Borderless windows cannot by default.
    virtual bool canBecomeKeyWindow() const { return styleMask_ != WindowStyle::Borderless; }
    virtual bool canBecomeMainWindow() const { return styleMask_ != WindowStyle::Borderless; }
    // Tells the delegate and the centre, then hides the window.
    void close();
    // The user's close button: closes unless the delegate refuses; false then.
    bool performClose();

    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }
    uint32_t styleMask() const { return styleMask_; }
    void setStyleMask(uint32_t mask) { styleMask_ = mask; }
    bool isZoomButtonHidden() const { return zoomHidden_; }
    void setZoomButtonHidden(bool hidden) { zoomHidden_ = hidden; }
    const graphics::Color& backgroundColor() const { return background_; }
    void setBackgroundColor(graphics::Color color) { background_ = color; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    const std::optional<Appearance>& appearance() const { return appearance_; }
    void setAppearance(std::optional<Appearance> appearance) { appearance_ = appearance; }
    // Its own appearance, else the application's.
    Appearance effectiveAppearance() const;

    WindowDelegate* delegate() const { return delegate_; }
    void setDelegate(WindowDelegate* delegate) { delegate_ = delegate; }
    const Ref<Toolbar>& toolbar() const { return toolbar_; }
    void setToolbar(Ref<Toolbar> toolbar) { assignAndAnnounce(toolbar_, std::move(toolbar)); }
    const Ref<View>& initialFirstResponder() const { return firstResponder_; }
    void setInitialFirstResponder(Ref<View> view) { firstResponder_ = std::move(view); }

    // --- Child windows ---------------------------------------------------------------
    const std::vector<Ref<Window>>& childWindows() const { return children_; }
    Window* parentWindow() const { return parent_; }
    // The child moves with this window and is shown above it while it is visible.
    void addChildWindow(const Ref<Window>& child);
    void removeChildWindow(const Window* child);

    // --- Sheets --------------------------------------------------------------------------
    using SheetCompletion = std::function<void(int64_t response)>;
    // Attaches the sheet and shows it; false when it is missing, this window
    // itself, or attached somewhere already.
    bool beginSheet(const Ref<Window>& sheet, SheetCompletion completion = {});
    // Detaches and hides the sheet, runs its completion with the response,
    // then posts the end. False when it is not a sheet of this window.
    bool endSheet(const Window* sheet, int64_t response);
    std::vector<Ref<Window>> sheets() const;
    // The first attached sheet, or nullptr.
    Ref<Window> attachedSheet() const;
    Window* sheetParent() const { return sheetParent_; }
    bool isSheet() const { return sheetParent_ != nullptr; }

    // --- Input -------------------------------------------------------------------------------
    // A drag of the window started by a view (the window moves with the pointer).
    void performDrag(const Event& event);
    size_t dragCount() const { return drags_; }

private:
    friend class Application;

    void becomeKey();
    void resignKey();

    struct AttachedSheet {
        Ref<Window> window;
        SheetCompletion completion;
    };

    Application& app_;
    std::weak_ptr<int> appLifetime_;
    std::string title_;
    graphics::Rect frame_;
    std::optional<FrameChange> lastFrameChange_;
    Ref<View> contentView_;
    bool visible_ = false;
    uint64_t frontOrder_ = 0;
    int level_ = WindowLevel::Normal;
    uint32_t styleMask_;
    bool zoomHidden_ = false;
    graphics::Color background_ = graphics::Color::white();
    bool opaque_ = true;
    std::optional<Appearance> appearance_;
    WindowDelegate* delegate_ = nullptr;
    Ref<Toolbar> toolbar_;
    Ref<View> firstResponder_;
    std::vector<Ref<Window>> children_;
    Window* parent_ = nullptr;
    std::vector<AttachedSheet> sheets_;
    Window* sheetParent_ = nullptr;
    size_t drags_ = 0;
};

}  // namespace platform::ui

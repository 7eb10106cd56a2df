#pragma once

#include <gtk/gtk.h>

#include <string>

#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/host/gtk/AlertPresenter.h"
#include "platform/host/gtk/ControlMeasuring.h"
#include "platform/host/gtk/FilePanelPresenter.h"
#include "platform/host/gtk/MenuPresenter.h"
#include "platform/host/gtk/PopoverPresenter.h"
#include "platform/host/gtk/PopupFirstFrames.h"
#include "platform/host/gtk/PresenterContext.h"
#include "platform/host/gtk/ToolkitDisplayLoss.h"
#include "platform/host/gtk/WindowPresenter.h"
#include "platform/host/gtk/XProtocolErrors.h"
#include "platform/ui/Appearance.h"

namespace platform {
class Log;
namespace ui {
class HotkeyBinder;
}
struct Platform;
}  // namespace platform

namespace platform::host::gtk {

// The desktop's windows for the application's interface: every shown window,
// sheet and popover of the model, every alert and open or save panel it
// presents, kept up to the model. A person's acts take the same user paths
// as everywhere else (ui::UserInput); the presenters hold no behaviour.
//
// The toolkit starts with the first thing to show, so that a program that
// shows only its panel item never wakes through it. The widgets follow the
// model on the loop pass after it announces a change (a window, popover,
// alert or menu coming or going is one) and after a person's act, once
// however many changes came; only widgets whose model changed are touched,
// and nothing runs while nothing changes.
// From the start of the toolkit on, GTK measures the controls for the
// application's layout, and a change of the desktop's font, text scale or
// theme has the interface laid out again.
// Work is done from GLib's default main context, which the run loop waits in.
class GtkPresenters {
public:
    // GTK is initialised when the first window, alert or panel is shown
    // (a failure then is logged when there is a log).
    explicit GtkPresenters(ui::Application& application, Log* log = nullptr);
    ~GtkPresenters();
    GtkPresenters(const GtkPresenters&) = delete;
    GtkPresenters& operator=(const GtkPresenters&) = delete;

    // The presenters; nullptr, with one log line, when there is no display
    // to show windows on.
    static std::unique_ptr<GtkPresenters> startOnDisplay(Platform& platform);

    // While a menu of ours holds the keyboard, the presses it does not take
    // go to the hotkeys, whose own grabs hear nothing meanwhile.
    void handGlobalShortcutsTo(ui::HotkeyBinder& hotkeys);
    // Brings every presenter up to the model now.
    void sync();
    // How many view presenters the syncs have visited so far.
    uint64_t viewsVisited() const { return context_.viewsVisited; }
    // How many times a counting label's text was measured to see whether it fits.
    uint64_t countsMeasured() const { return context_.countsMeasured; }
    // How many children the views' layouts have passed a redraw to.
    uint64_t childrenDrawn() const { return context_.childrenDrawn; }

    // Raises the shown window over other applications' windows; the
    // launcher's activation token (Wayland) or startup id (X11), where there
    // is one, is what lets a desktop that prevents focus stealing allow it.
    void bringForward(const ui::Window& window, const std::string& activationToken);

    // Where the model's objects are on screen (nullptr when not shown).
    GtkWindow* gtkWindowOf(const ui::Window& window) const;
    GtkWidget* widgetOf(const ui::View& view) const;
    GtkWidget* toolbarButtonOf(const ui::Window& window, std::string_view identifier) const;
    GtkWindow* dialogOf(const ui::Alert& alert) const;

    // Where the desktop's panel last said the status item was clicked (the
    // screen's device pixels), asked when a popover shown next to the item's
    // button opens: it opens below that point.
    using ClickPoint = std::function<std::optional<graphics::Point>()>;
    void setStatusItemClickPoint(ClickPoint clickPoint) { statusItemClickPoint_ = std::move(clickPoint); }

private:
    enum class Toolkit { NotStarted, Started, Failed };
    bool startToolkit();
    bool belongsToStatusItem(const ui::Window& window) const;
    bool anythingToShow() const;
    bool menuDrawnHere() const;
    GtkWindow* alertParent(const ui::Alert& alert) const;
    // A sync of everything shown; scheduleSync: of what announced a change.
    void requestSync();
    void scheduleSync();
    void watchDesktopMetrics();
    void presented(Object& alertOrPanel);
    bool syncChangedViews();
    // The windows named are given the keyboard back, once shown and no question is up.
    void syncWindows(std::vector<Ref<ui::Window>> regainFocus);
    void syncMenu();
    void floatOnlyTheFrontmost(bool modalUp);
    void raiseAlertsOverWindows();
    void keepTheAlertsGrab();
    void followDrawnIcon();
    GtkWindow* parentFor(const ui::Window* window) const;
    bool belongsToAlertOrPanel(const ui::Window& window) const;

    ui::Application& app_;
    ClickPoint statusItemClickPoint_;
    Log* log_;
    std::filesystem::path iconFolder_;
    Toolkit toolkit_ = Toolkit::NotStarted;
    bool themedIcon_ = false;
    std::optional<Ref<graphics::Image>> drawnIcon_;  // the picture last given to the windows, once one was
    bool defaultIconSaid_ = false;
    std::optional<XProtocolErrors> xErrors_;
    std::optional<ToolkitDisplayLoss> displayLoss_;
    std::optional<PopupFirstFrames> popupFirstFrames_;
    PresenterContext context_;
    uint64_t presenterId_ = 0;
    uint64_t changeObserverId_ = 0;
    // What announced a change since the last sync: while only views on
    // screen did, a sync brings just those up to the model.
    std::vector<const ui::ChangeCount*> changed_;
    bool wholeSyncDue_ = true;
    guint idleSource_ = 0;
    // A sync posted to the run loop and not yet run (held by the posted task
    // weakly, so that one outliving the presenters does nothing).
    std::shared_ptr<bool> syncPosted_ = std::make_shared<bool>(false);
    guint metricsSource_ = 0;
    ControlMeasuring measuring_{context_};
    std::optional<ui::Appearance> shownAppearance_;
    std::vector<std::unique_ptr<WindowPresenter>> windows_;
    std::vector<std::unique_ptr<PopoverPresenter>> popovers_;
    std::vector<std::unique_ptr<AlertPresenter>> alerts_;
    std::vector<std::unique_ptr<FilePanelPresenter>> panels_;
    std::unique_ptr<MenuPresenter> menu_;
};

}  // namespace platform::host::gtk

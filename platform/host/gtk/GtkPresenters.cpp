#include "platform/host/gtk/GtkPresenters.h"

#include <malloc.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <cstring>
#include <string>
#include <utility>

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/gtk/PresentNow.h"
#include "platform/host/gtk/PresenterLists.h"
#include "platform/host/gtk/WindowIcon.h"
#include "platform/host/x11/XConnectionLoss.h"
#include "platform/ui/Application.h"
#include "platform/ui/Changes.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Popover.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/View.h"

namespace platform::host::gtk {

namespace {

constexpr const char* kNoDisplay = "No display to show windows on: the interface runs without them";

// Whether the popover was shown next to a status item's button.
bool nextToStatusItem(const ui::Popover* popover) {
    const ui::View* anchor = popover != nullptr && popover->positioning() ? popover->positioning()->view : nullptr;
    return dynamic_cast<const ui::StatusBarButton*>(anchor) != nullptr;
}

// The theme's buttons, pop-ups and fields are taller than the rows the
// interface lays them out in: their padding shrinks to fit.
void useCompactControls() {
    static constexpr const char* kCss =
        "button, combobox button, entry { min-height: 0; padding-top: 2px; padding-bottom: 2px; }";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

// A Wayland compositor is tried at its socket, found the way its client
// library finds it, with a connection closed at once.
bool waylandAnswers() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || *name == '\0') return false;
    std::string path = name;
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answers = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return answers;
}

// An X display is tried with a connection of its own, closed at once.
bool x11Answers() {
    const char* x11 = std::getenv("DISPLAY");
    if (x11 == nullptr || *x11 == '\0') return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = connection != nullptr && xcb_connection_has_error(connection) == 0;
    if (connection != nullptr) xcb_disconnect(connection);
    return answers;
}

// The toolkit takes the Wayland compositor when there is one, else the X display.
bool displayAnswers() { return waylandAnswers() || x11Answers(); }

}  // namespace

std::unique_ptr<GtkPresenters> GtkPresenters::startOnDisplay(Platform& platform) {
    if (!displayAnswers()) {
        platform.log->write(kNoDisplay);
        return nullptr;
    }
    auto presenters = std::make_unique<GtkPresenters>(*platform.application, platform.log.get());
    if (platform.hotkeys) presenters->handGlobalShortcutsTo(*platform.hotkeys);
    // The icon themes' folder beside the data folder: share/icons of an
    // installation, the build tree's drawn icons.
    if (!platform.resourcesFolder.empty()) {
        presenters->iconFolder_ = (platform.resourcesFolder / "..").lexically_normal() / "icons";
    }
    return presenters;
}

void GtkPresenters::handGlobalShortcutsTo(ui::HotkeyBinder& hotkeys) {
    context_.globalShortcut = [&hotkeys](const ui::Shortcut& shortcut) { return hotkeys.press(shortcut) > 0; };
}

GtkPresenters::GtkPresenters(ui::Application& application, Log* log)
    : app_(application), log_(log), context_(application) {
    context_.requestSync = [this] { requestSync(); };
    presenterId_ = app_.addPresenter([this](Object& shown) { presented(shown); });
    changeObserverId_ = ui::observeInterfaceChanges([this](const ui::ChangeCount* changed) {
        if (changed == nullptr) {
            wholeSyncDue_ = true;
        } else if (!wholeSyncDue_) {
            changed_.push_back(changed);
        }
        scheduleSync();
    });
    requestSync();
}

GtkPresenters::~GtkPresenters() {
    app_.removePresenter(presenterId_);
    ui::unobserveInterfaceChanges(changeObserverId_);
    if (idleSource_ != 0) {
        g_source_remove(idleSource_);
    }
    if (metricsSource_ != 0) {
        g_source_remove(metricsSource_);
    }
    if (toolkit_ == Toolkit::Started) {
        g_signal_handlers_disconnect_by_data(gtk_settings_get_default(), this);
    }
    if (app_.controlMeasurer() == &measuring_) {
        app_.setControlMeasurer(nullptr);
    }
    menu_.reset();
    alerts_.clear();
    panels_.clear();
    popovers_.clear();
    // Sheets and children first: they are transient for their parents.
    while (!windows_.empty()) {
        windows_.pop_back();
    }
}

void GtkPresenters::requestSync() {
    wholeSyncDue_ = true;
    scheduleSync();
}

void GtkPresenters::scheduleSync() {
    if (idleSource_ != 0 || *syncPosted_) {
        return;
    }
    // A change made while the loop runs its work (a tick, a bus message, a
    // click the model took) is synced on the same pass, before the loop
    // sleeps: an idle source would make GLib poll once more for it.
    RunLoop& loop = app_.runLoop();
    if (loop.isRunningWork()) {
        *syncPosted_ = true;
        loop.post([this, posted = std::weak_ptr<bool>(syncPosted_)] {
            const auto alive = posted.lock();
            if (!alive) return;
            *alive = false;
            sync();
        });
        return;
    }
    idleSource_ = g_idle_add(
        +[](gpointer self) -> gboolean {
            auto* presenters = static_cast<GtkPresenters*>(self);
            presenters->idleSource_ = 0;
            presenters->sync();
            return G_SOURCE_REMOVE;
        },
        this);
}

bool GtkPresenters::startToolkit() {
    if (toolkit_ == Toolkit::NotStarted) {
        // Nothing here draws with OpenGL, yet on X11 the toolkit loads the GL
        // driver to choose its visuals: with a software driver that alone is
        // tens of megabytes held for the life of the program. A setting the
        // person made in the environment is kept.
        g_setenv("GDK_GL", "disable", FALSE);
        nameProgram(app_.identity().bundleIdentifier, app_.identity().name);
        displayLoss_.emplace();
        toolkit_ = gtk_init_check(nullptr, nullptr) ? Toolkit::Started : Toolkit::Failed;
        displayLoss_->opened();
        if (toolkit_ == Toolkit::Started) {
            xErrors_.emplace(log_);
            popupFirstFrames_.emplace();
            nameProgramClass(app_.identity().name);
            themedIcon_ = useThemedIcon(app_.identity().bundleIdentifier, iconFolder_);
            followDrawnIcon();
            useCompactControls();
            watchDesktopMetrics();
            app_.setControlMeasurer(&measuring_);
        } else if (log_ != nullptr) {
            log_->write(kNoDisplay);
        }
    }
    return toolkit_ == Toolkit::Started;
}

// The desktop's font, text scale and theme change the controls' sizes: once
// the toolkit has taken a change in (on a later pass), the interface is laid
// out again, once however many settings changed together.
void GtkPresenters::watchDesktopMetrics() {
    const auto changed = +[](GObject*, GParamSpec*, gpointer self) {
        auto* presenters = static_cast<GtkPresenters*>(self);
        if (presenters->metricsSource_ != 0) return;
        presenters->metricsSource_ = g_idle_add(
            +[](gpointer data) -> gboolean {
                auto* owner = static_cast<GtkPresenters*>(data);
                owner->metricsSource_ = 0;
                owner->app_.controlMetricsChanged();
                return G_SOURCE_REMOVE;
            },
            presenters);
    };
    GtkSettings* settings = gtk_settings_get_default();
    for (const char* name : {"notify::gtk-font-name", "notify::gtk-xft-dpi", "notify::gtk-theme-name"}) {
        g_signal_connect(settings, name, G_CALLBACK(changed), this);
    }
}

// A status item's window is the panel's to show.
bool GtkPresenters::belongsToStatusItem(const ui::Window& window) const {
    const auto& items = app_.statusBar().items();
    return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item->window().get() == &window; });
}

// A menu no panel can be asked to open: a status item's placed at no view
// of the item (its hotkey's), drawn here at the pointer.
bool GtkPresenters::menuDrawnHere() const {
    const ui::MenuTracking& tracking = app_.menuTracking();
    const auto& placement = tracking.lastPlacement();
    return tracking.isTracking() && placement && placement->statusItem != nullptr && placement->view == nullptr;
}

bool GtkPresenters::anythingToShow() const {
    if (!alerts_.empty() || !panels_.empty() || menuDrawnHere()) return true;
    const auto windows = app_.windows();
    return std::any_of(windows.begin(), windows.end(),
                       [&](const ui::Window* window) { return window->isVisible() && !belongsToStatusItem(*window); });
}

// An alert run as a sheet is on its window. One run modally while a sheet
// is shown goes over that sheet, modal itself: a sheet is modal over its
// parent, and a dialog beside it would neither take the person's clicks nor
// stay in sight. Any other goes over the window of ours in front, which the
// window manager then keeps under it (not over a status item's popover,
// which a click elsewhere closes while the question is up).
GtkWindow* GtkPresenters::alertParent(const ui::Alert& alert) const {
    if (alert.state() == ui::Alert::State::Sheet) return parentFor(alert.window()->sheetParent());
    GtkWindow* topSheet = nullptr;
    const WindowPresenter* front = nullptr;
    for (const auto& presenter : windows_) {
        if (presenter->lost() || !gtk_widget_get_mapped(GTK_WIDGET(presenter->gtkWindow()))) continue;
        const ui::Window& window = *presenter->window();
        if (window.isSheet()) topSheet = presenter->gtkWindow();
        const bool topLevel = window.sheetParent() == nullptr && window.parentWindow() == nullptr;
        if (topLevel && presenter->kind() == WindowPresenter::Kind::Window &&
            (front == nullptr || window.frontOrder() > front->window()->frontOrder())) {
            front = presenter.get();
        }
    }
    if (topSheet != nullptr) return topSheet;
    return front != nullptr ? front->gtkWindow() : nullptr;
}

void GtkPresenters::presented(Object& alertOrPanel) {
    if (!startToolkit()) return;
    const auto kept = alertOrPanel.weak_from_this().lock();
    if (auto alert = std::dynamic_pointer_cast<ui::Alert>(kept)) {
        if (alert->isUp() && !dialogOf(*alert)) {
            floatOnlyTheFrontmost(true);
            alerts_.push_back(std::make_unique<AlertPresenter>(alert, context_, alertParent(*alert)));
        }
    } else if (auto panel = std::dynamic_pointer_cast<ui::SavePanel>(kept)) {
        if (panel->isUp()) {
            floatOnlyTheFrontmost(true);
            GtkWindow* parent = panel->isSheet() ? parentFor(panel->window()->sheetParent()) : nullptr;
            panels_.push_back(std::make_unique<FilePanelPresenter>(panel, context_, parent));
        }
    }
}

void GtkPresenters::sync() {
    // Once the X server is gone the toolkit's requests would go on with a
    // broken connection: nothing follows the model any more.
    if (x11::serverGone()) return;
    // The toolkit and its display connection wait for the first window: until
    // then the program's wake-ups do not pass through them.
    if (toolkit_ != Toolkit::Started && (!anythingToShow() || !startToolkit())) return;
    followDrawnIcon();
    if (syncChangedViews()) return;
    wholeSyncDue_ = false;
    changed_.clear();
    const ui::Appearance appearance = app_.effectiveAppearance();
    if (appearance != shownAppearance_) {
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                     appearance == ui::Appearance::Dark ? TRUE : FALSE, nullptr);
        shownAppearance_ = appearance;
    }
    // An alert that goes gives the keyboard back to the window it asked over:
    // the window manager would pick one itself, over a sheet its parent, which
    // the sheet blocks.
    std::vector<Ref<ui::Window>> regainFocus;
    for (const auto& presenter : alerts_) {
        if (presenter->alert()->isUp() || presenter->lost()) continue;
        GtkWindow* over = gtk_window_get_transient_for(presenter->dialog());
        for (const auto& window : windows_) {
            if (over != nullptr && window->gtkWindow() == over) regainFocus.push_back(window->window());
        }
    }
    erasePresentersWhere(alerts_, [](const auto& presenter) { return !presenter->alert()->isUp(); });
    // A dialog destroyed from outside comes back while its alert waits.
    for (auto& presenter : alerts_) {
        if (presenter->lost()) {
            const Ref<ui::Alert> alert = presenter->alert();
            // The lost one is destroyed once its successor holds its place.
            auto remade = std::make_unique<AlertPresenter>(alert, context_, alertParent(*alert));
            presenter.swap(remade);
        }
    }
    erasePresentersWhere(panels_, [](const auto& presenter) { return !presenter->panel()->isUp(); });
    for (const auto& alert : alerts_) {
        alert->sync();
    }
    syncWindows(std::move(regainFocus));
    keepTheAlertsGrab();
    syncMenu();
    context_.syncAll = false;
}

// Where the icon theme has no icon of Korvane's, its drawn picture stands in,
// also when the application gives it only after its first window showed.
void GtkPresenters::followDrawnIcon() {
    const Ref<graphics::Image>& drawn = app_.applicationIconImage();
    if (themedIcon_ || (drawnIcon_ && *drawnIcon_ == drawn)) return;
    drawnIcon_ = drawn;
    if (!useDrawnIcon(drawn) && log_ != nullptr && !std::exchange(defaultIconSaid_, true)) {
        log_->write("Korvane's icon was not found: its windows show the desktop's default icon");
    }
}

bool GtkPresenters::syncChangedViews() {
    if (wholeSyncDue_ || context_.syncAll) return false;
    std::vector<const ui::ChangeCount*> changed;
    changed.swap(changed_);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    std::vector<ViewPresenter*> touched;
    bool menuChanged = false;
    for (const ui::ChangeCount* object : changed) {
        const auto shown = context_.viewPresenters.find(object);
        // A view no widget shows (a label of a window that is not open, a
        // pane not chosen) is shown whole once it comes, which its window or
        // the view it joins announces: its own change is nothing to show
        // now. Only a menu drawn here shows views without presenters: it
        // follows them itself (its countdown line each second).
        if (shown == context_.viewPresenters.end() && dynamic_cast<const ui::View*>(object) != nullptr) {
            menuChanged = menuChanged || menu_ != nullptr;
            continue;
        }
        // Anything else (a window, a menu, a toolbar) is found by walking everything shown.
        if (shown == context_.viewPresenters.end()) {
            changed_.clear();
            return false;
        }
        touched.insert(touched.end(), shown->second.begin(), shown->second.end());
    }
    // A sync may take a presenter away (a stack's page that went): each is
    // asked for again before it is touched.
    for (ViewPresenter* presenter : touched) {
        const auto shown = context_.viewPresenters.find(presenter->view().get());
        if (shown != context_.viewPresenters.end() &&
            std::find(shown->second.begin(), shown->second.end(), presenter) != shown->second.end()) {
            presenter->syncChanged();
        }
    }
    if (menuChanged && menu_) menu_->sync();
    for (const auto& window : windows_) {
        window->focusFirstResponder();
    }
    return true;
}

void GtkPresenters::syncMenu() {
    ui::MenuTracking& tracking = app_.menuTracking();
    const Ref<ui::Menu>& open = tracking.openMenu();
    if (menu_ && menu_->menu() != open) {
        menu_.reset();
    }
    if (menu_) menu_->sync();
    const ui::View* anchor = open && tracking.lastPlacement() ? tracking.lastPlacement()->view : nullptr;
    // A pop-up's combo box draws its own menu.
    if (dynamic_cast<const ui::PopUpButton*>(anchor) != nullptr) return;
    GtkWidget* widget = anchor != nullptr ? widgetOf(*anchor) : nullptr;
    if (!menu_ && widget != nullptr) {
        menu_ = std::make_unique<MenuPresenter>(open, context_, widget);
    } else if (!menu_ && menuDrawnHere()) {
        menu_ = std::make_unique<MenuPresenter>(open, context_, nullptr);
    }
}

bool GtkPresenters::belongsToAlertOrPanel(const ui::Window& window) const {
    return std::any_of(alerts_.begin(), alerts_.end(),
                       [&](const auto& presenter) { return presenter->alert()->window().get() == &window; }) ||
           std::any_of(panels_.begin(), panels_.end(),
                       [&](const auto& presenter) { return presenter->panel()->window().get() == &window; });
}

void GtkPresenters::syncWindows(std::vector<Ref<ui::Window>> regainFocus) {
    const bool hadWindows = !windows_.empty() || !popovers_.empty();
    const std::vector<ui::Popover*> shownPopovers = app_.shownPopovers();
    const auto popoverOf = [&](const ui::Window& window) -> ui::Popover* {
        for (ui::Popover* popover : shownPopovers) {
            if (popover->window().get() == &window) {
                return popover;
            }
        }
        return nullptr;
    };
    // A popover points at a widget of a window: when a window was destroyed
    // from outside, the popovers are made anew with the windows.
    const bool windowLost = std::any_of(windows_.begin(), windows_.end(), [](const auto& presenter) { return presenter->lost(); });
    erasePresentersWhere(popovers_, [&](const auto& presenter) {
        return windowLost || std::find(shownPopovers.begin(), shownPopovers.end(), presenter->popover().get()) ==
                                 shownPopovers.end();
    });
    // A popover next to a view on screen is a GTK popover; one next to a view
    // that is not (the status item's) keeps its one window while it is shown:
    // made anew, it would take the focus away each time. A popover's child
    // windows are drawn inside it.
    const auto anchoredOnScreen = [&](const ui::Window& window) {
        const ui::Popover* popover = popoverOf(window);
        const ui::View* anchor = popover && popover->positioning() ? popover->positioning()->view : nullptr;
        return anchor != nullptr && widgetOf(*anchor) != nullptr;
    };
    const auto insidePopover = [&](const ui::Window& window) {
        return window.parentWindow() != nullptr && popoverOf(*window.parentWindow()) != nullptr;
    };
    const auto goes = [&](const WindowPresenter& presenter) {
        const ui::Window& window = *presenter.window();
        return presenter.lost() || !window.isVisible() || belongsToAlertOrPanel(window) || anchoredOnScreen(window) ||
               insidePopover(window);
    };
    // A sheet that ends gives the keyboard back to the window it was on, not
    // to whichever window the window manager picks; none is taken from a
    // question still up.
    for (const auto& presenter : windows_) {
        ui::Window* parent = presenter->window()->sheetParent();
        if (parent != nullptr && goes(*presenter) && !presenter->lost()) {
            regainFocus.push_back(std::static_pointer_cast<ui::Window>(parent->shared_from_this()));
        }
    }
    erasePresentersWhere(windows_, [&](const auto& presenter) { return goes(*presenter); });
    for (const Ref<ui::Window>& window : regainFocus) {
        GtkWindow* shown = gtkWindowOf(*window);
        if (shown != nullptr && window->isVisible() && alerts_.empty() && panels_.empty()) presentNow(shown);
    }
    // Parents before their sheets and children, which are transient for them.
    std::vector<ui::Window*> shown;
    for (ui::Window* window : app_.windows()) {
        if (window->isVisible() && !belongsToAlertOrPanel(*window) && !belongsToStatusItem(*window) &&
            !insidePopover(*window)) {
            shown.push_back(window);
        }
    }
    std::stable_partition(shown.begin(), shown.end(), [](const ui::Window* window) {
        return window->sheetParent() == nullptr && window->parentWindow() == nullptr;
    });
    for (ui::Window* window : shown) {
        if (ui::Popover* popover = popoverOf(*window)) {
            const bool presented = std::any_of(popovers_.begin(), popovers_.end(),
                                               [&](const auto& p) { return p->popover().get() == popover; });
            const ui::View* anchor = popover->positioning() ? popover->positioning()->view : nullptr;
            GtkWidget* relativeTo = anchor != nullptr ? widgetOf(*anchor) : nullptr;
            if (!presented && relativeTo != nullptr) {
                auto kept = std::static_pointer_cast<ui::Popover>(popover->shared_from_this());
                popovers_.push_back(std::make_unique<PopoverPresenter>(kept, context_, relativeTo));
                continue;
            }
            if (presented || relativeTo != nullptr) {
                continue;
            }
            // Shown next to a view that is not on screen (the status item's): a window of its own.
        }
        if (!gtkWindowOf(*window)) {
            auto kept = std::static_pointer_cast<ui::Window>(window->shared_from_this());
            const ui::Window* parent = window->sheetParent() != nullptr ? window->sheetParent() : window->parentWindow();
            const ui::Popover* popover = popoverOf(*window);
            const auto kind = popover != nullptr ? WindowPresenter::Kind::DetachedPopover : WindowPresenter::Kind::Window;
            std::optional<GdkPoint> clickedAt;
            if (nextToStatusItem(popover) && statusItemClickPoint_) {
                if (const auto point = statusItemClickPoint_()) {
                    clickedAt = GdkPoint{static_cast<int>(std::lround(point->x)), static_cast<int>(std::lround(point->y))};
                }
            }
            windows_.push_back(std::make_unique<WindowPresenter>(kept, context_, parentFor(parent), kind, clickedAt));
        }
    }
    for (const auto& window : windows_) {
        window->sync();
    }
    floatOnlyTheFrontmost(!alerts_.empty() || !panels_.empty());
    // The frontmost shows last, on top of those ordered front before it.
    std::vector<WindowPresenter*> byOrder;
    for (const auto& window : windows_) byOrder.push_back(window.get());
    std::stable_sort(byOrder.begin(), byOrder.end(), [](const WindowPresenter* a, const WindowPresenter* b) {
        return a->window()->frontOrder() < b->window()->frontOrder();
    });
    bool broughtFront = false;
    for (WindowPresenter* window : byOrder) {
        broughtFront = window->show() || broughtFront;
    }
    if (broughtFront) raiseAlertsOverWindows();
    for (const auto& popover : popovers_) {
        popover->sync();
    }
    if (hadWindows && windows_.empty() && popovers_.empty()) {
        // The last window went: the memory its widgets, pictures and texts
        // used goes back to the system instead of waiting in the allocator's
        // free lists for the next window. What GTK keeps once started (its
        // theme, the icon theme's and the fonts' tables) stays.
        g_idle_add_full(
            G_PRIORITY_LOW, +[](gpointer) -> gboolean {
                malloc_trim(0);
                return G_SOURCE_REMOVE;
            },
            nullptr, nullptr);
    }
}

// Our floating windows (the welcome window, the status item's popovers)
// float above other programs' windows, never above a window of ours ordered
// front after them: window managers keep a new window that a floating one
// would cover below the window in focus. Only the frontmost of ours floats,
// and none while an alert or a chooser is up; a sheet or child window goes
// with its parent.
void GtkPresenters::floatOnlyTheFrontmost(bool modalUp) {
    const auto topLevel = [](const ui::Window& window) {
        return window.sheetParent() == nullptr && window.parentWindow() == nullptr;
    };
    uint64_t front = 0;
    for (const auto& presenter : windows_) {
        if (topLevel(*presenter->window())) front = std::max(front, presenter->window()->frontOrder());
    }
    for (const auto& presenter : windows_) {
        const ui::Window& window = *presenter->window();
        presenter->setFloating(window.level() > ui::WindowLevel::Normal && !modalUp && topLevel(window) &&
                               window.frontOrder() == front);
    }
}

// A window of ours brought to the front while an alert is up (a status
// item's popover opened again behind the question) stays under the alert:
// over it, it would take the clicks the person means for the question.
void GtkPresenters::raiseAlertsOverWindows() {
    for (const auto& alert : alerts_) {
        GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(alert->dialog()));
        if (shown != nullptr && gtk_widget_get_mapped(GTK_WIDGET(alert->dialog()))) gdk_window_raise(shown);
    }
}

// A sheet or popover of ours shown while an alert is up (the model began it
// as the alert was asked, or while it waits) holds the toolkit's grab over
// the alert's dialog, which then takes none of the person's clicks: the
// alert asked last takes the grab back, over the sheet.
void GtkPresenters::keepTheAlertsGrab() {
    AlertPresenter* last = nullptr;
    for (const auto& presenter : alerts_) {
        if (!presenter->lost() && gtk_widget_get_mapped(GTK_WIDGET(presenter->dialog()))) last = presenter.get();
    }
    GtkWidget* grab = gtk_grab_get_current();
    if (last == nullptr || grab == nullptr || grab == GTK_WIDGET(last->dialog())) return;
    GtkWidget* holder = gtk_widget_get_toplevel(grab);
    const bool ours = std::any_of(windows_.begin(), windows_.end(),
                                  [&](const auto& window) { return GTK_WIDGET(window->gtkWindow()) == holder; });
    if (ours) last->takeBackFrom(alertParent(*last->alert()));
}

GtkWindow* GtkPresenters::parentFor(const ui::Window* window) const {
    return window != nullptr ? gtkWindowOf(*window) : nullptr;
}

void GtkPresenters::bringForward(const ui::Window& window, const std::string& activationToken) {
    sync();
    GtkWindow* shown = gtkWindowOf(window);
    if (shown == nullptr) return;
    if (!activationToken.empty()) {
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(shown));
#ifdef GDK_WINDOWING_WAYLAND
        // The Wayland backend activates the next window it focuses with the
        // display's token.
        if (GDK_IS_WAYLAND_DISPLAY(display)) {
            gdk_wayland_display_set_startup_notification_id(display, activationToken.c_str());
        } else
#endif
        {
            gtk_window_set_startup_id(shown, activationToken.c_str());
        }
    }
    gtk_window_present(shown);
}

GtkWindow* GtkPresenters::gtkWindowOf(const ui::Window& window) const {
    for (const auto& presenter : windows_) {
        if (presenter->window().get() == &window) {
            return presenter->gtkWindow();
        }
    }
    return nullptr;
}

GtkWidget* GtkPresenters::widgetOf(const ui::View& view) const {
    for (const auto& window : windows_) {
        if (const ViewPresenter* found = window->find(view)) {
            return found->widget();
        }
    }
    for (const auto& popover : popovers_) {
        if (const ViewPresenter* found = popover->find(view)) {
            return found->widget();
        }
    }
    return nullptr;
}

GtkWidget* GtkPresenters::toolbarButtonOf(const ui::Window& window, std::string_view identifier) const {
    for (const auto& presenter : windows_) {
        if (presenter->window().get() == &window && presenter->toolbar() != nullptr) {
            return presenter->toolbar()->buttonFor(identifier);
        }
    }
    return nullptr;
}

GtkWindow* GtkPresenters::dialogOf(const ui::Alert& alert) const {
    for (const auto& presenter : alerts_) {
        if (presenter->alert().get() == &alert) {
            return presenter->dialog();
        }
    }
    return nullptr;
}

}  // namespace platform::host::gtk

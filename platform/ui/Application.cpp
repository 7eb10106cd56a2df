/*
 * Keeps the application's interface state: its workspace record, activation, appearance, windows,
 * modal runs, presenters and popovers. The constructor registers the process with the workspace
 * and observes activation notices, which workspaceActivationChanged turns into local become-active
 * or resign-active posts; the destructor removes those observers before the status bar and menus
 * go. Windows report being shown and hidden here, which keeps a strong list of visible windows and
 * a raw key-window pointer. Each modal run pushes a session around the run loop's modal run, so an
 * alert can tell whether it owns the innermost run, and presenters are called with each alert or
 * panel as it goes up.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <exception>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Popover.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"
#include "platform/ui/Workspace.h"

namespace platform::ui {

Application::Application(Services services, ApplicationIdentity identity, SystemVersion version)
    : services_(services), identity_(std::move(identity)), version_(version), menus_(services.runLoop) {
    RunningApplication::Info info;
    info.processIdentifier = identity_.processIdentifier;
    info.localizedName = identity_.name;
    info.bundleIdentifier = identity_.bundleIdentifier;
    info.bundlePath = identity_.bundlePath;
    info.activationPolicy = policy_;
    // The returned record is checked for null wherever it is used, so activation calls do nothing
    // without it.
    self_ = services_.workspace.applicationLaunched(std::move(info), false);
    auto& center = services_.workspace.notificationCenter();
    // Activation and deactivation notices both lead to one recomputation that compares the
    // frontmost application with self_.
    activateObserver_ = center.addObserver(std::string(Workspace::didActivateApplicationNotification), nullptr,
                                           [this](const Notification&) { workspaceActivationChanged(); });
    deactivateObserver_ = center.addObserver(std::string(Workspace::didDeactivateApplicationNotification), nullptr,
                                             [this](const Notification&) { workspaceActivationChanged(); });
    statusBar_ = std::make_unique<StatusBar>(*this);
}

Application::~Application() {
    auto& center = services_.workspace.notificationCenter();
    center.removeObserver(activateObserver_);
    center.removeObserver(deactivateObserver_);
    statusBar_.reset();
    menus_.close();
    for (Window* window : windows_) {
        window->sheetParent_ = nullptr;
    }
}

// --- Activation ----------------------------------------------------------------------

bool Application::setActivationPolicy(ActivationPolicy policy) {
    const bool changed = policy != policy_;
    policy_ = policy;
    // The history records every call, including ones that repeat the current policy; only a real
    // change is announced.
    policyHistory_.push_back(policy);
    if (changed) {
        announceInterfaceChange();
    }
    if (self_) {
        self_->setActivationPolicy(policy);
    }
    return true;
}

void Application::activate(bool ignoringOtherApps) {
    if (terminated_ || !self_) {
        return;
    }
    self_->activate(ignoringOtherApps ? ActivationOption::IgnoringOtherApps : 0);
}

void Application::deactivate() {
    if (self_) {
        services_.workspace.deactivate(*self_);
    }
}

void Application::workspaceActivationChanged() {
    const bool nowActive = self_ && services_.workspace.frontmostApplication() == self_;
    // Repeated workspace notices with no change in who is frontmost post nothing.
    if (nowActive == active_) {
        return;
    }
    active_ = nowActive;
    if (!active_) {
        // Passing false closes only transient popovers; semitransient ones survive losing
        // activation.
        closeTransientPopovers(false);
    }
    localCenter().post(std::string(active_ ? didBecomeActiveNotification : didResignActiveNotification), this);
}

// --- Termination -------------------------------------------------------------------------

void Application::terminate(Object*) {
    // A second call does nothing, so the handler, the notice and the stop request happen once.
    if (terminated_) {
        return;
    }
    terminated_ = true;
    if (willTerminate_) {
        // A throwing handler is logged and termination still goes on to post the notice and stop
        // the run loop.
        try {
            willTerminate_();
        } catch (const std::exception& error) {
            log().write(std::string("The termination handler failed: ") + error.what());
        } catch (...) {
            log().write("The termination handler failed");
        }
    }
    localCenter().post(std::string(willTerminateNotification), this);
    runLoop().requestStop();
}

// --- Appearance ------------------------------------------------------------------------------

void Application::setSystemAppearance(Appearance appearance) {
    const Appearance before = effectiveAppearance();
    systemAppearance_ = appearance;
    // The theme notice goes out on every call; the local change is announced only when
    // effectiveAppearance() differs afterwards.
    distributedCenter().post(std::string(interfaceThemeChangedNotification));
    if (effectiveAppearance() != before) {
        announceInterfaceChange();
        localCenter().post(std::string(didChangeEffectiveAppearanceNotification), this);
    }
}

void Application::setAppearance(std::optional<Appearance> appearance) {
    const Appearance before = effectiveAppearance();
    appearance_ = appearance;
    if (effectiveAppearance() != before) {
        announceInterfaceChange();
        localCenter().post(std::string(didChangeEffectiveAppearanceNotification), this);
    }
}

// --- Events -------------------------------------------------------------------------------------

void Application::sendEvent(const Event& event, const std::function<void()>& handling) {
    currentEvent_ = event;
    if (handling) {
        handling();
    }
}

void Application::setApplicationIconImage(Ref<graphics::Image> image) {
    iconImage_ = std::move(image);
    announceInterfaceChange();
}

// --- Windows ------------------------------------------------------------------------------------

void Application::registerWindow(Window& window) { windows_.push_back(&window); }

void Application::unregisterWindow(Window& window) {
    std::erase(windows_, &window);
    if (keyWindow_ == &window) {
        keyWindow_ = nullptr;
    }
}

void Application::windowShown(Window& window) {
    const auto alive = window.weak_from_this().lock();
    // A window not owned by a Ref cannot be held in the visible list, so it is not tracked.
    if (!alive) {
        return;
    }
    // Front orders only grow, so the window shown most recently carries the largest one.
    window.frontOrder_ = ++frontOrders_;
    const auto held = std::find_if(visibleWindows_.begin(), visibleWindows_.end(),
                                   [&window](const Ref<Window>& w) { return w.get() == &window; });
    // A window shown again gets a new front order but no second entry.
    if (held == visibleWindows_.end()) {
        visibleWindows_.push_back(std::static_pointer_cast<Window>(alive));
    }
    announceInterfaceChange();
}

void Application::windowHidden(Window& window) {
    // Held until the end of this call: the list may have the last Ref.
    const auto alive = window.weak_from_this().lock();
    // Key status goes first, so resignKey runs while the window is still in the visible list.
    if (keyWindow_ == &window) {
        setKeyWindow(nullptr);
    }
    std::erase_if(visibleWindows_, [&window](const Ref<Window>& w) { return w.get() == &window; });
    announceInterfaceChange();
}

void Application::setKeyWindow(Window* window) {
    if (keyWindow_ == window) {
        return;
    }
    Window* previous = keyWindow_;
    // Keeps the previous key window alive while it resigns.
    const auto keepPrevious = previous ? previous->weak_from_this().lock() : nullptr;
    keyWindow_ = window;
    if (previous != nullptr) {
        previous->resignKey();
    }
    // Checked again because resignKey may have set another key window meanwhile.
    if (window != nullptr && keyWindow_ == window) {
        window->becomeKey();
    }
}

// --- Modal runs ------------------------------------------------------------------------------------

int64_t Application::runModal(const Ref<Window>& window, Object* owner) {
    const uint64_t id = nextModalId_++;
    // Records the run loop's depth at the start; isModalSessionEnded later hands it to the run
    // loop to ask whether that run was stopped.
    modalSessions_.push_back(ModalSession{id, window, owner, runLoop().modalDepth()});
    if (window) {
        window->setLevel(WindowLevel::ModalPanel);
        window->makeKeyAndOrderFront();
    }
    const int64_t response = runLoop().runModal();
    // Erased by id rather than popped from the back, so only this run's entry goes.
    std::erase_if(modalSessions_, [id](const ModalSession& session) { return session.id == id; });
    if (window) {
        window->orderOut();
    }
    return response;
}

void Application::stopModal(int64_t response) { runLoop().stopModal(response); }

void Application::abortModal() { runLoop().abortModal(); }

const Application::ModalSession* Application::currentModalSession() const {
    // The innermost run is the one pushed last.
    return modalSessions_.empty() ? nullptr : &modalSessions_.back();
}

bool Application::isModalSessionEnded(const Object* owner) const {
    const auto session = std::find_if(modalSessions_.begin(), modalSessions_.end(),
                                      [owner](const ModalSession& s) { return s.owner == owner; });
    // Looks at the owner's first session only; false when the owner has none.
    return session != modalSessions_.end() && runLoop().isModalRunEnded(session->depth);
}

bool Application::endSheet(const Window& sheet, int64_t response) {
    Window* parent = sheet.sheetParent();
    return parent != nullptr && parent->endSheet(&sheet, response);
}

uint64_t Application::addPresenter(Presenter presenter) {
    if (!presenter) {
        // An empty presenter is not stored and gets 0.
        return 0;
    }
    const uint64_t id = nextPresenterId_++;
    presenters_.push_back(PresenterEntry{id, std::move(presenter)});
    return id;
}

bool Application::removePresenter(uint64_t id) {
    return std::erase_if(presenters_, [id](const PresenterEntry& entry) { return entry.id == id; }) > 0;
}

void Application::present(Object& alertOrPanel) {
    // Walks a copy, so a presenter may add or remove presenters while it is called.
    const auto snapshot = presenters_;
    for (const PresenterEntry& entry : snapshot) {
        entry.fn(alertOrPanel);
    }
}

// --- Menus and popovers --------------------------------------------------------------------------------

bool Application::popUpMenu(const Ref<Menu>& menu, const Ref<MenuItem>& positioningItem, graphics::Point location,
                            const View* inView) {
    return menus_.open(menu, MenuTracking::Placement{positioningItem, location, inView, nullptr});
}

void Application::popoverShown(Popover& popover) {
    if (std::find(popovers_.begin(), popovers_.end(), &popover) == popovers_.end()) {
        popovers_.push_back(&popover);
        announceInterfaceChange();
    }
}

// Also when a shown popover is destroyed: its widgets go with it.
void Application::popoverClosed(Popover& popover) {
    // Only a popover that was actually listed causes an announcement.
    if (std::erase(popovers_, &popover) > 0) announceInterfaceChange();
}

void Application::clickOutsidePopovers() { closeTransientPopovers(true); }

void Application::setControlMeasurer(const ControlMeasurer* measurer) {
    // Setting the same measurer again posts nothing.
    if (measurer == controlMeasurer_) return;
    controlMeasurer_ = measurer;
    controlMetricsChanged();
}

void Application::controlMetricsChanged() { localCenter().post(std::string(controlMetricsDidChangeNotification), this); }

void Application::closeTransientPopovers(bool clickedOutside) {
    // Walks a copy, because closing a popover takes it out of popovers_ through popoverClosed.
    const auto shown = popovers_;
    for (Popover* popover : shown) {
        if (std::find(popovers_.begin(), popovers_.end(), popover) == popovers_.end()) {
            continue;  // closed meanwhile by another popover's handlers
        }
        const auto behavior = popover->behavior();
        // Transient popovers always close; semitransient ones close only on a click outside; any
        // other behavior keeps the popover open.
        if (behavior == PopoverBehavior::Transient || (clickedOutside && behavior == PopoverBehavior::Semitransient)) {
            popover->close();
        }
    }
}

}  // namespace platform::ui

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/ActivationPolicy.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/ControlMeasurer.h"
#include "platform/ui/Event.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/SystemVersion.h"

namespace platform {
class Log;
class NotificationCenter;
class RunLoop;
}  // namespace platform

namespace platform::graphics {
class Image;
}

namespace platform::ui {

class Menu;
class MenuItem;
class Popover;
class Screens;
class StatusBar;
class View;
class Window;
class Workspace;

// Who the application is, as the workspace lists it.
struct ApplicationIdentity {
    std::string name = "Korvane";
    std::string bundleIdentifier = "com.qz.Korvane";
    std::string bundlePath;
    int processIdentifier = 0;
};

// The running application as the interface sees it: activation and its
// policy, termination, the system beep and appearance, the event being
// handled, the windows and the key window, modal runs, menu tracking, the
// status bar and the shown popovers.
//
// Notifications: becoming and resigning active, will-terminate and appearance
// changes on the local centre; a change of the system appearance also on the
// distributed centre under the system's own name.
class Application : public Object {
public:
    static constexpr std::string_view didBecomeActiveNotification = "ApplicationDidBecomeActive";
    static constexpr std::string_view didResignActiveNotification = "ApplicationDidResignActive";
    static constexpr std::string_view willTerminateNotification = "ApplicationWillTerminate";
    static constexpr std::string_view didChangeEffectiveAppearanceNotification =
        "ApplicationDidChangeEffectiveAppearance";
    static constexpr std::string_view interfaceThemeChangedNotification = "AppleInterfaceThemeChangedNotification";
    // Controls measure differently now (the desktop's font, text scale or
    // theme changed, or a front end that draws them started): laid-out
    // windows are laid out again.
    static constexpr std::string_view controlMetricsDidChangeNotification = "ApplicationControlMetricsDidChange";

    struct Services {
        RunLoop& runLoop;
        NotificationCenter& localCenter;
        NotificationCenter& distributedCenter;
        Workspace& workspace;
        Screens& screens;
        Log& log;
    };

    explicit Application(Services services, ApplicationIdentity identity = {}, SystemVersion version = {});
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    RunLoop& runLoop() const { return services_.runLoop; }
    NotificationCenter& localCenter() const { return services_.localCenter; }
    NotificationCenter& distributedCenter() const { return services_.distributedCenter; }
    Workspace& workspace() const { return services_.workspace; }
    Screens& screens() const { return services_.screens; }
    Log& log() const { return services_.log; }
    const ApplicationIdentity& identity() const { return identity_; }
    // Expires when the application is destroyed.
    std::weak_ptr<int> lifetime() const { return lifetime_; }
    const SystemVersion& systemVersion() const { return version_; }
    void setSystemVersion(SystemVersion version) { version_ = version; }

    // --- Activation ------------------------------------------------------------------
    ActivationPolicy activationPolicy() const { return policy_; }
    bool setActivationPolicy(ActivationPolicy policy);
    // Every policy set, in order (the Dock icon's history).
    const std::vector<ActivationPolicy>& activationPolicyHistory() const { return policyHistory_; }
    bool isActive() const { return active_; }
    // Makes the application the frontmost one.
    void activate(bool ignoringOtherApps = true);
    // Gives up being frontmost (no application is then).
    void deactivate();
    // This application in the workspace's list.
    const Ref<RunningApplication>& runningApplication() const { return self_; }

    // --- Termination -------------------------------------------------------------------
    // Runs once, when the application terminates.
    void setWillTerminate(std::function<void()> handler) { willTerminate_ = std::move(handler); }
    // Runs the will-terminate handler, posts the notification and asks the run
    // loop to stop (ending modal runs). A second request does nothing.
    void terminate(Object* sender);
    bool isTerminated() const { return terminated_; }
    // The status the program ends with: 0 unless a failure sets another.
    int exitStatus() const { return exitStatus_; }
    void setExitStatus(int status) { exitStatus_ = status; }
    // Whether a person sees the interface and can answer an alert: false on a
    // host without a front end, where every alert is answered for nobody.
    bool isAttended() const { return attended_; }
    void setAttended(bool attended) { attended_ = attended; }

    // --- Beep and appearance -------------------------------------------------------------
    // Sounds the system's alert sound through the beeper a host gives.
    void beep() {
        ++beeps_;
        if (beeper_) beeper_();
    }
    void setBeeper(std::function<void()> beeper) { beeper_ = std::move(beeper); }
    size_t beepCount() const { return beeps_; }
    Appearance systemAppearance() const { return systemAppearance_; }
    // The user switches the system's look: posted on the distributed centre
    // (and on the local one when the application's look changes with it).
    void setSystemAppearance(Appearance appearance);
    const std::optional<Appearance>& appearance() const { return appearance_; }
    void setAppearance(std::optional<Appearance> appearance);
    Appearance effectiveAppearance() const { return appearance_.value_or(systemAppearance_); }
    // The application's own picture: its windows' icon where the desktop
    // knows none by the application's name. Given later than a first window,
    // it reaches that window too (an interface change).
    const Ref<graphics::Image>& applicationIconImage() const { return iconImage_; }
    void setApplicationIconImage(Ref<graphics::Image> image);

    // --- Events ----------------------------------------------------------------------------
    // The event being handled, or the last one handled; none before the first.
    const std::optional<Event>& currentEvent() const { return currentEvent_; }
    // A front end hands an event in: it becomes the current event while the
    // handling runs (and stays the last event afterwards).
    void sendEvent(const Event& event, const std::function<void()>& handling);

    // --- Windows -----------------------------------------------------------------------------
    // Every window of the application, in the order they were made.
    std::vector<Window*> windows() const { return windows_; }
    Window* keyWindow() const { return keyWindow_; }

    // --- Modal runs ----------------------------------------------------------------------------
    struct ModalSession {
        uint64_t id = 0;
        Ref<Window> window;
        Object* owner = nullptr;  // the alert or panel being answered
        size_t depth = 0;         // its run's depth among the run loop's modal runs
    };
    // Shows the window, runs the run loop modally (ModalPanel mode) until
    // stopModal or abortModal, hides the window and answers the response.
    int64_t runModal(const Ref<Window>& window, Object* owner);
    // Ends the innermost modal run with the response.
    void stopModal(int64_t response);
    // Ends the innermost modal run with the abort response.
    void abortModal();
    const ModalSession* currentModalSession() const;
    // Whether the owner's modal run was ended while a run nested inside it
    // still holds its return: answered, though not yet returned.
    bool isModalSessionEnded(const Object* owner) const;
    bool isModal() const { return !modalSessions_.empty(); }
    // Ends a sheet: the window it is attached to ends it with the response.
    bool endSheet(const Window& sheet, int64_t response);

    // Told about every alert and panel shown (modal or as a sheet) before the
    // application waits for the answer: a front end shows it, a headless host
    // may answer it at once, a test records it. Answers an id (never 0).
    using Presenter = std::function<void(Object& alertOrPanel)>;
    uint64_t addPresenter(Presenter presenter);
    bool removePresenter(uint64_t id);
    void present(Object& alertOrPanel);

    // --- Menus, status bar, popovers, animations -------------------------------------------
    MenuTracking& menuTracking() { return menus_; }
    // Opens the menu for the user with the item at the location of the view.
    bool popUpMenu(const Ref<Menu>& menu, const Ref<MenuItem>& positioningItem, graphics::Point location,
                   const View* inView);
    StatusBar& statusBar() { return *statusBar_; }
    // Popovers being shown, in the order they were shown.
    std::vector<Popover*> shownPopovers() const { return popovers_; }
    // A click outside every shown popover: the transient ones close.
    void clickOutsidePopovers();
    AnimationLog& animations() { return animations_; }

    // --- Measuring controls ------------------------------------------------------------------
    // The front end that draws the controls measures them (nullptr: none does).
    const ControlMeasurer* controlMeasurer() const { return controlMeasurer_; }
    // Set by a front end for as long as it lives; each change posts the
    // metrics-changed notification, as does controlMetricsChanged().
    void setControlMeasurer(const ControlMeasurer* measurer);
    void controlMetricsChanged();

private:
    friend class Window;
    friend class Popover;

    void registerWindow(Window& window);
    void unregisterWindow(Window& window);
    void windowShown(Window& window);
    void windowHidden(Window& window);
    void setKeyWindow(Window* window);
    void popoverShown(Popover& popover);
    void popoverClosed(Popover& popover);
    // The transient popovers close; a click outside closes the semitransient ones as well.
    void closeTransientPopovers(bool clickedOutside);
    void workspaceActivationChanged();

    Services services_;
    ApplicationIdentity identity_;
    SystemVersion version_;
    Ref<RunningApplication> self_;
    ActivationPolicy policy_ = ActivationPolicy::Regular;
    std::vector<ActivationPolicy> policyHistory_;
    bool active_ = false;
    std::function<void()> willTerminate_;
    bool terminated_ = false;
    int exitStatus_ = 0;
    bool attended_ = true;
    size_t beeps_ = 0;
    std::function<void()> beeper_;
    Appearance systemAppearance_ = Appearance::Light;
    std::optional<Appearance> appearance_;
    Ref<graphics::Image> iconImage_;
    std::optional<Event> currentEvent_;

    std::vector<Window*> windows_;
    std::vector<Ref<Window>> visibleWindows_;  // kept alive while shown
    uint64_t frontOrders_ = 0;                 // windows ordered front so far
    Window* keyWindow_ = nullptr;
    std::vector<ModalSession> modalSessions_;
    uint64_t nextModalId_ = 1;
    struct PresenterEntry {
        uint64_t id;
        Presenter fn;
    };
    std::vector<PresenterEntry> presenters_;
    uint64_t nextPresenterId_ = 1;

    MenuTracking menus_;
    std::vector<Popover*> popovers_;
    // Windows and popovers may outlive the application; they check this first.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    AnimationLog animations_;
    const ControlMeasurer* controlMeasurer_ = nullptr;
    uint64_t activateObserver_ = 0;
    uint64_t deactivateObserver_ = 0;
    std::unique_ptr<StatusBar> statusBar_;  // last, so gone first: its windows unregister from the members above
};

}  // namespace platform::ui

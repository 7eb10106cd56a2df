// The controller's side of the running-application lists: the running
// session, the trigger list and the trigger editor's App picker, and the
// operations scripts, tests and the launch call by name.

#include <memory>

#include "app/ControllerParts.h"
#include "app/CompanionControl.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "app/windows/WindowControl.h"
#include "core/KorvSession.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popover.h"
#include "platform/ui/TextField.h"
#include "app/FeatureLinks.h"
#include "core/ControlReads.h"
#include "core/SessionStartCode.h"
#include "features/companion/CompanionFolder.h"
#include "features/notifications/Notifications.h"
#include "features/running_apps/RunningApps.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/windows/ShowWindowTag.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Strings.h"
#include "triggers/record/TriggerRecord.h"

namespace {

// A null popover counts as not shown.
bool popoverShown(const platform::Ref<platform::ui::Popover>& popover) { return popover && popover->isShown(); }

class RunningAppsLink final : public RunningAppsSession {
public:
    explicit RunningAppsLink(ControllerParts& app) : app_(app) {}

    // Built fresh on each call from the current session and trigger list, so nothing is cached
    // between calls.
    RunningAppsFacts facts() const override {
        RunningAppsFacts facts;
        const KorvSession* session = app_.korvSession.get();
        // A session started by a trigger does not count here, even when it waits on an
        // application.
        facts.appBasedSession = session && session->isActive() && session->isAppBased() && !session->isTrigger();
        facts.triggersOn = app_.triggers().enabled.get();
        const auto& list = app_.triggers().triggers_ArrayController;
        // A missing list gives no passes. The order of the loop does not matter, because each flag
        // only ever turns on.
        for (size_t index = 0; list && index < list->arrangedCount(); ++index) {
            const platform::Value& record = *list->arrangedObjectAt(index);
            // Only enabled dictionary records with an App criterion count. For example, with one
            // enabled record holding App and a second holding App plus RequireAppFrontmost, both
            // flags end up true; if that second record is disabled, only appTrigger is set.
            if (record.isDictionary() && trigger::flag(record, "Enabled") && record.contains("App")) {
                facts.appTrigger = true;
                facts.frontmostAppTrigger = facts.frontmostAppTrigger || record.contains("RequireAppFrontmost");
            }
        }
        return facts;
    }
    // No value means there is no active app-based session. An active one with no app set gives an
    // empty string, so a caller can tell no session apart from a session without a name. Unlike
    // facts, this does not leave out trigger-started sessions.
    std::optional<std::string> appBasedSessionApp() const override {
        const KorvSession* session = app_.korvSession.get();
        if (!session || !session->isActive() || !session->isAppBased()) {
            return std::nullopt;
        }
        return session->sessionApp().value_or("");
    }
    // Runs the trigger check at once instead of at the timer's next tick; an absent or invalidated
    // timer is left alone.
    void passTriggers() override {
        if (app_.triggerControl().triggerTimer && app_.triggerControl().triggerTimer->isValid()) {
            const platform::Ref<platform::Timer> engine = app_.triggerControl().triggerTimer;
            engine->fire();
        }
    }

    // Only checks that the companion's process list file exists; the processes themselves come
    // from companionProcesses.
    bool companionListExists() const override { return platform::files::exists(app_.companion().processListFile()); }
    std::vector<std::string> companionProcesses() override {
        return app_.companionControl().getAdditionalProcessesFromKorvaneVuvuzodo();
    }

    bool triggerPickerShown() const override { return popoverShown(app_.triggers().triggerConfigPopver); }
    // True while the trigger popover is up and showing anything other than the App criterion view.
    // If the view controller or the App view is missing, whatever is shown counts as another
    // criterion.
    bool triggerEditorShowsOtherCriterion() const override {
        const TriggersPane& pane = app_.triggers();
        return popoverShown(pane.triggerConfigPopver) &&
               !(pane.triggerConfigPopverVC && pane.triggerType_App &&
                 pane.triggerConfigPopverVC->view() == pane.triggerType_App);
    }
    platform::Ref<platform::ui::Button> triggerHelperBox() const override { return app_.triggers().triggerAppNoShowProc; }
    platform::Ref<platform::ui::TextField> triggerSearchField() const override {
        return app_.triggers().triggerAppPickSearch;
    }

    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    void endSessionBeforeNewOne() override { app_.sessions().endSessionForNewOne(); }
    // The reason, the app-based flag and the app name are set before the start, so the starting
    // session already carries them. The status menu is passed as the sender, and the session must
    // exist.
    void startAppBasedSession(const std::string& name, const std::string& reason) override {
        app_.korvSession->setActivationReason(reason);
        app_.korvSession->setAppBased(true);
        app_.korvSession->setSessionApp(name);
        app_.sessions().startSessionWithDuration(app_.status().statusMenu.get(), SessionStartAppBased);
    }
    // Uses the status menu's item that carries the running-apps tag. Without a menu or without
    // that item, it makes a bare item with the same tag, so showAnyWindow receives that tag either
    // way.
    void reopenPicker() override {
        const auto& menu = app_.status().statusMenu;
        auto pickerItem = menu ? menu->itemWithTag(ShowWindowRunningApps) : nullptr;
        if (!pickerItem) {
            pickerItem = std::make_shared<platform::ui::MenuItem>();
            pickerItem->setTag(ShowWindowRunningApps);
        }
        app_.windows().showAnyWindow(pickerItem.get());
    }
    void endSession() override { app_.sessions().killSession(); }
    void tellSessionEnded(const std::string& subtitle) override {
        // The notice's title is the localized generic ending text, the subtitle is what the caller
        // gives, and the third field is left empty.
        app_.notifications().tellAutoEnd(app_.platform().strings->localized("generic_sess_end_1"), subtitle, "");
    }

private:
    ControllerParts& app_;
};

}  // namespace

// The feature gets its session as the base type and owns it from then on.
std::unique_ptr<RunningAppsSession> makeRunningAppsLink(ControllerParts& app) {
    return std::make_unique<RunningAppsLink>(app);
}

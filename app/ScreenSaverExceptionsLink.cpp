// The controller's side of the screen-saver exception lists: the trigger
// sheet's button and edited list, the tables' row removal and the running lists.

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "app/FeatureLinks.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"
#include "triggers/record/TriggerRecord.h"

using platform::Value;

namespace {

// Lets the screen-saver exception lists tell the trigger sheet's button apart from other senders
// and read the list that is being edited.
class ScreenSaverExceptionsLink final : public ScreenSaverExceptionSession {
public:
    explicit ScreenSaverExceptionsLink(ControllerParts& app) : app_(app) {}

    // Compared by identity with the trigger editor's exceptions button, so any other control,
    // including a null sender, gives false.
    bool isTriggerSheetButton(const platform::Object* sender) const override {
        return sender == app_.triggers().triggerEditor.triggerSSExceptions.get();
    }
    // An unsaved list being edited wins. Otherwise the value comes from the trigger being edited,
    // with the global exception list passed to screenSaverSettingOf. With no trigger in edit, the
    // result is an empty Value.
    Value editedTriggerExceptions() const override {
        const auto& e = app_.triggers().triggerEditor;
        if (e.tempNewTriggerScreenSaverExceptions) {
            return Value(*e.tempNewTriggerScreenSaverExceptions);
        }
        return e.currentTriggerEdit ? trigger::screenSaverSettingOf(*e.currentTriggerEdit, "Screen Saver Exceptions",
                                                                    app_.screenSaver().exceptions.get())
                                    : Value();
    }
    void removeSelectedRow(platform::Object* sender) override { app_.preferences().removeObjectFromTable(sender); }
    // Asks for the running lists with the controller as the sender.
    void refreshRunningLists() override { app_.runningApps().maintainRunningAppsAndProcesses(&app_); }

private:
    ControllerParts& app_;
};

}  // namespace

// The feature gets its session as the base type and owns it from then on.
std::unique_ptr<ScreenSaverExceptionSession> makeScreenSaverExceptionsLink(ControllerParts& app) {
    return std::make_unique<ScreenSaverExceptionsLink>(app);
}

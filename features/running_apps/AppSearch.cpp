// The pickers' search: a text narrows both pickers to the rows whose name
// contains it, whatever the letter case and accents.

#include "features/running_apps/RunningApps.h"

void RunningApps::changePredicate(platform::Object* sender) {
    if (!runningAppsArrayController) {
        return;
    }
    const auto* control = dynamic_cast<const platform::ui::Control*>(sender);
    const std::string text = control ? control->stringValue() : std::string();
    if (text.empty() || !searchPredicate) {
        runningAppsArrayController->setFilterPredicate(std::nullopt);
        return;
    }
    runningAppsArrayController->setFilterPredicate(searchPredicate->withSubstitution({{"value", text}}));
}

void RunningApps::refreshAppSearch() {
    if (runningAppsPopover && runningAppsPopover->isShown()) {
        changePredicate(sessionAppPickSearch.get());
    } else if (session_.triggerPickerShown()) {
        changePredicate(session_.triggerSearchField().get());
    }
}

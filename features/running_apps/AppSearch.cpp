// The pickers' search: a text narrows both pickers to the rows whose name
// contains it, whatever the letter case and accents.

#include "app/AppDelegate.h"
#include "triggers/editor/TriggersPane.h"

void AppDelegate::changePredicate(platform::Object* sender) {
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

void AppDelegate::refreshAppSearch() {
    if (runningAppsPopover && runningAppsPopover->isShown()) {
        changePredicate(sessionAppPickSearch.get());
    } else if (triggers().triggerConfigPopver && triggers().triggerConfigPopver->isShown()) {
        changePredicate(triggers().triggerAppPickSearch.get());
    }
}

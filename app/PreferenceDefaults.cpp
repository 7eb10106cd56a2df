#include "app/AppDelegate.h"
#include "app/DeclaredSettings.h"
#include "core/PreferenceKeys.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/Platform.h"
#include "platform/foundation/Value.h"

using platform::Value;

const Value::Dictionary& registeredPreferenceDefaults() {
    static const Value::Dictionary table = [] {
        Value::Dictionary defaults;
        for (const SettingDeclaration* declared : declaredSettings()) {
            defaults.emplace(declared->key, declared->registered());
        }
        return defaults;
    }();
    return table;
}

void AppDelegate::initializeClass(platform::Platform& platform) {
    platform.log->write("Initializing...");
    const Value::Dictionary& table = registeredPreferenceDefaults();
    // Read before anything is registered: only a saved choice hides the Dock
    // icon, so a first launch shows it although the registered default is 1.
    const int64_t hideDockIcon = platform.defaults->integerForKey(PrefKey::HideDockIcon);
    platform.application->setActivationPolicy(hideDockIcon != 0 ? platform::ui::ActivationPolicy::Accessory
                                                                 : platform::ui::ActivationPolicy::Regular);
    platform.defaults->registerDefaults(table);
    // Times read as the desktop's clock shows them until the person chooses.
    platform.defaults->registerDefaults(
        {{std::string(PrefKey::Use24HourClock), platform.calendar->prefers24HourClock() ? 1 : 0}});
    platform.defaults->synchronize();
    platform.log->write("Done initializing.");
}

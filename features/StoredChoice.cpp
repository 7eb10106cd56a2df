/*
 * Repairs a tag-bound pop-up whose selected tag differs from its setting. It logs the key, resets
 * the setting to its default, and selects the first item if the default still matches no item.
 */
#include "features/StoredChoice.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/ui/PopUpButton.h"

void repairSelectedTag(platform::Log& log, platform::ui::PopUpButton* popUp, platform::Setting<std::int64_t>& setting) {
    // When there is no pop-up, or its tag already matches, nothing is logged or reset.
    if (popUp == nullptr || popUp->selectedTag() == setting.get()) {
        return;
    }
    log.write(platform::format("Failed to load defaults value for key %@", {setting.key()}));
    setting.reset();
    // The selection is compared again after the reset, since the default may differ from the
    // stored value.
    if (popUp->selectedTag() != setting.get()) {
        popUp->selectItemAtIndex(0);
    }
}

/*
 * Applies a stored pop-up position. At load, a stored value the pop-up cannot show is repaired by
 * resetting its setting and selecting the first item.
 */
#include "core/StoredPosition.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/ui/PopUpButton.h"

bool selectStoredPosition(platform::ui::PopUpButton& popUp, const platform::Value& stored) {
    const auto position = stored.asInteger();
    if (!position) {
        return false;
    }
    // -1 is not an index that itemAtIndex could check, so it goes straight to the selection.
    if (*position == -1) {
        return popUp.selectItemAtIndex(-1);
    }
    const auto item = popUp.itemAtIndex(*position);
    return item && !item->isSeparatorItem() && popUp.selectItemAtIndex(*position);
}

void repairStoredPosition(const platform::Ref<platform::ui::PopUpButton>& popUp,
                          platform::Setting<std::int64_t>& setting, platform::UserDefaults& store,
                          platform::Log& log, EmptyChoice empty) {
    if (!popUp) {
        return;
    }
    if (!selectStoredPosition(*popUp, store.object(setting.key()))) {
        log.write(platform::format(kStoredValueUnusable, {setting.key()}));
        setting.reset();
        popUp->selectItemAtIndex(0);
    }
    // This checks the setting after any reset, so a registered default of -1 becomes 0 here, just
    // as a stored -1 does; for example, a stored -1 with FirstItem ends as 0.
    if (empty == EmptyChoice::FirstItem && setting.get() == -1) {
        setting.set(0);
    }
}

/*
 * Gives the system-block note by checking whether the power-assertion service is a
 * SystemBlockGrant that withholds its block. When the grant changes, it rebuilds the session
 * details item and the tooltip, which reads this note.
 */
#include "interface/status/SystemBlockNote.h"

#include "interface/status/StatusMenu.h"
#include "platform/Platform.h"
#include "platform/foundation/Strings.h"
#include "platform/system/SystemBlockGrant.h"

std::string systemBlockNote(platform::Platform& platform) {
    const auto* grant = dynamic_cast<const platform::system::SystemBlockGrant*>(platform.powerAssertions.get());
    if (!grant || !grant->systemBlockWithheld()) return "";
    return platform.strings->localized("status_block_not_held");
}

void showSystemBlockGrant(StatusMenu& status) {
    status.updateSessionDetailsMenuItem(nullptr);
    status.updateStatusItemToolTip();
}

#include <utility>

#include "features/screen_lock/ScreenLock.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"

namespace {

constexpr std::int64_t kScreenLockHelpTopic = 42;

}  // namespace

// Under the heading: what a lock lets the display do, the other ways to lock,
// the lock after a delay without input (its box and delay held by a view of
// their own, shown or hidden as one), and what counts as input.
PaneRows ScreenLock::paneRows(const PaneRows& otherLocks) const {
    PaneRows rows{
        PaneRow{.controls = {{.view = controls.heading}}, .helpTopic = kScreenLockHelpTopic},
        PaneRow::checkbox(allowsDisplaySleep),
    };
    rows.insert(rows.end(), otherLocks.begin(), otherLocks.end());
    PaneRow afterDelay = PaneRow::checkboxWithAmount(afterInactivity, controls.inactivityDelay);
    afterDelay.group = controls.inactivityRow;
    rows.push_back(std::move(afterDelay));
    rows.push_back(PaneRow::checkbox(usesMouse));
    return rows;
}

// The notices of network changes: the platform's notifier of the internet
// connection, counting a cellular connection as reachable, posts each change
// on the local centre, where setUpObservers hands it to networkChanged.

#include "app/ControllerParts.h"
#include "app/SystemNotices.h"

void SystemNotices::startReachabilityNotifier() {
    if (!app_.platform().networkReachability) {
        return;
    }
    app_.platform().networkReachability->setReachableOnCellular(true);
    app_.platform().networkReachability->startNotifier();
}

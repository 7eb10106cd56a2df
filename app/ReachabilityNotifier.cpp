// The notices of network changes: the platform's notifier of the internet
// connection, counting a cellular connection as reachable, posts each change
// on the local centre, where setUpObservers hands it to networkChanged.

#include "app/AppDelegate.h"

void AppDelegate::startReachabilityNotifier() {
    if (!platform_.networkReachability) {
        return;
    }
    platform_.networkReachability->setReachableOnCellular(true);
    platform_.networkReachability->startNotifier();
}

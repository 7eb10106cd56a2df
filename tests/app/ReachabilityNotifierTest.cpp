// The launch starts the notices of network changes.

#include "AppFixture.h"

#include <optional>
#include <string>

#include "platform/sim/SimNetworkReachability.h"
#include "platform/sim/SimWifiNetwork.h"
#include "app/ControllerParts.h"
#include "app/SystemNotices.h"

namespace {

using platform::system::InternetConnection;

// Derives from the before-launch fixture so that the test decides when launch() runs and can show
// that it is the launch that starts the notices.
class ReachabilityNotifier : public AppFixtureBeforeLaunch {
protected:
    platform::sim::SimNetworkReachability& reachability() const { return *sim().system().networkReachability; }
};

// The network name is set before the change is announced, so the refresh that the change causes
// reads "Train" into triggerCurrentSSID.
TEST_F(ReachabilityNotifier, AfterLaunchANetworkChangeRefreshesTheTriggerInputs) {
    launch();
    EXPECT_TRUE(reachability().isNotifying());
    EXPECT_TRUE(reachability().reachableOnCellular());

    sim().system().wifiNetwork->setNetworkName("Train");
    reachability().changeNetwork(InternetConnection::Cellular);
    EXPECT_EQ(app().notices().triggerCurrentSSID, std::optional<std::string>("Train"));
    EXPECT_TRUE(reachability().isReachable());
}

}  // namespace

/*
 * Checks that HostMachineModel reads a product name and chassis from a fake machine folder. A
 * folder for which available() is false still builds, with an empty name and an Unknown chassis. A
 * table then pins how chassisForType maps raw type numbers to Chassis values.
 */
#include <gtest/gtest.h>

#include "platform/host/HostMachineModel.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::host::HostMachineModel;
using platform::system::Chassis;

TEST(HostMachineModelTest, ProductNameAndChassisFromTheFirmware) {
    HostMachineModel laptop(hostFixture("laptop"));
    EXPECT_EQ(laptop.modelName(), "Korvane Test Notebook");
    EXPECT_EQ(laptop.chassis(), Chassis::Portable);
    HostMachineModel desktop(hostFixture("desktop"));
    EXPECT_EQ(desktop.chassis(), Chassis::Stationary);
    EXPECT_FALSE(HostMachineModel::available(hostFixture("discharging")));
    HostMachineModel bare(hostFixture("discharging"));
    EXPECT_EQ(bare.modelName(), "");
    EXPECT_EQ(bare.chassis(), Chassis::Unknown);

    // Only the listed numbers count as portable or stationary; the others, including 0 and the
    // out-of-range 99, must give Unknown. The streamed type names the failing row.
    const std::pair<std::int64_t, Chassis> types[] = {{8, Chassis::Portable},   {9, Chassis::Portable},
                                                      {10, Chassis::Portable},  {31, Chassis::Portable},
                                                      {3, Chassis::Stationary}, {17, Chassis::Stationary},
                                                      {2, Chassis::Unknown},    {0, Chassis::Unknown},
                                                      {99, Chassis::Unknown}};
    for (const auto& [type, chassis] : types) {
        EXPECT_EQ(platform::host::chassisForType(type), chassis) << type;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/host/dbus/RereadOnChange.h"

namespace {

using platform::host::dbus::rereadOnChange;

TEST(RereadOnChangeTest, ABurstIsOneReadAndOneMoreWhenASignalCameDuringIt) {
    std::vector<std::function<void()>> reads;  // each read's "done"
    auto changed = rereadOnChange([&](std::function<void()> done) { reads.push_back(std::move(done)); });

    changed();
    changed();
    changed();
    ASSERT_EQ(reads.size(), 1u);  // never two reads at once
    reads[0]();
    ASSERT_EQ(reads.size(), 2u);  // its answers may predate the later signals
    reads[1]();
    EXPECT_EQ(reads.size(), 2u);  // nothing came meanwhile: no more reads

    changed();
    EXPECT_EQ(reads.size(), 3u);
    changed = nullptr;
    reads[2]();  // finished after the signals' watcher is gone: ignored
    EXPECT_EQ(reads.size(), 3u);
}

}  // namespace

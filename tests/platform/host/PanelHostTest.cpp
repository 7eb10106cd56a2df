// Where the status item's title goes: which panels draw it as a label beside
// the item's picture, told by the program the panel's watcher runs in, and a
// person's choice over that.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/host/panel/PanelHost.h"

namespace {

using platform::host::panel::PanelTitle;

TEST(PanelHost, OnlyThePanelsThatDrawLabelsGetTheTitleAsALabel) {
    const struct {
        const char* program;
        PanelTitle title;
    } cases[] = {{"gnome-shell", PanelTitle::Label},
                 {"ayatana-indicator-application-service", PanelTitle::Label},
                 {"indicator-application-service", PanelTitle::Label},
                 {"wrapper-2.0", PanelTitle::Picture},  // the Xfce panel's plugin, its tray
                 {"kded6", PanelTitle::Picture},
                 {"plasmashell", PanelTitle::Picture},
                 {"", PanelTitle::Picture}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::host::panel::titleShownBy(c.program), c.title) << c.program;
    }
}

TEST(PanelHost, APersonsChoiceIsLabelOrPictureAndAnythingElseLeavesItToThePanel) {
    using platform::host::panel::chosenPanelTitle;
    EXPECT_EQ(chosenPanelTitle("label"), PanelTitle::Label);
    EXPECT_EQ(chosenPanelTitle("picture"), PanelTitle::Picture);
    EXPECT_EQ(chosenPanelTitle("Label"), std::nullopt);
    EXPECT_EQ(chosenPanelTitle(""), std::nullopt);
    EXPECT_EQ(chosenPanelTitle(nullptr), std::nullopt);
}

TEST(PanelHost, TheProgramOfAProcessIsItsExecutablesName) {
    EXPECT_EQ(platform::host::panel::programOfProcess(getpid()), "test_platform_host");
    EXPECT_EQ(platform::host::panel::programOfProcess(0), "");
}

}  // namespace

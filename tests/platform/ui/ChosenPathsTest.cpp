// What a file chooser hands for a person's choice, in each chooser's shape,
// reaches a panel as one path; an open panel tells a folder from a file by
// what the disk holds.
#include <fstream>

#include "platform/ui/ChosenPaths.h"
#include "platform/ui/OpenPanel.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui::testing {
namespace {

class ChosenPathsTest : public UiFixture {};

TEST_F(ChosenPathsTest, EachChoosersShapeOfAChoiceIsOnePath) {
    struct Case {
        const char* handed;
        const char* path;  // nullptr: left out
    };
    const Case cases[] = {
        {"/home/me/Backup", "/home/me/Backup"},            // GTK's own chooser
        {"/home/me/Backup/", "/home/me/Backup"},           // a folder with its closing slash
        {"file:///home/me/Backup/", "/home/me/Backup"},    // a portal's address of a folder
        {"file:///home/me/My%20Drive", "/home/me/My Drive"},
        {"file:///home/me/%C3%A9t%C3%A9.wav", "/home/me/été.wav"},
        {"file://localhost/home/me/a.wav", "/home/me/a.wav"},
        {"/home/me/100%25", "/home/me/100%25"},            // a path is taken as it is
        {"/", "/"},
        {"file:///", "/"},
        {"smb://server/share", nullptr},
        {"file://server/share/a.wav", nullptr},
        {"file:///home/me/broken%2", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handed);
        const ChosenPaths chosen = chosenPaths({c.handed});
        if (c.path != nullptr) {
            EXPECT_EQ(chosen.paths, std::vector<std::string>{c.path});
            EXPECT_TRUE(chosen.leftOut.empty());
        } else {
            EXPECT_TRUE(chosen.paths.empty());
            EXPECT_EQ(chosen.leftOut, std::vector<std::string>{c.handed});
        }
    }
}

// A folder comes without a closing "/": the disk says what a path is. A
// folder named like a sound is still no sound, a file no folder.
TEST_F(ChosenPathsTest, AnOpenPanelTakesOnlyTheKindItChoosesByWhatTheDiskHolds) {
    const auto takes = folder_ / "Takes.wav";
    std::filesystem::create_directories(takes);
    const auto sound = folder_ / "bell.wav";
    std::ofstream(sound) << "RIFF";
    const auto gone = folder_ / "Gone";
    struct Case {
        const char* what;
        bool folders;
        std::string handed;
        std::string url;  // empty: refused
    };
    const Case cases[] = {
        {"a folder for folders", true, takes.string(), takes.string()},
        {"a folder's address for folders", true, "file://" + takes.string() + "/", takes.string()},
        {"a file for folders", true, sound.string(), ""},
        {"a folder no longer there for folders", true, gone.string(), gone.string()},
        {"a sound for sounds", false, sound.string(), sound.string()},
        {"a folder named like a sound for sounds", false, takes.string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto panel = std::make_shared<OpenPanel>(app);
        panel->setCanChooseDirectories(c.folders);
        panel->setCanChooseFiles(!c.folders);
        if (!c.folders) panel->setAllowedFileTypes({"wav"});
        user.answerNextPanel({true, {c.handed}});
        EXPECT_EQ(panel->runModal(), c.url.empty() ? PanelResponse::Cancel : PanelResponse::OK);
        EXPECT_EQ(panel->url(), c.url);
    }
}

}  // namespace
}  // namespace platform::ui::testing

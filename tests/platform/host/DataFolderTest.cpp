// Korvane's data is found from the program's own place: in an installation
// under any prefix, in the build tree, or where $KORV_RESOURCES says.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/host/DataFolder.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

struct Layout {
    const char* name;
    std::string strings;       // where the strings table is, below the folder ("": nowhere)
    std::string program;       // the program, below the folder
    std::optional<std::string> configured;  // $KORV_RESOURCES, below the folder
    std::string found;         // the data folder expected, below the folder ("": none)
};

TEST(DataFolderTest, IsFoundBesideTheProgramWhereverItIsInstalled) {
    const Layout layouts[] = {
        {"installed", "usr/share/korvane", "usr/lib/korvane/korvane", std::nullopt, "usr/share/korvane"},
        {"installed elsewhere", "opt/k/share/korvane", "opt/k/lib/korvane/korvane", std::nullopt, "opt/k/share/korvane"},
        {"build tree", "build/share/korvane", "build/korvane", std::nullopt, "build/share/korvane"},
        {"configured", "usr/share/korvane", "usr/lib/korvane/korvane", "mine", "mine"},
        {"a share folder without the strings", "", "usr/lib/korvane/korvane", std::nullopt, ""},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        TemporaryFolder root;
        if (!layout.strings.empty()) root.write(layout.strings + "/Localizable.strings", "\"a\" = \"b\";\n");
        root.write("usr/share/korvane/Sounds/Ping.wav", "");
        root.write(layout.program, "");
        const auto env = [&](std::string_view name) -> std::optional<std::string> {
            if (name == "KORV_RESOURCES" && layout.configured) return (root.path() / *layout.configured).string();
            return std::nullopt;
        };
        const auto found = platform::host::dataFolder(env, root.path() / layout.program, "../../share/korvane");
        EXPECT_EQ(found, layout.found.empty() ? std::filesystem::path{} : root.path() / layout.found);
    }
}

}  // namespace

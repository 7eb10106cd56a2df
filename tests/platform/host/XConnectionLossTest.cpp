// Xlib ends the process when a display's server goes, unless the display says
// otherwise: every display the program opens must go through the one opener
// that hands the loss to the program's shut-down.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(XConnectionLossTest, EveryXlibDisplayIsOpenedWithItsLossHandled) {
    const std::filesystem::path root = KORV_SOURCE_DIR;
    const std::filesystem::path opener = root / "platform/host/x11/XDisplayOpening.cpp";
    std::vector<std::string> bare;
    for (const char* folder : {"app", "platform", "features", "interface", "triggers", "drawing"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (entry.path() == opener || (extension != ".cpp" && extension != ".h")) continue;
            std::ifstream file(entry.path());
            const std::string text{std::istreambuf_iterator<char>(file), {}};
            if (text.find("XOpenDisplay(") != std::string::npos) bare.push_back(entry.path().string());
        }
    }
    EXPECT_TRUE(bare.empty()) << "XOpenDisplay outside x11::openDisplay in " << ::testing::PrintToString(bare);
}

}  // namespace

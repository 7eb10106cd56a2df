#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/platform/host/SpawnProcess.h"

namespace {

namespace fs = std::filesystem;

// A copy of Korvane's folder layout in a temporary place (with a space in its
// name): the helper at libexec/korvane-login-helper, and, when asked, a
// stand-in program at ./korvane that leaves a marker file when started (its
// path, then its arguments).
class HelperTree {
public:
    explicit HelperTree(bool withProgram) {
        std::string pattern = (fs::temp_directory_path() / "korv helper-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        root_ = pattern;
        fs::create_directories(root_ / "libexec");
        fs::copy_file(KORV_LOGIN_HELPER, helper());
        if (withProgram) {
            std::ofstream(root_ / "korvane")
                << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$0\" \"$*\" > \"$(dirname \"$0\")/started\"\n";
            fs::permissions(root_ / "korvane", fs::perms::owner_all);
        }
    }
    ~HelperTree() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path helper() const { return root_ / "libexec" / "korvane-login-helper"; }
    fs::path marker() const { return root_ / "started"; }

    // Runs the helper from another folder, as the desktop would, and answers
    // its exit status.
    int runHelper() const {
        const pid_t child = spawnProcess({helper().string()}, {.folder = "/"});
        if (child < 0) return -1;
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool markerAppears() const {
        for (int i = 0; i < 100; ++i) {
            if (fs::exists(marker()) && fs::file_size(marker()) > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    fs::path root_;
};

TEST(LoginHelper, StartsTheProgramAtItsFixedPlaceAndEnds) {
    HelperTree tree(true);
    EXPECT_EQ(tree.runHelper(), 0);
    ASSERT_TRUE(tree.markerAppears());
    std::ifstream marker(tree.marker());
    std::string started;
    std::string arguments;
    std::getline(marker, started);
    std::getline(marker, arguments);
    EXPECT_EQ(fs::path(started), tree.helper().parent_path().parent_path() / "korvane");
    EXPECT_EQ(arguments, "--at-login") << "a Korvane that runs already opens nothing for it";
}

TEST(LoginHelper, EndsWithSuccessWhenTheProgramIsMissing) {
    HelperTree tree(false);
    EXPECT_EQ(tree.runHelper(), 0);
}

}  // namespace

/*
 * Checks that login registration is a desktop entry in the given autostart folder.
 * autostartEntryText writes the helper's path, escaped, into TryExec and Exec. setRegistered
 * writes that entry or deletes it. isRegistered counts an entry only if Hidden=true is absent from
 * its [Desktop Entry] group and the program its Exec line starts is this helper. Without a folder,
 * both calls fail and a message is logged.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/host/login/AutostartLoginItems.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::host::AutostartLoginItems;

TEST(AutostartLoginItems, TheEntryQuotesAnAwkwardHelperPathAsDesktopEntriesRequire) {
    // A space, a double quote, a backslash, a dollar and a percent sign.
    const std::string text = platform::host::autostartEntryText("/home/a b/k\"o\\r$v%ane/libexec/korvane-login-helper");
    EXPECT_EQ(text,
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Korvane\n"
              "Comment=Starts Korvane when you log in\n"
              "TryExec=/home/a b/k\"o\\\\r$v%ane/libexec/korvane-login-helper\n"
              "Exec=\"/home/a b/k\\\\\"o\\\\\\\\r\\\\$v%%ane/libexec/korvane-login-helper\"\n"
              "Terminal=false\n"
              "NoDisplay=true\n"
              "X-GNOME-Autostart-enabled=true\n");
    // A path with nothing to escape goes into Exec unquoted and unchanged.
    EXPECT_EQ(platform::host::execLineArgument("/usr/lib/korvane/libexec/korvane-login-helper"),
              "/usr/lib/korvane/libexec/korvane-login-helper");
}

TEST(AutostartLoginItems, SwitchingOnWritesTheEntryAndSwitchingOffRemovesIt) {
    TemporaryFolder config;
    platform::Log log(platform::Log::Sink::Capture);
    // The test does not make the autostart subfolder before the first setRegistered writes its
    // entry there.
    AutostartLoginItems items(config.path() / "autostart", log);
    const std::filesystem::path helper = "/opt/k/libexec/korvane-login-helper";

    EXPECT_FALSE(items.isRegistered(helper));
    ASSERT_TRUE(items.setRegistered(helper, true));
    // The file holds exactly the text that autostartEntryText builds, read with a limit of 4096
    // bytes.
    EXPECT_EQ(platform::files::readFile(config.path() / "autostart" / "com.qz.Korvane.desktop", 4096),
              platform::host::autostartEntryText(helper));
    EXPECT_TRUE(items.isRegistered(helper));

    ASSERT_TRUE(items.setRegistered(helper, false));
    EXPECT_FALSE(platform::files::exists(items.entryPath()));
    EXPECT_FALSE(items.isRegistered(helper));
    // Switching off when no entry exists still succeeds.
    EXPECT_TRUE(items.setRegistered(helper, false));  // nothing left to remove
}

TEST(AutostartLoginItems, AnEntryTheDesktopSwitchedOffIsNotRegistered) {
    TemporaryFolder config;
    platform::Log log(platform::Log::Sink::Capture);
    AutostartLoginItems items(config.path(), log);
    // Spaces around the = still make Hidden count, but a Hidden key under another group such as
    // [Other] is ignored.
    config.write("com.qz.Korvane.desktop", "[Desktop Entry]\nExec=x\nHidden = true\n");
    EXPECT_FALSE(items.isRegistered("x"));
    config.write("com.qz.Korvane.desktop", "[Desktop Entry]\nExec=x\n[Other]\nHidden=true\n");
    EXPECT_TRUE(items.isRegistered("x"));
}

// After Korvane moved or was installed again, login would start the helper
// the entry names: the box reads ticked only for this installation's helper.
TEST(AutostartLoginItems, OnlyAnEntryThatStartsThisInstallationsHelperIsRegistered) {
    TemporaryFolder config;
    platform::Log log(platform::Log::Sink::Capture);
    AutostartLoginItems items(config.path(), log);
    const std::string awkward = "/home/a b/k\"o\\r$v%ane/libexec/korvane-login-helper";
    struct Case {
        std::string exec;
        std::filesystem::path helper;
        bool registered;
    };
    // Arguments after the program are ignored, and a path through bin/.. matches the plain libexec
    // path. A different directory, or an empty Exec, does not count. The awkward path's escaped
    // Exec form reads back as that same path.
    const Case cases[] = {
        {"/opt/k/libexec/korvane-login-helper", "/opt/k/libexec/korvane-login-helper", true},
        {"/opt/old/libexec/korvane-login-helper", "/opt/k/libexec/korvane-login-helper", false},
        {"/opt/k/libexec/korvane-login-helper --quiet", "/opt/k/libexec/korvane-login-helper", true},
        {"/opt/k/bin/../libexec/korvane-login-helper", "/opt/k/libexec/korvane-login-helper", true},
        {platform::host::execLineArgument(awkward), awkward, true},
        {platform::host::execLineArgument(awkward), "/home/a b/korvane-login-helper", false},
        {"", "/opt/k/libexec/korvane-login-helper", false},
    };
    for (const Case& c : cases) {
        config.write("com.qz.Korvane.desktop", "[Desktop Entry]\nType=Application\nExec=" + c.exec + "\n");
        EXPECT_EQ(items.isRegistered(c.helper), c.registered) << c.exec;
    }
}

TEST(AutostartLoginItems, WithoutAConfigurationFolderNothingIsRegistered) {
    platform::Log log(platform::Log::Sink::Capture);
    // An empty path stands for no configuration folder.
    AutostartLoginItems items({}, log);
    EXPECT_FALSE(items.setRegistered("/x", true));
    EXPECT_FALSE(items.isRegistered("/x"));
    EXPECT_TRUE(log.contains("cannot be started at login"));
}

}  // namespace

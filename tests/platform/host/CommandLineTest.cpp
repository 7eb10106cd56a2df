// The shipped programs' own options: they answer from the command line
// alone, without starting Korvane or calling it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/AppVersion.h"
#include "features/scripting/ScriptCommandNames.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/RunProgram.h"

namespace {

struct OptionCase {
    const char* program;
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;  // a text the standard output holds ("" : it is empty)
    std::string err;  // the same for standard error
};

class CommandLineTest : public ::testing::TestWithParam<OptionCase> {};

const std::string kVersion(kAppShortVersion);

TEST_P(CommandLineTest, AnswersWithoutStartingOrCallingKorvane) {
    const OptionCase& c = GetParam();
    TemporaryFolder home;
    std::vector<std::string> args{c.program};
    args.insert(args.end(), c.arguments.begin(), c.arguments.end());
    // A call would find no bus there (korvane-ctl's status 3), and a start
    // would leave its lock and folders in the home.
    const auto result = runProgram(args, {"HOME=" + home.path().string(), "LANG=C.UTF-8",
                                          "XDG_RUNTIME_DIR=" + home.path().string(),
                                          "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home.path() / "no-bus").string(),
                                          "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + (home.path() / "no-bus").string()});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
    if (c.out.empty()) {
        EXPECT_EQ(result.out, "");
    } else {
        EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
    }
    if (c.err.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "the program started";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, CommandLineTest,
    ::testing::Values(
        OptionCase{KORV_PROGRAM_PATH, {"--help"}, 0, "usage: korvane [--help | --version | --at-login | --restart]\n", ""},
        OptionCase{KORV_PROGRAM_PATH, {"--at-login", "--help"}, 0, "--at-login     the login helper's start", ""},
        OptionCase{KORV_PROGRAM_PATH, {"--at-login", "-x"}, 2, "", "unknown option -x\nusage:"},
        OptionCase{KORV_PROGRAM_PATH, {"-h"}, 0, "-V, --version", ""},
        OptionCase{KORV_PROGRAM_PATH, {"--version"}, 0, "korvane " + kVersion + " (build ", ""},
        OptionCase{KORV_PROGRAM_PATH, {"-V"}, 0, "korvane " + kVersion, ""},
        OptionCase{KORV_PROGRAM_PATH, {"--frobnicate"}, 2, "", "korvane: unknown option --frobnicate\nusage: korvane"},
        OptionCase{KORV_PROGRAM_PATH, {"--help", "-x"}, 2, "", "unknown option -x\nusage:"},
        OptionCase{KORV_PROGRAM_PATH, {"session"}, 2, "", "unexpected argument session\nusage:"},
        OptionCase{KORV_CTL_PATH, {"--help"}, 0, "usage: korvane-ctl COMMAND [KEY=VALUE ...]", ""},
        OptionCase{KORV_CTL_PATH, {"-h"}, 0, "5 Korvane busy (try again)", ""},
        OptionCase{KORV_CTL_PATH, {"--version"}, 0, "korvane-ctl " + kVersion + "\n", ""},
        OptionCase{KORV_CTL_PATH, {"-V"}, 0, "korvane-ctl " + kVersion, ""},
        OptionCase{KORV_CTL_PATH, {"--frobnicate"}, 2, "", "korvane-ctl: unknown option --frobnicate\nusage:"},
        OptionCase{KORV_CTL_PATH, {}, 2, "", "no command given\nusage:"},
        OptionCase{KORV_CTL_PATH, {"--"}, 2, "", "no command given\nusage:"},
        OptionCase{KORV_CTL_PATH, {"start new session", "duration"}, 2, "", "KEY=VALUE, not \"duration\"\nusage:"},
        // After "--" a word is the command, sent as it is: nobody answers here.
        OptionCase{KORV_CTL_PATH, {"--", "end session"}, 3, "", "Korvane is not running"},
        // Korvane answers true to any name: a name that is no command is
        // refused before any call, with the names there are.
        OptionCase{KORV_CTL_PATH, {"--", "--help"}, 2, "", "\"--help\" is not a command; the commands are:\n"},
        OptionCase{KORV_CTL_PATH, {"foobar"}, 2, "", "\"foobar\" is not a command; the commands are:\n  \"start new session\""},
        OptionCase{KORV_CTL_PATH, {"end sesion"}, 2, "", "\"end sesion\" is not a command"},
        OptionCase{KORV_CTL_PATH, {"quit"}, 2, "", "\"Rizor Avude is enabled\""},
        OptionCase{KORV_CTL_PATH, {"End Session"}, 2, "", "\"End Session\" is not a command"},
        OptionCase{KORV_CTL_PATH, {"end session "}, 2, "", "\"end session \" is not a command"},
        OptionCase{KORV_CTL_PATH, {""}, 2, "", "\"\" is not a command"},
        OptionCase{KORV_CTL_PATH, {"foobar", "duration=5"}, 2, "", "\"disable Rizor Avude\"\nusage:"}));

// Every name Korvane performs passes the client's check and is sent (nobody
// answers here), and the refusal of any other name lists it.
TEST(KorvaneCtlCommandNamesTest, EveryCommandIsSentAndListedWhenANameIsRefused) {
    TemporaryFolder home;
    const std::vector<std::string> noBus{"DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home.path() / "no-bus").string()};
    const auto refused = runProgram({KORV_CTL_PATH, "foobar"}, noBus);
    ASSERT_EQ(refused.exitCode, 2);
    for (const ScriptCommandName& command : kScriptCommandNames) {
        const std::string name(command.name);
        EXPECT_NE(refused.err.find("\"" + name + "\""), std::string::npos) << name;
        const auto sent = runProgram({KORV_CTL_PATH, name}, noBus);
        EXPECT_EQ(sent.exitCode, 3) << name << ": " << sent.err;
    }
}

// Every command Korvane performs is in korvane-ctl's help, and every option
// of "start new session".
TEST(KorvaneCtlHelpTest, ListsEveryCommandAndOption) {
    const auto help = runProgram({KORV_CTL_PATH, "--help"}, {});
    ASSERT_EQ(help.exitCode, 0);
    for (const char* word :
         {"\"start new session\"", "\"end session\"", "\"give molecule\"", "\"enable Triggers\"", "\"disable Triggers\"",
          "\"enable Rizor Avude\"", "\"disable Rizor Avude\"", "\"session is active\"", "\"display sleep allowed\"",
          "\"prevent display sleep\"", "\"allow display sleep\"", "\"screen saver allowed\"", "\"prevent screen saver\"",
          "\"allow screen saver\"", "\"closed display mode enabled\"", "\"disable closed display mode\"",
          "\"enable closed display mode\"", "\"session time remaining\"", "\"session is Trigger\"",
          "\"Triggers are enabled\"", "\"Rizor Avude is enabled\"", "duration=", "interval=", "displaySleepAllowed=",
          "--help", "--version"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    for (const ScriptCommandName& command : kScriptCommandNames) {
        EXPECT_NE(help.out.find("\"" + std::string(command.name) + "\""), std::string::npos) << command.name;
    }
}

}  // namespace

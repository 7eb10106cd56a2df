/*
 * Tests the strings-table parser on quoted key-value entries that end in ';', on comments, escapes
 * and entries made of a lone key. A malformed entry is skipped with a problem that names its line,
 * and the rest of the table still loads. Text that is not valid UTF-8 makes the whole parse fail.
 * load sends problems and unreadable files to a log and still returns what it could read.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

using platform::Log;
using platform::StringsTable;

TEST(StringsTest, ParsesEntriesEscapesAndComments) {
    const char* text =
        "\xEF\xBB\xBF// Menu\n"
        "\"menu_quit\" = \"Quit\";\n"
        "/* a comment\n   over two lines */ \"quoted\" = \"Say \\\"hi\\\" \\\\ now\";\n"
        "\"lines\"=\"one\\ntwo\\tthree\"; \"same_line\" = \"yes\"; // trailing\n"
        "\"units\" = \"\\U00e9\\U2713 \\UD83D\\UDE00\";\n"
        "\"utf8\" = \"Zoë ✓\";\n"
        "\"Keep awake\";\n"
        "\"spaced\"  /* between */ =\t\"value\" ;\n";
    std::vector<std::string> problems;
    // parse returns something that tests as a bool, and it fills the optional problems list, so
    // the test can also check that nothing was flagged.
    auto table = StringsTable::parse(text, &problems);
    ASSERT_TRUE(table);
    // gtest builds the streamed message only when the check fails, so front() is reached only when
    // the list has an entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // There are eight entries: the lone-key entry counts as one, and comments, even the one
    // between a key and its '=', add none.
    EXPECT_EQ(table->size(), 8u);
    EXPECT_EQ(table->localized("menu_quit"), "Quit");
    EXPECT_EQ(table->localized("quoted"), "Say \"hi\" \\ now");
    EXPECT_EQ(table->localized("lines"), "one\ntwo\tthree");
    EXPECT_EQ(table->localized("same_line"), "yes");
    // The \U escapes become UTF-8 text, and a pair of halves written as two escapes joins into one
    // character, as the expected value shows.
    EXPECT_EQ(table->localized("units"), "é✓ 😀");
    EXPECT_EQ(table->localized("utf8"), "Zoë ✓");
    // An entry that is just a quoted key followed by ';' maps the key to itself.
    EXPECT_EQ(table->localized("Keep awake"), "Keep awake");
    EXPECT_EQ(table->localized("spaced"), "value");
}

TEST(StringsTest, MissingKeyGivesTheKey) {
    auto table = StringsTable::parse("\"a\" = \"A\";");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->localized("not_there"), "not_there");
    EXPECT_FALSE(table->contains("not_there"));
    // A default-constructed table is empty and also falls back to the key.
    EXPECT_EQ(StringsTable().localized("a"), "a");
}

TEST(StringsTest, MalformedLineIsSkippedAndTheRestLoads) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"bad\" = \"no semicolon\"", "expected ';'"},
        {"\"bad\" \"no equals\";", "expected '='"},
        {"\"bad\" = \"unterminated;", "unterminated"},
        {"bad = \"unquoted key\";", "expected a quoted text"},
        {"\"bad\" = \"\\U12G4\";", "hex digits"},
        {"\"bad\" = ;", "expected a quoted text"},
    };
    for (const auto& [line, problem] : cases) {
        std::string text = std::string("\"before\" = \"B\";\n") + line + "\n\"after\" = \"A\";\n";
        std::vector<std::string> problems;
        auto table = StringsTable::parse(text, &problems);
        ASSERT_TRUE(table) << line;
        EXPECT_EQ(table->localized("before"), "B") << line;
        EXPECT_EQ(table->localized("after"), "A") << line;
        EXPECT_FALSE(table->contains("bad")) << line;
        ASSERT_EQ(problems.size(), 1u) << line;
        // The problem text carries both the line number and the specific fault.
        EXPECT_NE(problems[0].find("line 2: "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(problem), std::string::npos) << problems[0];
    }
}

TEST(StringsTest, UnterminatedCommentEndsTheTableWithAProblem) {
    std::vector<std::string> problems;
    // The unclosed comment swallows the rest of the input, so "b" is never read while "a" before
    // it stays; the parse still succeeds and reports one problem.
    auto table = StringsTable::parse("\"a\" = \"A\";\n/* never closed\n\"b\" = \"B\";", &problems);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->size(), 1u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("unterminated comment"), std::string::npos);
}

TEST(StringsTest, TextThatIsNotUtf8IsRejected) {
    // Bytes that are not valid UTF-8 make parse give an empty result for the whole text, unlike a
    // malformed entry, which is only skipped.
    EXPECT_FALSE(StringsTable::parse("\"a\" = \"\xC3\x28\";"));
    EXPECT_FALSE(StringsTable::parse("\"a\" = \"\xED\xA0\x80\";"));  // an encoded surrogate half
}

TEST(StringsTest, LoadLogsProblemsAndUnreadableFiles) {
    // Naming the folder by process id keeps runs in separate processes from sharing one file.
    auto folder = std::filesystem::temp_directory_path() / ("korv-strings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto path = folder / "Localizable.strings";
    std::ofstream(path) << "\"ok\" = \"Fine\";\n\"broken\" = \"oops\n";

    Log log(Log::Sink::Capture);
    auto table = StringsTable::load(path, log);
    EXPECT_EQ(table.localized("ok"), "Fine");
    // load logs each problem prefixed with the file name and line, and still returns the entries
    // that parsed.
    EXPECT_TRUE(log.contains("Localizable.strings at line 2"));

    log.clear();
    // A missing file gives an empty table and a log line instead of a failure.
    auto missing = StringsTable::load(folder / "Missing.strings", log);
    EXPECT_EQ(missing.size(), 0u);
    EXPECT_TRUE(log.contains("Could not read the strings table"));
    std::filesystem::remove_all(folder);
}

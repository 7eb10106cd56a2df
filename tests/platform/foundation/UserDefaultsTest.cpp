/*
 * Tests a preferences store kept in one property-list file. Reads go through stored values first
 * and then registered defaults, change observers hear real changes, and synchronize saves to disk.
 * Most tests check what reaches disk: each saved file must be strict XML that the next load
 * accepts, and text that cannot be carried is refused with a log line. Damaged files are moved
 * aside under a free .corrupt name, and unreadable files are never saved over. Temporaries left by
 * killed saves are removed, and temporaries still being written are kept. Each test works in a
 * fresh temporary folder that the fixture deletes afterwards.
 */
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/XmlPropertyList.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so binary and non-UTF-8 content compares exactly.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns a folder's entry names sorted, because directory order is unspecified, so tests can
// compare whole listings and catch leftover temporaries or extra .corrupt copies.
std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class UserDefaultsTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in place and creates a folder of its own for each test. The store's
    // file sits in a prefs subfolder that does not exist yet, so the first save must create it.
    UserDefaultsTest() {
        std::string pattern = (fs::temp_directory_path() / "korv-defaults-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        file_ = folder_ / "prefs" / std::string(kDefaultsFileName);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~UserDefaultsTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    fs::path file_;
    Log log_{Log::Sink::Capture};
};

TEST_F(UserDefaultsTest, ReadsWorkBeforeAnythingIsRegisteredOrStored) {
    UserDefaults defaults(file_, log_);
    EXPECT_TRUE(defaults.object("Anything").isNull());
    EXPECT_EQ(defaults.integerForKey("Anything"), 0);
    EXPECT_FALSE(defaults.boolForKey("Anything"));
    EXPECT_EQ(defaults.doubleForKey("Anything"), 0.0);
    EXPECT_EQ(defaults.stringForKey("Anything"), "");
    EXPECT_FALSE(defaults.arrayForKey("Anything"));
    EXPECT_TRUE(defaults.persistentKeys().empty());
    // Having no file on disk is a normal start and logs nothing.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(UserDefaultsTest, ChangeObserversHearEachRealChangeUntilRemoved) {
    UserDefaults defaults(file_, log_);
    std::vector<std::string> heard;
    const auto id = defaults.addChangeObserver([&heard](std::string_view key) { heard.emplace_back(key); });
    defaults.setInteger("Default Duration", 5);
    defaults.setInteger("Default Duration", 5);  // the same value again is no change
    defaults.removeObject("Default Duration");
    // Removing a key that was never stored is no change either. reload then sends one notification
    // with an empty key, as the expected list shows.
    defaults.removeObject("Never Stored");
    defaults.reload();
    EXPECT_EQ(heard, (std::vector<std::string>{"Default Duration", "Default Duration", ""}));
    // Once the observer is removed by the id that addChangeObserver returned, it hears nothing
    // more.
    defaults.removeChangeObserver(id);
    defaults.setBool("Allow Display Sleep", true);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(UserDefaultsTest, StoredValuesLieOverRegisteredDefaults) {
    UserDefaults defaults(file_, log_);
    defaults.registerDefaults({{"Default Duration", 3}, {"Allow Display Sleep", false}});
    EXPECT_EQ(defaults.integerForKey("Default Duration"), 3);
    // contains reports only stored values, never registered defaults.
    EXPECT_FALSE(defaults.contains("Default Duration"));

    defaults.setInteger("Default Duration", 5);
    defaults.setBool("Allow Display Sleep", true);
    defaults.setString("Drive Wake Interval", "30");
    EXPECT_EQ(defaults.integerForKey("Default Duration"), 5);
    EXPECT_TRUE(defaults.contains("Default Duration"));
    // persistentKeys lists only stored keys, in sorted order.
    EXPECT_EQ(defaults.persistentKeys(),
              (std::vector<std::string>{"Allow Display Sleep", "Default Duration", "Drive Wake Interval"}));
    EXPECT_EQ(defaults.dictionaryRepresentation(),
              (Value::Dictionary{{"Allow Display Sleep", true}, {"Default Duration", 5}, {"Drive Wake Interval", "30"}}));

    defaults.removeObject("Default Duration");
    EXPECT_EQ(defaults.integerForKey("Default Duration"), 3);
    EXPECT_FALSE(defaults.contains("Default Duration"));
    // Setting a null Value removes the key the way removeObject does, so the bool falls back to
    // its registered false.
    defaults.setObject("Allow Display Sleep", Value());
    EXPECT_FALSE(defaults.boolForKey("Allow Display Sleep"));
    EXPECT_EQ(defaults.persistentKeys(), std::vector<std::string>{"Drive Wake Interval"});

    // Registering again replaces the default that an unstored key reads as.
    defaults.registerDefaults({{"Default Duration", 4}});
    EXPECT_EQ(defaults.integerForKey("Default Duration"), 4);
}

TEST_F(UserDefaultsTest, TypedReadsConvertOrReadAsZeroAndObjectTellsWhy) {
    UserDefaults defaults(file_, log_);
    defaults.setObject("bool", true);
    defaults.setObject("integer", 7);
    defaults.setObject("real", 2.75);
    defaults.setObject("numeric text", "12 minutes");
    defaults.setObject("data", Value::data({1, 2, 3}));
    defaults.setObject("list", Value::array({1}));

    // Values convert between kinds: a bool reads as 1, a real is cut toward zero (2.75 gives 2),
    // and text with a leading number reads as that number ("12 minutes" gives 12).
    EXPECT_EQ(defaults.integerForKey("bool"), 1);
    EXPECT_TRUE(defaults.boolForKey("integer"));
    EXPECT_EQ(defaults.integerForKey("real"), 2);
    EXPECT_EQ(defaults.integerForKey("numeric text"), 12);
    EXPECT_EQ(defaults.doubleForKey("integer"), 7.0);
    EXPECT_EQ(defaults.stringForKey("integer"), "7");
    EXPECT_EQ(defaults.stringForKey("real"), "2.75");
    EXPECT_EQ(defaults.stringForKey("bool"), "1");

    // Wrong kinds read as neutral values; object() shows what is really there.
    EXPECT_EQ(defaults.integerForKey("data"), 0);
    EXPECT_TRUE(defaults.object("data").isData());
    EXPECT_EQ(defaults.stringForKey("list"), "");
    EXPECT_FALSE(defaults.arrayForKey("integer"));
    EXPECT_FALSE(defaults.dictionaryForKey("list"));
    EXPECT_EQ(defaults.arrayForKey("list"), Value::Array{1});
    // Each typed accessor returns its value only when the stored kind matches.
    EXPECT_EQ(defaults.dataForKey("data"), (Value::Data{1, 2, 3}));
}

TEST_F(UserDefaultsTest, SynchronizeWritesOnlyThePersistentDomainAndReloadsIt) {
    Value::Dictionary stored{
        {"Enable Triggers", true},
        {"Low Battery Percent", 20},
        {"Mouse Movement Smoothness", 0.5},
        {"Drive Wake Interval", "30"},
        {"CustomActiveImage", Value::data({0x89, 'P', 'N', 'G'})},
        {"Last Session Start", Date{1700000000}},
        {"Triggers", Value::array({Value::dictionary({{"Type", 2}, {"Enabled", false}})})},
    };
    {
        UserDefaults defaults(file_, log_);
        // The registered default must not reach the file; only values set with setObject are
        // persistent.
        defaults.registerDefaults({{"Registered Only", 9}});
        for (const auto& [key, value] : stored) defaults.setObject(key, value);
        ASSERT_TRUE(defaults.synchronize());
    }
    auto onDisk = readPropertyListFile(file_);
    ASSERT_TRUE(onDisk);
    // The file holds exactly the stored dictionary, and every kind, including data, a date and
    // nested records, survives the round trip.
    EXPECT_EQ(*onDisk, Value(stored));

    UserDefaults reopened(file_, log_);
    EXPECT_EQ(reopened.dictionaryRepresentation(), stored);
    // true comes back as a bool, not as the integer 1.
    EXPECT_TRUE(reopened.object("Enable Triggers").isBool());

    reopened.setInteger("Low Battery Percent", 35);
    // reload discards the unsaved 35 and reads the 20 that is on disk, and none of this logs
    // anything.
    EXPECT_TRUE(reopened.reload());
    EXPECT_EQ(reopened.integerForKey("Low Battery Percent"), 20);
    EXPECT_TRUE(log_.lines().empty());
}

// Whether Python's plistlib, whose expat parser refuses anything that is not
// well-formed XML, reads the file.
bool strictReaderAccepts(const fs::path& file) {
    // std::system returns a wait status, so only a normal exit with code 0 counts as accepted;
    // stderr is discarded so that a refusal stays quiet.
    const std::string command = "/usr/bin/python3 -c 'import plistlib,sys; plistlib.load(open(sys.argv[1],\"rb\"))' '" +
                                file.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(UserDefaultsTest, EverySavedFileIsStrictXmlAndNoTextIsCutOrMangled) {
    struct Case {
        const char* label;
        std::string key;
        std::string text;
        bool carried;  // false: refused, the earlier value stays
    };
    // Each row writes the text twice, once as a top-level string that follows an earlier value for
    // the same key, and once inside a nested record. This checks both the direct path and the
    // nested path.
    const Case cases[] = {
        {"markup characters", "<&>\"'", "]]> <!-- & --> &amp; <![CDATA[", true},
        {"line ends and tabs", "a\tb", "one\r\ntwo\rthree\n", true},
        {"beyond the basic plane", "\xF0\x9F\x98\x80", "\xE2\x80\xA6\xF0\x9F\x8C\x99", true},
        {"NUL inside a text", "nul", std::string("before\0after", 12), false},
        {"NUL inside a key", std::string("k\0ey", 4), "x", false},
        {"key that is not UTF-8", "caf\xE9", "x", false},
        {"text that is not UTF-8", "latin", "caf\xE9", false},
        {"overlong form", "overlong", "\xC0\xAF", false},
        {"encoded surrogate", "surrogate", "\xED\xA0\x80", false},
        {"control character", "bell", "ring\x07", false},
        {"escape sequence", "terminal", "\x1B[2J", false},
        {"non-character", "fffe", "\xEF\xBF\xBE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removing the folder first makes every row start from no file.
        fs::remove_all(file_.parent_path());
        log_.clear();
        UserDefaults defaults(file_, log_);
        defaults.setString("before", "kept");
        defaults.setString(c.key, "earlier");
        defaults.setObject("list", Value::array({Value::dictionary({{c.key, c.text}})}));
        defaults.setString(c.key, c.text);
        // synchronize succeeds even when a value is refused, because it leaves that value out and
        // saves the rest.
        ASSERT_TRUE(defaults.synchronize());
        EXPECT_TRUE(strictReaderAccepts(file_));

        UserDefaults reopened(file_, log_);
        EXPECT_EQ(reopened.stringForKey("before"), "kept");
        if (c.carried) {
            EXPECT_EQ(reopened.stringForKey(c.key), c.text);
            EXPECT_EQ(reopened.object("list"), Value::array({Value::dictionary({{c.key, c.text}})}));
            EXPECT_TRUE(log_.lines().empty());
        } else {
            // A refused text under a key that is valid XML text leaves the earlier value in place,
            // while a refused key is never stored at all and reads as empty.
            EXPECT_EQ(reopened.object(c.key).isNull() ? "" : reopened.stringForKey(c.key),
                      isXmlText(c.key) ? "earlier" : "");
            // A list that holds a refused value is dropped as a whole, not saved with the bad
            // entry cut out.
            EXPECT_TRUE(reopened.object("list").isNull());
            // A refused key adds one more log line than a refused text under a valid key.
            EXPECT_EQ(log_.lines().size(), isXmlText(c.key) ? 2u : 3u);
        }
    }
}

TEST_F(UserDefaultsTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    // Each row is one way a file can fail to load: bytes that do not parse, a cut-off file, the
    // wrong top-level kind, an empty file, or a key or text that the loader refuses.
    const Case cases[] = {
        {"not a property list", "garbage \x01\x02"},
        {"truncated", "<plist version=\"1.0\"><dict><key>Enable Triggers</key><true/>"},
        {"not a dictionary", toXmlPropertyList(Value::array({1, 2}))},
        {"empty file", ""},
        {"key that is not UTF-8", "<plist><dict><key>caf\xE9</key><true/></dict></plist>"},
        {"control character in a text", "<plist><dict><key>a</key><string>x\x01y</string></dict></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(file_.parent_path());
        fs::create_directories(file_.parent_path());
        writeBytes(file_, c.bytes);
        log_.clear();

        // Loading moves the file, byte for byte, to the .corrupt name, starts empty, and logs one
        // line that names where the file went.
        UserDefaults defaults(file_, log_);
        EXPECT_TRUE(defaults.persistentKeys().empty());
        fs::path aside = file_;
        aside += ".corrupt";
        EXPECT_EQ(readBytes(aside), c.bytes);
        EXPECT_FALSE(fs::exists(file_));
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_NE(log_.lines()[0].find(aside.string()), std::string::npos) << log_.lines()[0];

        defaults.setBool("Enable Triggers", true);
        // With the damaged file out of the way, the next save writes a fresh file that reads back.
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_TRUE(readPropertyListFile(file_));
    }
}

TEST_F(UserDefaultsTest, EarlierDamagedFilesAreNeverOverwritten) {
    fs::create_directories(file_.parent_path());
    fs::path first = file_;
    first += ".corrupt";
    // The plain .corrupt name is taken, so the move picks .2.corrupt and leaves the first copy
    // untouched.
    writeBytes(first, "first");
    writeBytes(file_, "second");
    UserDefaults defaults(file_, log_);
    EXPECT_EQ(readBytes(first), "first");
    EXPECT_EQ(readBytes(file_.string() + ".2.corrupt"), "second");

    // A folder in the file's place cannot be read: it is no damaged file and stays.
    fs::create_directory(file_);
    // A folder where the file should be cannot be read, so reload returns false, and no third
    // .corrupt name is used.
    EXPECT_FALSE(defaults.reload());
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_FALSE(fs::exists(file_.string() + ".3.corrupt"));
}

TEST_F(UserDefaultsTest, FileTheSystemWillNotReadIsLeftInPlaceAndNeverSavedOver) {
    struct Case {
        const char* label;
        files::FileOpener open;
        const char* reason;
    };
    // Builds an opener that fails the way open does, returning -1 with the given errno, without
    // touching the file.
    const auto failing = [](int code) {
        return [code](const fs::path&) {
            errno = code;
            return -1;
        };
    };
    const Case cases[] = {
        {"no permission", failing(EACCES), "Permission denied"},
        {"I/O error when opening", failing(EIO), "Input/output error"},
        // A descriptor that cannot be read from: the read itself fails.
        {"read fails", [](const fs::path& path) { return ::open(path.c_str(), O_WRONLY | O_CLOEXEC); },
         "cannot read"},
    };
    const std::string saved = toXmlPropertyList(Value::dictionary({{"Low Battery Percent", 40}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(file_.parent_path());
        fs::create_directories(file_.parent_path());
        writeBytes(file_, saved);
        log_.clear();

        // The injected opener makes reading fail on demand, even when the test runs with full
        // permissions.
        UserDefaults defaults(file_, log_, c.open);
        defaults.registerDefaults({{"Low Battery Percent", 10}});
        EXPECT_EQ(defaults.integerForKey("Low Battery Percent"), 10);
        // The unreadable file is kept in place and flagged, and the registered 10 shows through
        // instead of the 40 the file holds.
        EXPECT_TRUE(defaults.keepsUnreadableFile());
        ASSERT_EQ(log_.lines().size(), 1u);
        // The single log line carries the system's text for the errno, or the read failure.
        EXPECT_NE(log_.lines()[0].find(c.reason), std::string::npos) << log_.lines()[0];

        defaults.setInteger("Low Battery Percent", 20);
        // Saving is refused while the unreadable file is kept, so its bytes stay as they were and
        // no temporary is left in the folder.
        EXPECT_FALSE(defaults.synchronize());
        EXPECT_EQ(readBytes(file_), saved);
        EXPECT_EQ(folderEntries(file_.parent_path()), std::vector<std::string>{std::string(kDefaultsFileName)});
    }
}

TEST_F(UserDefaultsTest, LoadRemovesTemporariesOfKilledSavesButNotOneBeingWritten) {
    const fs::path folder = file_.parent_path();
    fs::create_directories(folder);
    // Temporaries are named with a dot, the file name, another dot and a suffix, and the cleanup
    // chooses what to remove by that shape.
    const std::string temporary = "." + std::string(kDefaultsFileName) + ".";
    // A save killed half way, as a crash or a kill leaves it.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        // With the default action back for SIGXFSZ, writing 4096 bytes under a 64-byte size limit
        // kills the child partway through the save, which leaves a partly written temporary.
        rlimit small{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &small);
        files::writeFileAtomically(file_, std::string(4096, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have died from the signal, not exited, for its leftover temporary to be real.
    ASSERT_TRUE(WIFSIGNALED(status));
    // This is a second stale temporary with a six-character suffix, and it should be removed as
    // well.
    writeBytes(folder / (temporary + "a1B2c3"), "<plist");
    // One a live writer holds (it locks its temporary, as the atomic writer does).
    writeBytes(folder / (temporary + "live00"), "half");
    const int writer = ::open((folder / (temporary + "live00")).c_str(), O_RDONLY | O_CLOEXEC);
    // The lock is held until the store has been built, so the load sees this temporary as in use.
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    // Names that are not the writer's.
    for (const std::string& name : std::vector<std::string>{temporary + "toolong1", ".other.plist.a1B2c3",
                                                            std::string(kDefaultsFileName) + ".corrupt"}) {
        // A longer suffix, another file's temporary and a damaged copy must all survive the
        // cleanup.
        writeBytes(folder / name, "kept");
    }
    // The six entries are the killed save's temporary, the added stale one, the locked one and the
    // three foreign names; the killed save never produced the file itself.
    ASSERT_EQ(folderEntries(folder).size(), 6u);

    UserDefaults defaults(file_, log_);
    ::close(writer);
    EXPECT_EQ(folderEntries(folder),
              (std::vector<std::string>{temporary + "live00", temporary + "toolong1", ".other.plist.a1B2c3",
                                        std::string(kDefaultsFileName) + ".corrupt"}));
    ASSERT_EQ(log_.lines().size(), 1u);
    // Only the two unlocked stale temporaries are removed, and one log line reports them.
    EXPECT_NE(log_.lines()[0].find("Removed 2 temporary"), std::string::npos) << log_.lines()[0];
}

TEST_F(UserDefaultsTest, DamagedFileThatCannotBeMovedAsideIsNeverSavedOver) {
    fs::create_directories(file_.parent_path());
    writeBytes(file_, "damaged");
    // Every name for a damaged copy is taken.
    for (int n = 1; n <= 1000; ++n) {
        // The names run from .corrupt through .2.corrupt up to .1000.corrupt, 1000 in all.
        writeBytes(file_.string() + (n == 1 ? "" : "." + std::to_string(n)) + ".corrupt", "");
    }
    UserDefaults defaults(file_, log_);
    EXPECT_TRUE(log_.contains("nor moved aside"));
    defaults.setBool("Enable Triggers", true);
    // With the damaged file still in place, a save would destroy it, so synchronize refuses.
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(readBytes(file_), "damaged");

    // Freeing one name lets the next save first move the damaged file there and then write.
    fs::remove(file_.string() + ".7.corrupt");
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(readBytes(file_.string() + ".7.corrupt"), "damaged");
    EXPECT_TRUE(UserDefaults(file_, log_).boolForKey("Enable Triggers"));
}

TEST_F(UserDefaultsTest, FailedWriteReturnsFalseLogsAndKeepsTheChangeForLater) {
    fs::create_directories(folder_);
    // A regular file stands where a folder is needed, so the prefs folder cannot be created and
    // the write fails.
    writeBytes(folder_ / "blocker", "a regular file");
    UserDefaults defaults(folder_ / "blocker" / std::string(kDefaultsFileName), log_);
    defaults.setInteger("Low Battery Percent", 20);
    EXPECT_FALSE(defaults.synchronize());
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].find("Failed to save preferences"), std::string::npos);
    // The unsaved change stays in memory, and the blocking file keeps its bytes.
    EXPECT_EQ(defaults.integerForKey("Low Battery Percent"), 20);
    EXPECT_EQ(readBytes(folder_ / "blocker"), "a regular file");
}

TEST_F(UserDefaultsTest, ASaveIsCountedExactlyAndNeverWritesWhatTheNextLoadRefuses) {
    UserDefaults defaults(file_, log_);
    defaults.setString("Drive Wake Interval", "30");
    // The count a save is judged by is the length of the file it writes, for a
    // key new or stored, nested records, escapes and data alike.
    const Value records = Value::array({Value::dictionary({{"name", "R&D <tools>"}, {"Data", Value::data({1, 2, 3, 4})}}),
                                        Value::dictionary({}), Value::array({})});
    for (const auto& [key, value] : std::vector<std::pair<std::string, Value>>{
             {"Trigger Data", records}, {"Trigger Data", Value::array({})}, {"Drive Wake Interval", 45}}) {
        SCOPED_TRACE(key);
        // savedLengthWith predicts the length of the file a save would write with this key set to
        // this value, without saving anything, and it must match the real size exactly.
        const std::size_t counted = defaults.savedLengthWith(key, value);
        defaults.setObject(key, value);
        ASSERT_TRUE(defaults.synchronize());
        EXPECT_EQ(counted, fs::file_size(file_));
    }
    const std::string before = readBytes(file_);

    // One byte past the reader's limit is refused and the last good file kept;
    // at the limit itself it is written and read back.
    const std::size_t overhead = defaults.savedLengthWith("Large", Value(""));
    // overhead plus this length is kMaxPropertyListBytes + 1, one byte over the limit.
    defaults.setString("Large", std::string(kMaxPropertyListBytes + 1 - overhead, 'a'));
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_TRUE(log_.contains("more than a start reads back"));
    EXPECT_TRUE(readBytes(file_) == before) << "the last good file was replaced";
    EXPECT_EQ(folderEntries(file_.parent_path()), std::vector<std::string>{std::string(kDefaultsFileName)});

    defaults.setString("Large", std::string(kMaxPropertyListBytes - overhead, 'a'));
    EXPECT_TRUE(defaults.synchronize());
    // At exactly the limit the file is written, and a new store reads the whole string back.
    EXPECT_EQ(fs::file_size(file_), kMaxPropertyListBytes);
    EXPECT_EQ(UserDefaults(file_, log_).stringForKey("Large").size(), kMaxPropertyListBytes - overhead);
}

// Limits the size of files this process may write, so that a save fails half
// way through even for root.
class FileSizeLimit {
public:
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
    // process; only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the earlier limit and handler, so that later tests run unrestricted.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(UserDefaultsTest, WriteFailingHalfWayLeavesThePreviousFileIntact) {
    UserDefaults defaults(file_, log_);
    defaults.setString("Drive Wake Interval", "30");
    ASSERT_TRUE(defaults.synchronize());
    std::string before = readBytes(file_);

    defaults.setString("Large", std::string(4096, 'x'));
    {
        // Allowing 100 bytes beyond the old size lets the temporary start but not hold 4096 more,
        // so the save fails partway.
        FileSizeLimit limit(before.size() + 100);
        EXPECT_FALSE(defaults.synchronize());
    }
    // The failed save leaves the previous file intact and no temporary beside it.
    EXPECT_EQ(readBytes(file_), before);
    EXPECT_EQ(folderEntries(file_.parent_path()), std::vector<std::string>{std::string(kDefaultsFileName)});
    EXPECT_TRUE(log_.contains("Failed to save preferences"));

    // The change was kept and goes out with the next save.
    EXPECT_TRUE(defaults.synchronize());
    // Without the limit, the next save writes the 4096-character value that was kept.
    EXPECT_EQ(UserDefaults(file_, log_).stringForKey("Large").size(), 4096u);
}

}  // namespace
}  // namespace platform

// Rizor Avude on the simulated host: which drives are written, the marker's
// bytes, and the status menu's list.

#include <gtest/gtest.h>

#include <string>

#include "core/SessionStartCode.h"
#include "features/drive_keepalive/KorvBookmark.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/SimDriveFolders.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/RizorAvudeControl.h"
#include "app/SessionControl.h"
#include "platform/foundation/Value.h"

namespace {

using platform::Value;

class RizorAvude : public SessionFixture {
protected:
    // Gives access to the simulated drive folders: their mounts, bookmarks and recorded writes.
    platform::sim::SimDriveFolders& drives() const { return *sim().system().driveFolders; }
    // A drive folder the user chose, mounted, with its record in the list.
    void addDrive(const std::string& name, bool keepAlways) {
        const std::string path = "/media/user/" + name + "/";
        drives().addFolder(path, {name});
        drives().mount(name);
        const auto bookmark = drives().makeBookmark(path).bookmark;
        app().rizorAvude().drives->addObject(Value::dictionary(
            {{"Path", path}, {"Bookmark", Value::data(*bookmark)}, {"Name", name}, {"KeepAliveAlways", keepAlways ? 1 : 0}}));
    }
    // Matches each write's folder exactly, trailing slash included.
    std::size_t writesTo(const std::string& name) const {
        std::size_t count = 0;
        for (const auto& write : drives().writes()) count += write.folder == "/media/user/" + name + "/";
        return count;
    }
    std::string menuText() const { return app().rizorAvude().menuDriveList->stringValue(); }
};

TEST(RizorAvudeMarker, HoldsTheNumberAsUtf16AfterAByteOrderMark) {
    // An explicit length keeps the embedded zero bytes, which a plain literal would cut short.
    // Each digit takes two bytes after the two-byte mark, so 42 gives 6 bytes and 0 gives 4.
    EXPECT_EQ(KorvBookmark::markerBytes(42), std::string("\xFF\xFE" "4\0" "2\0", 6));
    EXPECT_EQ(KorvBookmark::markerBytes(0), std::string("\xFF\xFE" "0\0", 4));
}

TEST_F(RizorAvude, WritesToMountedDrivesAsTheSessionAndTheMarksAllow) {
    struct Case {
        bool mounted;
        bool keepAlways;
        bool session;
        bool written;
    };
    // A drive is written only when it is mounted and is either marked to keep alive always or has
    // a session running.
    const Case cases[] = {
        {true, false, false, false}, {true, true, false, true},   {true, false, true, true},
        {false, true, true, false},  {false, false, false, false},
    };
    for (const Case& c : cases) {
        // Each row gets its own drive name from its index, so writes from earlier rows are not
        // counted.
        const std::string name = "Drive" + std::to_string(&c - cases);
        addDrive(name, c.keepAlways);
        if (!c.mounted) drives().unmount(name);
        if (c.session) start(SessionStartIndefinite);
        app().rizorAvude().wakeDrives();
        EXPECT_EQ(writesTo(name) > 0, c.written) << name;
        // The session is killed and the list emptied so the next row starts from nothing.
        app().sessions().killSession();
        app().rizorAvude().drives->setContent({});
    }
}

TEST_F(RizorAvude, AStoredPathThatIsNotTheBookmarksFolderGetsNoWrite) {
    addDrive("Backup", true);
    // The record's Path is changed to another folder on the same volume while its bookmark still
    // points to the first folder, and no write follows at all.
    drives().addFolder("/elsewhere/", {"Backup"});
    Value record = *app().rizorAvude().drives->arrangedObjectAt(0);
    Value::Dictionary tampered = *record.asDictionary();
    tampered["Path"] = Value("/elsewhere/");
    app().rizorAvude().drives->setContent({Value(tampered)});
    app().rizorAvude().wakeDrives();
    EXPECT_TRUE(drives().writes().empty());
}

TEST_F(RizorAvude, AMarkerThatCannotBeWrittenIsLoggedOnce) {
    addDrive("Photos", true);
    drives().addFolder("/media/user/Photos/", {.volume = "Photos", .writable = false});
    // Three rounds against an unwritable folder give no write and one log line.
    for (int round = 0; round < 3; ++round) app().rizorAvude().wakeDrives();
    EXPECT_EQ(writesTo("Photos"), 0u);
    EXPECT_EQ(logCount("Could not write the keep-alive marker in /media/user/Photos/; the drive may go to sleep"), 1u);
}

TEST_F(RizorAvude, ADriveIsKeptAwakeOnTheTimerAndListedInTheMenu) {
    addDrive("Backup", false);
    addDrive("Photos", true);
    app().rizorAvude().showInMenu.set(true);
    // A field value of 0 leads to a 10-second timer. Enabling writes at once to the keep-always
    // drive only, and the menu marks each drive ✓ or ✗.
    app().rizorAvude().intervalField->setStringValue("0");
    app().rizorAvude().enabled.set(true);
    app().rizorAvudeControl().enableDisableRizorAvude(nullptr);
    ASSERT_TRUE(app().rizorAvude().timer->isValid());
    EXPECT_DOUBLE_EQ(app().rizorAvude().timer->interval(), 10.0) << "no number means ten seconds";
    EXPECT_EQ(writesTo("Photos"), 1u) << "written at once";
    EXPECT_EQ(writesTo("Backup"), 0u);
    EXPECT_NE(menuText().find("Backup [ ✗ ]"), std::string::npos) << menuText();
    EXPECT_NE(menuText().find("Photos [ ✓ ]"), std::string::npos);

    start(SessionStartIndefinite);
    // Once a session has run for 10 s, the tick writes both drives, and after the list update
    // Backup shows ✓.
    advance(10);
    EXPECT_EQ(writesTo("Backup"), 1u);
    EXPECT_EQ(writesTo("Photos"), 2u);
    app().rizorAvudeControl().updateRizorAvudeList(nullptr);
    EXPECT_NE(menuText().find("Backup [ ✓ ]"), std::string::npos) << menuText();
    ASSERT_FALSE(drives().writes().empty());
    EXPECT_EQ(drives().writes().back().name, ".Korvane.RizorAvude");

    // An unmounted drive shows ✗ again after the update.
    drives().unmount("Backup");
    app().rizorAvudeControl().updateRizorAvudeList(nullptr);
    EXPECT_NE(menuText().find("Backup [ ✗ ]"), std::string::npos);

    // Disabling invalidates the timer, disables the add/remove control and puts the not-enabled
    // text in the menu.
    app().rizorAvude().enabled.set(false);
    app().rizorAvudeControl().enableDisableRizorAvude(nullptr);
    EXPECT_FALSE(app().rizorAvude().timer->isValid());
    EXPECT_FALSE(app().rizorAvude().addRemove->isEnabled());
    EXPECT_NE(menuText().find(sim().strings->localized("csdv_drive_alive_not_enabled")), std::string::npos);
}

TEST_F(RizorAvude, ANotWritableChoiceIsRemovedAgainWithAnAlert) {
    // An unwritable folder is chosen, and its record is removed again after an alert answered with
    // button 0.
    drives().addFolder("/media/user/Locked/", {"Locked", true, false});
    user().answerNextPanel({true, {"/media/user/Locked"}});
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0));
    app().rizorAvude().addDrive();
    EXPECT_EQ(app().rizorAvude().drives->arrangedCount(), 0u);
    EXPECT_TRUE(logged("Removed bookmark, notifying user..."));

    // A writable choice stays. Its record has the path with a trailing slash added and the
    // folder's name, and exactly one entry is stored.
    drives().addFolder("/media/user/Music/", {"Music"});
    user().answerNextPanel({true, {"/media/user/Music"}});
    app().rizorAvude().addDrive();
    ASSERT_EQ(app().rizorAvude().drives->arrangedCount(), 1u);
    const Value record = *app().rizorAvude().drives->arrangedObjectAt(0);
    EXPECT_EQ(record["Path"], Value("/media/user/Music/"));
    EXPECT_EQ(record["Name"], Value("Music"));
    EXPECT_EQ(stored("Rizor Avude Data").size(), 1u);
}

}  // namespace

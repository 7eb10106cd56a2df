#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ArrayController.h"

namespace platform {
struct Platform;
}
class RizorAvudeSession;

// The chosen drive folders: choosing one, keeping it as a bookmark, finding
// it again and writing its keep-alive marker. Made afresh for each use.
class KorvBookmark : public platform::Object {
public:
    KorvBookmark(platform::Platform& platform, RizorAvudeSession& session) : platform_(platform), session_(session) {}

    // What a choice gave: whether the folder is writable, its path ("" on
    // cancel, with writable set) and its volume's name when known.
    struct Choice {
        bool writable = true;
        std::string path;
        std::optional<std::string> name;
    };
    // Lets the user choose a folder and adds its record to the list.
    Choice scopeABookmark(platform::ui::ArrayController<platform::Value>& list);
    // Makes the bookmark and appends a DriveRecord for the folder.
    void createBookmark(const std::string& folder, platform::ui::ArrayController<platform::Value>& list);
    // Whether the bookmarked folder can be reached now.
    bool checkIfDriveIsAttached(const platform::Value::Data& bookmark, const std::string& path);
    // Rewrites the folder's marker file with a fresh random number.
    void startAccessingBookmark(const platform::Value::Data& bookmark, const std::string& path);
    std::optional<std::string> getVolumeName(const std::string& path);

    // The hidden file written into each kept-awake folder.
    static constexpr const char* kMarkerFileName = ".Korvane.RizorAvude";
    // The marker's bytes: the decimal text of the number as UTF-16 in this
    // machine's byte order, after a byte-order mark.
    static std::string markerBytes(int64_t number);

private:
    platform::Platform& platform_;
    RizorAvudeSession& session_;  // shows a failed bookmark's message
};

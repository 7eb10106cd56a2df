/*
 * Handles the folders chosen for keeping drives awake. scopeABookmark runs a folder picker, swaps
 * the root for the home folder and hands the folder to createBookmark. createBookmark warns about
 * a non-local volume, makes a bookmark through DriveFolders and appends a record with Path,
 * Bookmark, KeepAliveAlways and, when known, Name. Later, startAccessingBookmark rewrites the
 * hidden marker file through a stored bookmark with random contents, and checkIfDriveIsAttached
 * reports whether the bookmark still resolves.
 */
#include "features/drive_keepalive/KorvBookmark.h"

#include <bit>
#include <cstdlib>
#include <random>

#include "features/drive_keepalive/RizorAvude.h"
#include "platform/Platform.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogText.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Alert.h"
#include "platform/ui/OpenPanel.h"

namespace ui = platform::ui;
using platform::Value;

namespace {

// Stored and compared folder paths end in exactly one added slash; "" becomes "/".
std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// A folder as a person reads it: its path without the closing "/".
std::string asShown(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

void showPlainAlert(platform::Platform& platform, const std::string& title, const std::string& body) {
    auto alert = std::make_shared<ui::Alert>(*platform.application);
    alert->setMessageText(title);
    alert->setInformativeText(body);
    alert->addButtonWithTitle(platform.strings->localized("alert_ok_button_title"));
    alert->setAlertStyle(ui::AlertStyle::Warning);
    // Runs modally, so the caller waits until OK is pressed.
    alert->runModal();
}

}  // namespace

std::string KorvBookmark::markerBytes(int64_t number) {
    const std::string digits = std::to_string(number);
    std::string bytes;
    // Writes one 16-bit unit as two bytes, low byte first on little-endian machines.
    const auto put = [&bytes](char16_t unit) {
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        if constexpr (std::endian::native == std::endian::little) {
            bytes += low;
            bytes += high;
        } else {
            bytes += high;
            bytes += low;
        }
    };
    // The byte-order mark comes first, then each digit as its own unit: 42 on a little-endian
    // machine gives FF FE 34 00 32 00.
    put(u'\uFEFF');
    for (const char digit : digits) {
        put(static_cast<char16_t>(digit));
    }
    return bytes;
}

KorvBookmark::Choice KorvBookmark::scopeABookmark(ui::ArrayController<Value>& list) {
    const platform::StringsTable& strings = *platform_.strings;
    auto panel = std::make_shared<ui::OpenPanel>(*platform_.application);
    panel->setTitle(strings.localized("dialog_rizoravude_title"));
    panel->setCanChooseFiles(false);
    panel->setCanChooseDirectories(true);
    // The picker starts in the volumes folder and takes exactly one existing folder, following
    // aliases.
    panel->setResolvesAliases(true);
    panel->setAllowsMultipleSelection(false);
    panel->setCanCreateDirectories(false);
    panel->setPrompt(strings.localized("dialog_select_bttn_title"));
    panel->setMessage(strings.localized("dialog_rizoravude_select"));
    panel->setDirectory(platform_.volumesFolder.string());
    platform_.log->write("Path to Volumes: " + platform_.volumesFolder.string());
    panel->runModal();
    if (panel->urls().empty()) {
        // Cancel reports writable with an empty path, so the caller removes nothing.
        return Choice{true, "", std::nullopt};
    }
    std::string folder = withSlash(panel->urls().front());
    if (folder == "/") {
        // The root of the system disk is not a drive to keep awake: the home folder stands in.
        const char* home = std::getenv("HOME");
        // An unset or empty HOME leaves the root itself.
        folder = withSlash(home && *home ? home : "/");
        showPlainAlert(platform_, strings.localized("alert_rizoravude_tech_det_title"),
                       platform::format(strings.localized("alert_rizoravude_tech_det_body"), {asShown(folder)}));
    }
    // The record is appended before writability is known; the caller removes it again when
    // writable comes back false.
    createBookmark(folder, list);
    // Without DriveFolders the folder counts as not writable.
    const bool writable = platform_.driveFolders && platform_.driveFolders->isWritable(folder);
    return Choice{writable, folder, getVolumeName(folder)};
}

void KorvBookmark::createBookmark(const std::string& folder, ui::ArrayController<Value>& list) {
    platform::system::DriveFolders* drives = platform_.driveFolders.get();
    if (!drives) {
        return;
    }
    const auto local = drives->isOnLocalVolume(folder);
    // An unknown answer is treated like a non-local volume: the person is warned, but the bookmark
    // is still made.
    if (!local.value_or(false)) {
        platform_.log->write(std::string("PATH IS NOT LOCAL! Returned ") + (local ? "0" : "(null)") +
                             " on test... issuing warning");
        const platform::StringsTable& strings = *platform_.strings;
        showPlainAlert(platform_, strings.localized("alert_rizoravude_net_vol_title"),
                       strings.localized("alert_rizoravude_net_vol_body"));
    }
    const auto made = drives->makeBookmark(folder);
    // On failure nothing is appended, and the session shows the error text.
    if (!made.bookmark) {
        platform_.log->write("Error creating bookmark for URL (file://" + platform::escapedForLog(folder) + "): " + made.error);
        session_.showMessage(platform_.strings->localized("error_generic_went_wrong_title"), made.error);
        return;
    }
    const auto name = getVolumeName(folder);
    platform_.log->write("Created bookmark: " + std::to_string(made.bookmark->size()) + " bytes\nFor drive: " +
                         platform::escapedForLog(folder));
    // KeepAliveAlways starts at 0, so a new drive is written only while a session runs.
    Value::Dictionary record{{"Path", Value(folder)}, {"Bookmark", Value::data(*made.bookmark)}, {"KeepAliveAlways", Value(int64_t{0})}};
    if (name) {
        record["Name"] = Value(*name);
    }
    list.addObject(Value(std::move(record)));
}

// Only the bookmark decides the answer; the path argument is not used.
bool KorvBookmark::checkIfDriveIsAttached(const Value::Data& bookmark, const std::string&) {
    return platform_.driveFolders && platform_.driveFolders->resolve(bookmark).has_value();
}

void KorvBookmark::startAccessingBookmark(const Value::Data& bookmark, const std::string& path) {
    if (!platform_.driveFolders) {
        return;
    }
    static thread_local std::mt19937 random{std::random_device{}()};
    // A fresh number on each write, from a generator seeded once per thread, changes the file's
    // contents on every rewrite.
    const int64_t number = std::uniform_int_distribution<int64_t>(0, 999999998)(random);
    // Only the folder the bookmark finds, and only when it is the stored one.
    if (!platform_.driveFolders->replaceMarker(bookmark, withSlash(path), kMarkerFileName, markerBytes(number))) {
        // Logged once per path, keyed by it, so a drive that stays unwritable does not repeat the
        // line on every tick.
        platform_.log->writeOnce("drive.marker." + path, "Could not write the keep-alive marker in " +
                                                             platform::escapedForLog(path) +
                                                             "; the drive may go to sleep");
    }
}

std::optional<std::string> KorvBookmark::getVolumeName(const std::string& path) {
    return platform_.driveFolders ? platform_.driveFolders->volumeName(path) : std::nullopt;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"

namespace platform {

// File name of the application's preferences inside its preferences folder.
inline constexpr std::string_view kDefaultsFileName = "com.qz.Korvane.plist";

// The application's preferences: a persistent domain, kept in a property-list
// file, over a registration domain of defaults that lives in memory only.
//
// A read looks in the persistent domain, then in the registered defaults.
// Typed reads never fail: a missing value or one of the wrong kind reads as
// 0, false or empty; object() tells those cases apart.
//
// A damaged file (read, but no property list holding a dictionary) is moved
// aside (same folder, name ending in ".corrupt") and the store starts empty.
// A file the system will not let us read (no permission, an I/O error) holds
// settings we cannot see: it stays where it is, the store runs on the
// registered defaults for this run and never saves over it. A failed save
// leaves the previous file in place. All are logged. Main thread only.
class UserDefaults {
public:
    // Removes the temporaries that killed saves left in the file's folder,
    // then loads the file at path (opened through open, the system's when
    // empty); a missing file is an empty store.
    UserDefaults(std::filesystem::path file, Log& log, files::FileOpener open = {});

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::filesystem::path& path() const { return file_; }

    // Adds to the registration domain; later registrations of a key win.
    void registerDefaults(const Value::Dictionary& defaults);

    // The stored value, else the registered default, else null.
    Value object(std::string_view key) const;
    // Numbers and numeric texts convert (a bool reads 0/1, a text its leading digits).
    std::int64_t integerForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    // Texts, and numbers in their decimal form; anything else reads as "".
    std::string stringForKey(std::string_view key) const;
    std::optional<Value::Array> arrayForKey(std::string_view key) const;
    std::optional<Value::Dictionary> dictionaryForKey(std::string_view key) const;
    std::optional<Value::Data> dataForKey(std::string_view key) const;

    // Storing a null value removes the key.
    void setObject(std::string_view key, Value value);
    void setInteger(std::string_view key, std::int64_t value);
    void setBool(std::string_view key, bool value);
    void setDouble(std::string_view key, double value);
    void setString(std::string_view key, std::string value);
    // The key then reads as its registered default again.
    void removeObject(std::string_view key);

    // Whether the persistent domain holds the key (registered defaults do not count).
    bool contains(std::string_view key) const;
    // Keys of the persistent domain, sorted.
    std::vector<std::string> persistentKeys() const;
    // Registered defaults with the persistent domain laid over them.
    Value::Dictionary dictionaryRepresentation() const;
    // How long the file a save writes would be were key to hold value
    // (counted, not written).
    std::size_t savedLengthWith(std::string_view key, const Value& value) const;

    // Writes the persistent domain when it changed since the last load or save.
    // False (with a log line) when the file could not be written; the previous
    // file then stays as it was and a later call tries again. False without
    // writing while the file could not be read at the last load.
    bool synchronize();
    // Replaces the persistent domain by the file's contents, dropping unsaved
    // changes. False when the file was unreadable or damaged (see above).
    bool reload();
    // Whether the last load found a file it could not read, which this store
    // then leaves alone.
    bool keepsUnreadableFile() const { return unreadableFileInPlace_; }

    // After a confirmed reset of every preference: settings, and the controls
    // bound to them, store nothing more, so that the emptied store reaches
    // the next start as it is. The program's own records are still written.
    void refuseSettings() { refusesSettings_ = true; }
    bool refusesSettings() const { return refusesSettings_; }

    // Asked before each write of the file; a refusal (why says what stands in
    // the way) leaves the file as it is and the changes for a later save.
    using WriteGuard = std::function<bool(std::string* why)>;
    void setWriteGuard(WriteGuard guard) { writeGuard_ = std::move(guard); }

    // Runs the observer after each change of the persistent domain with the
    // key that changed (set or removed), and with an empty key after a reload.
    // Answers an id for removeChangeObserver (never 0).
    using ChangeObserver = std::function<void(std::string_view key)>;
    std::uint64_t addChangeObserver(ChangeObserver observer);
    void removeChangeObserver(std::uint64_t id);

    // How many reads the store has answered: what shows a stored value keeps
    // it, and reads the store again only once it changed.
    std::uint64_t readCount() const { return reads_; }

private:
    bool load();
    void changed(std::string_view key);
    const Value* find(std::string_view key) const;
    bool moveDamagedFileAside(const std::string& reason);

    std::filesystem::path file_;
    Log& log_;
    files::FileOpener open_;
    Value::Dictionary registered_;
    Value persistent_ = Value::dictionary();
    bool dirty_ = false;
    mutable std::uint64_t reads_ = 0;
    // A damaged file that could not be moved aside yet; saving must not replace it.
    bool damagedFileInPlace_ = false;
    // A file that could not be read: whatever it holds is not ours to replace.
    bool unreadableFileInPlace_ = false;
    bool refusesSettings_ = false;
    WriteGuard writeGuard_;
    std::vector<std::pair<std::uint64_t, ChangeObserver>> changeObservers_;
    std::uint64_t nextObserverId_ = 1;
};

}  // namespace platform

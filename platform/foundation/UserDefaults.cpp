/*
 * Keeps preferences as a persistent dictionary read from a property-list file, over a layer of
 * registered defaults. Every lookup goes through find, which prefers the stored value. Setters
 * refuse values the file cannot carry and ignore unchanged ones; a real change marks the store
 * dirty and notifies the change observers. synchronize writes the file only when dirty. Loading
 * treats a missing file as empty, and leaves an unreadable file in place while blocking saves over
 * it. A damaged file is moved aside under a numbered ".corrupt" name.
 */
#include "platform/foundation/UserDefaults.h"

#include <charconv>
#include <system_error>

#include "platform/foundation/LogText.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/XmlPropertyList.h"

namespace platform {

namespace {

// std::to_chars without a format gives the shortest text that reads back as the same double, e.g.
// 0.5 gives "0.5". An empty string is returned if the buffer is too small.
std::string decimalText(double number) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (error != std::errc()) return {};
    return std::string(buffer, end);
}

}  // namespace

UserDefaults::UserDefaults(std::filesystem::path file, Log& log, files::FileOpener open)
    : file_(std::move(file)), log_(log), open_(std::move(open)) {
    // Leftovers of interrupted saves are cleared before the first load, so they never sit beside
    // the file that is read.
    if (std::size_t removed = files::removeStaleTemporaries(file_); removed > 0) {
        log_.write("Removed " + std::to_string(removed) + " temporary file(s) of interrupted preference saves from " +
                   file_.parent_path().string());
    }
    reload();
}

void UserDefaults::registerDefaults(const Value::Dictionary& defaults) {
    // Registering a key again replaces its earlier default. Stored values are untouched and still
    // take precedence.
    for (const auto& [key, value] : defaults) registered_.insert_or_assign(key, value);
}

const Value* UserDefaults::find(std::string_view key) const {
    // A stored value shadows the registered default of the same key; the pointer is valid only
    // until the next change to either dictionary.
    ++reads_;
    std::string name(key);
    const Value::Dictionary& stored = *persistent_.asDictionary();
    if (auto found = stored.find(name); found != stored.end()) return &found->second;
    if (auto found = registered_.find(name); found != registered_.end()) return &found->second;
    return nullptr;
}

Value UserDefaults::object(std::string_view key) const {
    const Value* value = find(key);
    return value ? *value : Value();
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    const Value* value = find(key);
    return value ? value->integerOr(0) : 0;
}

bool UserDefaults::boolForKey(std::string_view key) const {
    const Value* value = find(key);
    return value ? value->boolOr(false) : false;
}

double UserDefaults::doubleForKey(std::string_view key) const {
    const Value* value = find(key);
    return value ? value->realOr(0.0) : 0.0;
}

std::string UserDefaults::stringForKey(std::string_view key) const {
    const Value* value = find(key);
    if (!value) return {};
    // Scalars are turned into text: true gives "1", 42 gives "42", 2.5 gives "2.5". Arrays,
    // dictionaries, data and other kinds give an empty string.
    switch (value->kind()) {
        case Value::Kind::String: return *value->asString();
        case Value::Kind::Bool: return *value->asBool() ? "1" : "0";
        case Value::Kind::Integer: return std::to_string(*value->asInteger());
        case Value::Kind::Real: return decimalText(*value->asReal());
        default: return {};
    }
}

std::optional<Value::Array> UserDefaults::arrayForKey(std::string_view key) const {
    const Value* value = find(key);
    if (!value || !value->isArray()) return std::nullopt;
    return *value->asArray();
}

std::optional<Value::Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const {
    const Value* value = find(key);
    if (!value || !value->isDictionary()) return std::nullopt;
    return *value->asDictionary();
}

std::optional<Value::Data> UserDefaults::dataForKey(std::string_view key) const {
    const Value* value = find(key);
    if (!value || !value->isData()) return std::nullopt;
    return *value->asData();
}

void UserDefaults::setObject(std::string_view key, Value value) {
    // Setting a null value is the way to delete a key.
    if (value.isNull()) {
        removeObject(key);
        return;
    }
    // The file could not carry it: refused, so every save stays readable.
    if (!isXmlText(key) || !holdsOnlyXmlText(value)) {
        log_.write("Preferences value for key " + escapedForLog(key) +
                   " not stored: it holds text that is not UTF-8 or that the preferences file cannot carry");
        return;
    }
    // The same value again changes nothing, so the next save need not write the file.
    const Value::Dictionary& stored = *persistent_.asDictionary();
    // Both kind and value must match for the store to be skipped, so a value of another kind
    // always replaces the stored one.
    if (const auto found = stored.find(std::string(key));
        found != stored.end() && found->second.kind() == value.kind() && found->second == value) {
        return;
    }
    persistent_.set(std::string(key), std::move(value));
    dirty_ = true;
    changed(key);
}

void UserDefaults::setInteger(std::string_view key, std::int64_t value) { setObject(key, Value(value)); }

void UserDefaults::setBool(std::string_view key, bool value) { setObject(key, Value(value)); }

void UserDefaults::setDouble(std::string_view key, double value) { setObject(key, Value(value)); }

void UserDefaults::setString(std::string_view key, std::string value) { setObject(key, Value(std::move(value))); }

void UserDefaults::removeObject(std::string_view key) {
    // Only stored keys are removed; a key that exists only as a registered default stays readable
    // and no observer is told.
    if (persistent_.remove(key)) {
        dirty_ = true;
        changed(key);
    }
}

// Registered defaults do not count here, unlike in find.
bool UserDefaults::contains(std::string_view key) const { return persistent_.contains(key); }

std::vector<std::string> UserDefaults::persistentKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : *persistent_.asDictionary()) keys.push_back(entry.first);
    return keys;
}

Value::Dictionary UserDefaults::dictionaryRepresentation() const {
    // Defaults are copied first and stored values overwrite them, matching the precedence of find.
    Value::Dictionary combined = registered_;
    for (const auto& [key, value] : *persistent_.asDictionary()) combined.insert_or_assign(key, value);
    return combined;
}

std::size_t UserDefaults::savedLengthWith(std::string_view key, const Value& value) const {
    const Value::Dictionary& stored = *persistent_.asDictionary();
    const auto found = stored.find(std::string(key));
    const std::size_t replaced = found == stored.end() ? 0 : xmlDictionaryEntryLength(key, found->second, 1);
    const std::size_t whole = xmlPropertyListLength(persistent_);
    // Estimates the file length if the key held the value: the whole file minus the old entry plus
    // the new one. E.g. 500 bytes with a 40-byte entry replaced by a 60-byte one gives 520. The
    // subtraction is clamped at zero.
    return (whole > replaced ? whole - replaced : 0) + xmlDictionaryEntryLength(key, value, 1);
}

bool UserDefaults::synchronize() {
    // Nothing changed since the last load or save, so the file is left alone and the call
    // succeeds.
    if (!dirty_) return true;
    if (unreadableFileInPlace_) return false;  // said at load; the owner says it again at quit
    if (damagedFileInPlace_) {
        std::error_code ignored;
        bool stillThere = std::filesystem::symlink_status(file_, ignored).type() !=
                          std::filesystem::file_type::not_found;
        // The damaged file must be gone before writing, or the save would overwrite it. If it
        // vanished meanwhile, there is nothing to move.
        if (stillThere && !moveDamagedFileAside("it was damaged when loaded")) {
            log_.write("Failed to save preferences to " + file_.string() +
                       ": the damaged file there could not be moved aside");
            return false;
        }
        damagedFileInPlace_ = false;
    }
    std::string error;
    std::error_code folderError;
    // The folder may not exist yet on a first save.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), folderError);
    if (folderError) {
        error = "cannot create folder " + file_.parent_path().string() + ": " + folderError.message();
    } else if ((!writeGuard_ || writeGuard_(&error)) && writePropertyListFile(file_, persistent_, &error)) {
        dirty_ = false;
        return true;
    }
    log_.write("Failed to save preferences to " + file_.string() + ": " + error);
    return false;
}

bool UserDefaults::reload() {
    const bool loaded = load();
    // Observers get an empty key, since any value may have changed with the new file.
    changed({});
    return loaded;
}

std::uint64_t UserDefaults::addChangeObserver(ChangeObserver observer) {
    // Ids only increase, so removing one observer never affects another registered later.
    const std::uint64_t id = nextObserverId_++;
    changeObservers_.emplace_back(id, std::move(observer));
    return id;
}

void UserDefaults::removeChangeObserver(std::uint64_t id) {
    std::erase_if(changeObservers_, [id](const auto& entry) { return entry.first == id; });
}

void UserDefaults::changed(std::string_view key) {
    // A copy: an observer may add or remove observers.
    const auto observers = changeObservers_;
    for (const auto& [id, observer] : observers) {
        if (observer) observer(key);
    }
}

bool UserDefaults::load() {
    // All state is reset first, so every return below starts from empty preferences.
    persistent_ = Value::dictionary();
    dirty_ = false;
    damagedFileInPlace_ = false;
    unreadableFileInPlace_ = false;
    std::error_code missing;
    // Only a missing file with no error counts as "no preferences yet". If existence could not be
    // checked, the read below decides.
    if (!std::filesystem::exists(file_, missing) && !missing) return true;

    std::string reason;
    PropertyListFileFailure failure = PropertyListFileFailure::None;
    std::optional<Value> loaded = readPropertyListFile(file_, &reason, &failure, open_);
    if (loaded && loaded->isDictionary()) {
        persistent_ = std::move(*loaded);
        return true;
    }
    // An unreadable file may become readable later, so it is kept and saves are refused instead of
    // replacing it.
    if (failure == PropertyListFileFailure::Unreadable) {
        unreadableFileInPlace_ = true;
        log_.write("Preferences file " + file_.string() + " could not be read (" + reason +
                   "); it is left in place, this run uses the default preferences and will not save over it");
        return false;
    }
    // A file that parsed but holds no dictionary is treated like a damaged one.
    if (loaded) reason = "it does not hold a dictionary";
    moveDamagedFileAside(reason);
    return false;
}

bool UserDefaults::moveDamagedFileAside(const std::string& reason) {
    // Never replace an earlier damaged file: number the later ones.
    std::filesystem::path aside;
    std::error_code error;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string suffix = attempt == 1 ? ".corrupt" : "." + std::to_string(attempt) + ".corrupt";
        std::filesystem::path candidate = file_;
        candidate += suffix;
        auto status = std::filesystem::symlink_status(candidate, error);
        if (status.type() == std::filesystem::file_type::not_found) {
            aside = candidate;
            break;
        }
    }
    if (!aside.empty()) {
        std::filesystem::rename(file_, aside, error);
    } else {
        error = std::make_error_code(std::errc::file_exists);
    }
    // On failure the flag makes synchronize try the move again before its next save.
    if (error) {
        damagedFileInPlace_ = true;
        log_.write("Preferences file " + file_.string() + " could not be read (" + reason +
                   ") nor moved aside (" + error.message() + "); started with empty preferences");
        return false;
    }
    log_.write("Preferences file " + file_.string() + " could not be read (" + reason + "); moved it to " +
               aside.string() + " and started with empty preferences");
    return true;
}

}  // namespace platform

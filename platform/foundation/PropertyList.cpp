/*
 * Turns property-list bytes into a Value and back. Text not starting with "bplist" goes to the XML
 * reader; "bplist00" input is first checked by BinaryPlistCheck, then parsed by libplist, then
 * converted node by node through fromNode. Both paths end in onlyXmlText, so whatever is accepted
 * can be saved again as XML. readPropertyListFile bounds the read by kMaxPropertyListBytes before
 * parsing and sorts failures into Unreadable or Damaged. writePropertyListFile writes XML under
 * the same limit, so it never writes a file the reader would refuse.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/XmlPropertyList.h"

#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {


// Stores the message only when error is non-null and always answers false, so callers can write
// `return fail(...)` or `ok = fail(...)`.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Reads errno when called, so it must come straight after the failing system call, before anything
// else can change errno.
std::string systemError(std::string_view what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Frees the whole libplist tree when the owning PlistPtr goes out of scope, on every return path.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Releases memory that libplist calls hand over to the caller, here the copied keys and the array
// and dictionary iterators.
struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

// The binary form is read through libplist. Its parser and its free() recurse
// once per nesting level, so the object graph is checked before they see it.

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    // Checks the length before compare, so it never reads past the end; at must not exceed
    // text.size(), or the subtraction wraps.
    return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// Checks the object graph of a binary property list: references in range, no
// cycles, nesting within kMaxPropertyListDepth, and no more nodes once shared
// references are copied out than an XML text of the largest size could hold.
class BinaryPlistCheck {
public:
    // Keeps only a view, so the bytes must outlive the check.
    explicit BinaryPlistCheck(std::string_view bytes) : bytes_(bytes) {}

    // The last 32 bytes are the trailer. Byte 6 is the offset-entry size and byte 7 the reference
    // size. Bytes 8, 16 and 24 start big-endian 8-byte numbers: the object count, the top object
    // and where the offset table starts.
    bool run(std::string* error) {
        constexpr std::size_t kTrailer = 32;
        constexpr std::size_t kHeader = 8;
        if (bytes_.size() < kHeader + kTrailer) return fail(error, "truncated binary property list");
        std::size_t trailer = bytes_.size() - kTrailer;
        offsetSize_ = byte(trailer + 6);
        refSize_ = byte(trailer + 7);
        std::uint64_t objects = readNumber(trailer + 8, 8);
        std::uint64_t top = readNumber(trailer + 16, 8);
        tableStart_ = readNumber(trailer + 24, 8);
        // The offset table must fit between tableStart_ and the trailer. Dividing rather than
        // multiplying objects by offsetSize_ keeps the test from overflowing.
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || objects == 0 ||
            top >= objects || tableStart_ < kHeader || tableStart_ > trailer ||
            objects > (trailer - tableStart_) / offsetSize_) {
            return fail(error, "damaged binary property list");
        }
        // The cast cannot lose bits, since objects is at most the number of bytes.
        objectCount_ = static_cast<std::size_t>(objects);
        return walk(static_cast<std::size_t>(top), error);
    }

private:
    // One object on the walk's path: its references, the index of the next one to visit, and the
    // nodes counted so far, starting at 1 for the object itself.
    struct Frame {
        std::size_t object;
        std::size_t depth;
        std::vector<std::size_t> children;
        std::size_t next = 0;
        std::uint64_t nodes = 1;
    };

    std::uint8_t byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }

    // Big-endian over size bytes (1 to 8); the caller keeps at + size within the buffer.
    std::uint64_t readNumber(std::size_t at, std::size_t size) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value = (value << 8) | byte(at + i);
        return value;
    }

    // Where an object starts: its marker byte. False when the offset is damaged.
    bool objectStart(std::size_t object, std::size_t& at) const {
        // The table entry is in bounds because run checked that the table fits. The offset must
        // land after the 8-byte header and before the offset table.
        std::uint64_t offset = readNumber(tableStart_ + object * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= tableStart_) return false;
        at = static_cast<std::size_t>(offset);
        return true;
    }

    // The element count after a marker at `at` (its low nibble, or the integer
    // that follows when that is 0xF); at then points past it.
    bool readCount(std::size_t& at, std::uint64_t& count) const {
        // A low nibble of 0 to 14 is the count itself. Fifteen means an integer marker 0x1n
        // follows with 2^n bytes, n at most 3. Example: 0xAF 0x11 0x01 0x00 gives count 256 and
        // moves at four bytes on.
        count = byte(at) & 0x0F;
        ++at;
        if (count != 0x0F) return true;
        if (at >= tableStart_ || (byte(at) & 0xF0) != 0x10 || (byte(at) & 0x0F) > 3) return false;
        std::size_t size = std::size_t{1} << (byte(at) & 0x0F);
        if (size > tableStart_ - at - 1) return false;
        count = readNumber(at + 1, size);
        at += 1 + size;
        return true;
    }

    // A dictionary key must be a string without NUL characters: the reader
    // stops the whole program on any other key.
    bool isUsableKey(std::size_t object) const {
        // Type 5 strings use one byte per character and type 6 use two. The count test keeps every
        // unit before the offset table, and any all-zero unit rejects the key.
        std::size_t at = 0;
        if (!objectStart(object, at)) return false;
        std::uint8_t type = byte(at) >> 4;
        if (type != 0x5 && type != 0x6) return false;
        std::uint64_t count = 0;
        if (!readCount(at, count)) return false;
        std::size_t unit = type == 0x6 ? 2 : 1;
        if (count > (tableStart_ - at) / unit) return false;
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t start = at + i * unit;
            if (byte(start) == 0 && (unit == 1 || byte(start + 1) == 0)) return false;
        }
        return true;
    }

    // References held by a container object; false when the object is damaged.
    bool childrenOf(std::size_t object, std::vector<std::size_t>& children) const {
        // Types A, B and C hold one reference per element; D holds count key references followed
        // by count value references. Other objects are leaves and leave children untouched.
        // Testing count against tableStart_ first keeps count * 2 from overflowing.
        std::size_t at = 0;
        if (!objectStart(object, at)) return false;
        std::uint8_t type = byte(at) >> 4;
        bool isArray = type == 0xA || type == 0xB || type == 0xC;
        if (!isArray && type != 0xD) return true;
        std::uint64_t count = 0;
        if (!readCount(at, count)) return false;
        std::uint64_t refs = isArray ? count : count * 2;
        if (count > tableStart_ || refs > (tableStart_ - at) / refSize_) return false;
        children.clear();
        for (std::uint64_t i = 0; i < refs; ++i) {
            std::uint64_t ref = readNumber(at + static_cast<std::size_t>(i) * refSize_, refSize_);
            if (ref >= objectCount_) return false;
            // A dictionary lists its keys first.
            if (!isArray && i < count && !isUsableKey(static_cast<std::size_t>(ref))) return false;
            children.push_back(static_cast<std::size_t>(ref));
        }
        return true;
    }

    // Walks depth first with an explicit stack, so the check itself never recurses however deep
    // the input. An object reached again (state 2) is not re-entered: its node count is added once
    // per reference. Example: an array holding the same three-node dictionary twice counts 1 + 3 +
    // 3 = 7. kMaxNodes allows one node per 8 bytes of the largest accepted input.
    bool walk(std::size_t top, std::string* error) {
        // Per object: 0 unseen, 1 being walked, 2 done with a known subtree size.
        std::vector<std::uint8_t> state(objectCount_, 0);
        std::vector<std::uint64_t> subtreeNodes(objectCount_, 0);
        std::vector<std::uint32_t> subtreeDepth(objectCount_, 0);
        const std::uint64_t kMaxNodes = kMaxPropertyListBytes / 8;
        std::vector<Frame> stack;
        // Children are read before the object is marked, so a damaged object fails without being
        // pushed.
        auto enter = [&](std::size_t object, std::size_t depth) {
            Frame frame{object, depth, {}};
            if (!childrenOf(object, frame.children)) return false;
            state[object] = 1;
            stack.push_back(std::move(frame));
            return true;
        };
        if (!enter(top, 1)) return fail(error, "damaged binary property list");
        while (!stack.empty()) {
            // frame is a reference into stack, so it is never used after pop_back or enter, either
            // of which can destroy or move it; that is why nodes and object are copied out before
            // the pop.
            Frame& frame = stack.back();
            if (frame.next == frame.children.size()) {
                state[frame.object] = 2;
                subtreeNodes[frame.object] = frame.nodes;
                std::uint64_t nodes = frame.nodes;
                std::size_t object = frame.object;
                stack.pop_back();
                if (!stack.empty()) {
                    Frame& parent = stack.back();
                    parent.nodes += nodes;
                    if (parent.nodes > kMaxNodes) return fail(error, "binary property list expands too far");
                    // subtreeDepth counts levels below an object, 0 for a leaf, and passes each
                    // finished child's depth up to its parent.
                    subtreeDepth[parent.object] =
                        std::max(subtreeDepth[parent.object], subtreeDepth[object] + 1);
                }
                continue;
            }
            std::size_t child = frame.children[frame.next++];
            // A child still being walked lies on the current path, so reaching it again means a
            // cycle.
            if (state[child] == 1) return fail(error, "binary property list refers to itself");
            if (state[child] == 2) {
                // The child sits at frame.depth + 1, and its deepest descendant sits
                // subtreeDepth[child] levels lower. So a depth past the limit is the same as
                // frame.depth + subtreeDepth[child] reaching kMaxPropertyListDepth.
                if (frame.depth + subtreeDepth[child] >= kMaxPropertyListDepth) {
                    return fail(error, "property list nested too deeply");
                }
                frame.nodes += subtreeNodes[child];
                subtreeDepth[frame.object] = std::max(subtreeDepth[frame.object], subtreeDepth[child] + 1);
                if (frame.nodes > kMaxNodes) return fail(error, "binary property list expands too far");
                continue;
            }
            if (frame.depth + 1 > kMaxPropertyListDepth) return fail(error, "property list nested too deeply");
            if (!enter(child, frame.depth + 1)) return fail(error, "damaged binary property list");
        }
        return true;
    }

    std::string_view bytes_;
    std::size_t offsetSize_ = 0;
    std::size_t refSize_ = 0;
    std::size_t objectCount_ = 0;
    std::size_t tableStart_ = 0;
};

// libplist nodes <-> Value

std::optional<Value> fromNode(plist_t node, std::size_t depth) {
    // The root is depth 1. Only too deep a nesting answers nothing; node types not listed below
    // become a default-constructed Value.
    if (depth > kMaxPropertyListDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return Value(flag != 0);
        }
        case PLIST_UINT: {
            std::uint64_t number = 0;
            plist_get_uint_val(node, &number);
            // Unsigned values above the int64 range wrap to negative numbers.
            return Value(static_cast<std::int64_t>(number));
        }
        case PLIST_UID: {
            std::uint64_t number = 0;
            plist_get_uid_val(node, &number);
            return Value(static_cast<std::int64_t>(number));
        }
        case PLIST_REAL: {
            double number = 0.0;
            plist_get_real_val(node, &number);
            return Value(number);
        }
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            // Uses the reported length rather than a terminating NUL, so the string keeps every
            // byte libplist holds.
            return Value(std::string(text ? text : "", text ? length : 0));
        }
        case PLIST_KEY: {
            char* key = nullptr;
            plist_get_key_val(node, &key);
            std::unique_ptr<char, FreeDeleter> owned(key);
            return Value(std::string(key ? key : ""));
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
            return Value::data(bytes ? Value::Data(begin, begin + length) : Value::Data{});
        }
        case PLIST_DATE: {
            std::int32_t seconds = 0;
            std::int32_t micros = 0;
            plist_get_date_val(node, &seconds, &micros);
            // libplist gives seconds and microseconds since 2001. Example: 0 seconds and 500000
            // microseconds give 978307200.5 seconds since 1970.
            return Value(Date{kSecondsFrom1970To2001 + seconds + micros / 1e6});
        }
        case PLIST_ARRAY: {
            Value::Array items;
            items.reserve(plist_array_get_size(node));
            plist_array_iter iter = nullptr;
            plist_array_new_iter(node, &iter);
            // The iterator is freed on every exit, including the early return when a nested value
            // is too deep.
            std::unique_ptr<void, FreeDeleter> ownedIter(iter);
            for (;;) {
                plist_t item = nullptr;
                plist_array_next_item(node, iter, &item);
                if (!item) break;
                auto value = fromNode(item, depth + 1);
                if (!value) return std::nullopt;
                items.push_back(std::move(*value));
            }
            return Value(std::move(items));
        }
        case PLIST_DICT: {
            Value::Dictionary entries;
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            std::unique_ptr<void, FreeDeleter> ownedIter(iter);
            for (;;) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, iter, &key, &item);
                // Taken over before the end test, so the key is freed on the final call too.
                std::unique_ptr<char, FreeDeleter> ownedKey(key);
                if (!item) break;
                auto value = fromNode(item, depth + 1);
                if (!value) return std::nullopt;
                // Files written here list keys in order, so the end is the right place.
                std::string name(key ? key : "");
                // Keys arriving in ascending order take the cheap hint at the end. Any other key,
                // including a repeated one, goes through insert_or_assign, so of two equal keys
                // the later value is kept.
                if (entries.empty() || entries.rbegin()->first < name) {
                    entries.emplace_hint(entries.end(), std::move(name), std::move(*value));
                } else {
                    entries.insert_or_assign(std::move(name), std::move(*value));
                }
            }
            return Value(std::move(entries));
        }
        default: return Value();
    }
}

// What is read is what a save can write back: a value holding text that is
// no UTF-8 or that XML cannot carry is refused whole, never cut or mended.
std::optional<Value> onlyXmlText(std::optional<Value> value, std::string* error) {
    // An empty result passes through unchanged, keeping the reader's own error message.
    if (value && !holdsOnlyXmlText(*value)) {
        fail(error, "property list holds text that is not UTF-8 or that XML cannot carry");
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Checks run in this order: size, emptiness, then the format. Any text not starting with "bplist"
// is treated as XML. Binary input must pass BinaryPlistCheck before libplist sees it, and the 64
// MiB size limit also makes the uint32 cast exact.
std::optional<Value> parsePropertyList(std::string_view input, std::string* error) {
    if (input.size() > kMaxPropertyListBytes) {
        fail(error, "property list larger than " + std::to_string(kMaxPropertyListBytes) + " bytes");
        return std::nullopt;
    }
    if (input.empty()) {
        fail(error, "empty property list");
        return std::nullopt;
    }
    if (!startsWith(input, 0, "bplist")) return onlyXmlText(readXmlPropertyList(input, error), error);
    if (!startsWith(input, 0, "bplist00")) {
        fail(error, "unsupported binary property list version");
        return std::nullopt;
    }
    if (!BinaryPlistCheck(input).run(error)) return std::nullopt;
    plist_t root = nullptr;
    plist_from_bin(input.data(), static_cast<std::uint32_t>(input.size()), &root);
    if (!root) {
        fail(error, "not a valid property list");
        return std::nullopt;
    }
    PlistPtr owned(root);
    auto value = fromNode(root, 1);
    // BinaryPlistCheck already limits depth, so this is the only reason fromNode can answer
    // nothing here.
    if (!value) fail(error, "property list nested too deeply");
    return onlyXmlText(std::move(value), error);
}

// Unlike writePropertyListFile, no size limit is applied here.
std::string toXmlPropertyList(const Value& value) { return writeXmlPropertyList(value); }

std::optional<Value> readPropertyListFile(const std::filesystem::path& path, std::string* error,
                                          PropertyListFileFailure* failure, const files::FileOpener& open) {
    PropertyListFileFailure ignored;
    PropertyListFileFailure& why = failure ? *failure : ignored;
    // Unreadable is set first so every early exit reports it; only size or parse failures change
    // it to Damaged, and success to None.
    why = PropertyListFileFailure::Unreadable;
    int fd = open ? open(path) : files::openForReading(path);
    if (fd < 0) {
        fail(error, systemError("cannot open"));
        return std::nullopt;
    }
    std::string bytes;
    bool ok = false;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        fail(error, systemError("cannot inspect"));
    } else if (!S_ISREG(info.st_mode)) {
        fail(error, "not a regular file");
    } else if (static_cast<std::uint64_t>(info.st_size) > kMaxPropertyListBytes) {
        // No preferences or record list comes near this size.
        why = PropertyListFileFailure::Damaged;
        fail(error, "file larger than " + std::to_string(kMaxPropertyListBytes) + " bytes");
    } else {
        // One byte of room beyond st_size lets a growing file show itself. Example: st_size 100
        // gives a 101-byte buffer; if all 101 bytes arrive, it doubles to 202 and reading goes on
        // until end of file or the size limit.
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t filled = 0;
        ok = true;
        // Read one byte beyond the expected size to notice a file that grew.
        while (filled < bytes.size()) {
            ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                // fail answers false, so this both records the error and clears ok.
                ok = fail(error, systemError("cannot read"));
                break;
            }
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
            if (filled > kMaxPropertyListBytes) {
                why = PropertyListFileFailure::Damaged;
                ok = fail(error, "file larger than " + std::to_string(kMaxPropertyListBytes) + " bytes");
                break;
            }
            if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        }
        // Trims to the bytes actually read, which also covers a file that shrank after fstat.
        bytes.resize(filled);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    auto value = parsePropertyList(bytes, error);
    why = value ? PropertyListFileFailure::None : PropertyListFileFailure::Damaged;
    return value;
}

bool writePropertyListFile(const std::filesystem::path& path, const Value& value, std::string* error) {
    // Never a file the reader refuses: the next start would lose all of it.
    bool tooLong = false;
    // The writer stops at the limit and sets tooLong, so an oversized value is refused before
    // anything touches the disk.
    std::string xml = writeXmlPropertyList(value, kMaxPropertyListBytes, &tooLong);
    if (tooLong) {
        return fail(error, "it would be larger than " + std::to_string(kMaxPropertyListBytes) +
                               " bytes, more than a start reads back; the file there is kept");
    }
    // An empty text means a null value or one nested too deeply, which a property list cannot
    // hold.
    if (xml.empty()) return fail(error, "value cannot be stored in a property list");
    return files::writeFileAtomically(path, xml, error);
}

}  // namespace platform

#include "platform/foundation/PropertyList.h"

#include "platform/foundation/Files.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Property-list dates count from 2001-01-01 UTC; platform::Date from 1970.
constexpr double kSecondsFrom1970To2001 = 978307200.0;

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::string systemError(std::string_view what) {
    return std::string(what) + ": " + std::strerror(errno);
}

struct PlistDeleter {
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

// Guards run before libplist sees outside input: its binary parser and its
// free() recurse once per nesting level, so deep nesting must not reach them.

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// Deepest nesting of <array> and <dict> in an XML text. Comments, processing
// instructions, CDATA sections and declarations are skipped, as XML defines them.
std::size_t xmlNestingDepth(std::string_view xml) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    std::size_t at = xml.find('<');
    auto skipPast = [&](std::size_t from, std::string_view end) {
        std::size_t found = xml.find(end, from);
        return found == std::string_view::npos ? xml.size() : found + end.size();
    };
    auto isNameEnd = [&](std::size_t i) {
        return i >= xml.size() || xml[i] == '>' || xml[i] == '/' || xml[i] == ' ' || xml[i] == '\t' ||
               xml[i] == '\r' || xml[i] == '\n';
    };
    while (at != std::string_view::npos && at + 1 < xml.size()) {
        std::size_t next = at + 1;
        char lead = xml[at + 1];
        if (lead != '!' && lead != '?' && lead != '/' && lead != 'a' && lead != 'd') {
            // Any other tag cannot change the nesting.
        } else if (startsWith(xml, at, "<!--")) {
            next = skipPast(at + 4, "-->");
        } else if (startsWith(xml, at, "<![CDATA[")) {
            next = skipPast(at + 9, "]]>");
        } else if (startsWith(xml, at, "<?")) {
            next = skipPast(at + 2, "?>");
        } else if (startsWith(xml, at, "<!")) {
            // A declaration may carry an internal subset in brackets.
            std::size_t close = xml.find('>', at);
            std::size_t bracket = xml.find('[', at);
            if (bracket != std::string_view::npos && bracket < close) close = xml.find("]>", bracket);
            next = close == std::string_view::npos ? xml.size() : close + 1;
        } else if ((startsWith(xml, at, "</array") && isNameEnd(at + 7)) ||
                   (startsWith(xml, at, "</dict") && isNameEnd(at + 6))) {
            if (depth > 0) --depth;
        } else if ((startsWith(xml, at, "<array") && isNameEnd(at + 6)) ||
                   (startsWith(xml, at, "<dict") && isNameEnd(at + 5))) {
            std::size_t close = xml.find('>', at);
            bool selfClosing = close != std::string_view::npos && xml[close - 1] == '/';
            if (!selfClosing) deepest = std::max(deepest, ++depth);
        }
        at = xml.find('<', next);
    }
    return deepest;
}

// Checks the object graph of a binary property list: references in range, no
// cycles, nesting within kMaxPropertyListDepth, and no more nodes once shared
// references are copied out than an XML text of the largest size could hold.
class BinaryPlistCheck {
public:
    explicit BinaryPlistCheck(std::string_view bytes) : bytes_(bytes) {}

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
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || objects == 0 ||
            top >= objects || tableStart_ < kHeader || tableStart_ > trailer ||
            objects > (trailer - tableStart_) / offsetSize_) {
            return fail(error, "damaged binary property list");
        }
        objectCount_ = static_cast<std::size_t>(objects);
        return walk(static_cast<std::size_t>(top), error);
    }

private:
    struct Frame {
        std::size_t object;
        std::size_t depth;
        std::vector<std::size_t> children;
        std::size_t next = 0;
        std::uint64_t nodes = 1;
    };

    std::uint8_t byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }

    std::uint64_t readNumber(std::size_t at, std::size_t size) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value = (value << 8) | byte(at + i);
        return value;
    }

    // References held by a container object; false when the object is damaged.
    bool childrenOf(std::size_t object, std::vector<std::size_t>& children) const {
        std::uint64_t offset = readNumber(tableStart_ + object * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= tableStart_) return false;
        std::size_t at = static_cast<std::size_t>(offset);
        std::uint8_t marker = byte(at);
        std::uint8_t type = marker >> 4;
        bool isArray = type == 0xA || type == 0xB || type == 0xC;
        if (!isArray && type != 0xD) return true;
        std::uint64_t count = marker & 0x0F;
        ++at;
        if (count == 0x0F) {
            if (at >= tableStart_ || (byte(at) & 0xF0) != 0x10 || (byte(at) & 0x0F) > 3) return false;
            std::size_t size = std::size_t{1} << (byte(at) & 0x0F);
            if (size > tableStart_ - at - 1) return false;
            count = readNumber(at + 1, size);
            at += 1 + size;
        }
        std::uint64_t refs = isArray ? count : count * 2;
        if (count > tableStart_ || refs > (tableStart_ - at) / refSize_) return false;
        children.clear();
        for (std::uint64_t i = 0; i < refs; ++i) {
            std::uint64_t ref = readNumber(at + static_cast<std::size_t>(i) * refSize_, refSize_);
            if (ref >= objectCount_) return false;
            children.push_back(static_cast<std::size_t>(ref));
        }
        return true;
    }

    bool walk(std::size_t top, std::string* error) {
        // Per object: 0 unseen, 1 being walked, 2 done with a known subtree size.
        std::vector<std::uint8_t> state(objectCount_, 0);
        std::vector<std::uint64_t> subtreeNodes(objectCount_, 0);
        std::vector<std::uint32_t> subtreeDepth(objectCount_, 0);
        const std::uint64_t kMaxNodes = kMaxPropertyListBytes / 8;
        std::vector<Frame> stack;
        auto enter = [&](std::size_t object, std::size_t depth) {
            Frame frame{object, depth, {}};
            if (!childrenOf(object, frame.children)) return false;
            state[object] = 1;
            stack.push_back(std::move(frame));
            return true;
        };
        if (!enter(top, 1)) return fail(error, "damaged binary property list");
        while (!stack.empty()) {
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
                    subtreeDepth[parent.object] =
                        std::max(subtreeDepth[parent.object], subtreeDepth[object] + 1);
                }
                continue;
            }
            std::size_t child = frame.children[frame.next++];
            if (state[child] == 1) return fail(error, "binary property list refers to itself");
            if (state[child] == 2) {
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
            return Value(Date{kSecondsFrom1970To2001 + seconds + micros / 1e6});
        }
        case PLIST_ARRAY: {
            Value::Array items;
            items.reserve(plist_array_get_size(node));
            plist_array_iter iter = nullptr;
            plist_array_new_iter(node, &iter);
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
                std::unique_ptr<char, FreeDeleter> ownedKey(key);
                if (!item) break;
                auto value = fromNode(item, depth + 1);
                if (!value) return std::nullopt;
                // Files written here list keys in order, so the end is the right place.
                std::string name(key ? key : "");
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

std::int32_t clampToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (value >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// A libplist node for a value; nullptr for a null value (left out) and when the
// value is nested too deeply (tooDeep is then set).
plist_t toNode(const Value& value, std::size_t depth, bool& tooDeep) {
    if (depth > kMaxPropertyListDepth) {
        tooDeep = true;
        return nullptr;
    }
    switch (value.kind()) {
        case Value::Kind::Null: return nullptr;
        case Value::Kind::Bool: return plist_new_bool(*value.asBool() ? 1 : 0);
        case Value::Kind::Integer: return plist_new_uint(static_cast<std::uint64_t>(*value.asInteger()));
        case Value::Kind::Real: return plist_new_real(*value.asReal());
        case Value::Kind::String: return plist_new_string(value.asString()->c_str());
        case Value::Kind::Data: {
            const Value::Data& bytes = *value.asData();
            return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        case Value::Kind::Date: {
            double since2001 = value.asDate()->seconds - kSecondsFrom1970To2001;
            double whole = std::floor(since2001);
            std::int32_t seconds = clampToInt32(whole);
            auto micros = static_cast<std::int32_t>(std::lround((since2001 - whole) * 1e6));
            if (micros >= 1000000 || seconds != whole) micros = 0;
            return plist_new_date(seconds, micros);
        }
        case Value::Kind::Array: {
            plist_t array = plist_new_array();
            for (const Value& item : *value.asArray()) {
                plist_t node = toNode(item, depth + 1, tooDeep);
                if (tooDeep) {
                    plist_free(array);
                    return nullptr;
                }
                if (node) plist_array_append_item(array, node);
            }
            return array;
        }
        case Value::Kind::Dictionary: {
            plist_t dict = plist_new_dict();
            for (const auto& [key, item] : *value.asDictionary()) {
                plist_t node = toNode(item, depth + 1, tooDeep);
                if (tooDeep) {
                    plist_free(dict);
                    return nullptr;
                }
                if (node) plist_dict_set_item(dict, key.c_str(), node);
            }
            return dict;
        }
    }
    return nullptr;
}


}  // namespace

std::optional<Value> parsePropertyList(std::string_view input, std::string* error) {
    if (input.size() > kMaxPropertyListBytes) {
        fail(error, "property list larger than " + std::to_string(kMaxPropertyListBytes) + " bytes");
        return std::nullopt;
    }
    if (input.empty()) {
        fail(error, "empty property list");
        return std::nullopt;
    }
    plist_t root = nullptr;
    auto length = static_cast<std::uint32_t>(input.size());
    if (startsWith(input, 0, "bplist")) {
        if (!startsWith(input, 0, "bplist00")) {
            fail(error, "unsupported binary property list version");
            return std::nullopt;
        }
        if (!BinaryPlistCheck(input).run(error)) return std::nullopt;
        plist_from_bin(input.data(), length, &root);
    } else {
        if (xmlNestingDepth(input) > kMaxPropertyListDepth) {
            fail(error, "property list nested too deeply");
            return std::nullopt;
        }
        plist_from_xml(input.data(), length, &root);
    }
    if (!root) {
        fail(error, "not a valid property list");
        return std::nullopt;
    }
    PlistPtr owned(root);
    auto value = fromNode(root, 1);
    if (!value) fail(error, "property list nested too deeply");
    return value;
}

std::string toXmlPropertyList(const Value& value) {
    bool tooDeep = false;
    PlistPtr root(toNode(value, 1, tooDeep));
    if (!root) return {};
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml) return {};
    std::string text(xml, length);
    plist_to_xml_free(xml);
    return text;
}

std::optional<Value> readPropertyListFile(const std::filesystem::path& path, std::string* error) {
    // Non-blocking open so that a FIFO in the file's place cannot stall us.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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
        fail(error, "file larger than " + std::to_string(kMaxPropertyListBytes) + " bytes");
    } else {
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t filled = 0;
        ok = true;
        // Read one byte beyond the expected size to notice a file that grew.
        while (filled < bytes.size()) {
            ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                ok = fail(error, systemError("cannot read"));
                break;
            }
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
            if (filled > kMaxPropertyListBytes) {
                ok = fail(error, "file larger than " + std::to_string(kMaxPropertyListBytes) + " bytes");
                break;
            }
            if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        }
        bytes.resize(filled);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return parsePropertyList(bytes, error);
}

bool writePropertyListFile(const std::filesystem::path& path, const Value& value, std::string* error) {
    std::string xml = toXmlPropertyList(value);
    if (xml.empty()) return fail(error, "value cannot be stored in a property list");
    return files::writeFileAtomically(path, xml, error);
}

}  // namespace platform

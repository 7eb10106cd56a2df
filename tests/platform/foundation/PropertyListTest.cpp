#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>
#include <plist/plist.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "korv-plist-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Value everyKind() {
    Value::Data allBytes;
    for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<std::uint8_t>(i));
    return Value::dictionary({
        {"bool true", true},
        {"bool false", false},
        {"integer", 42},
        {"negative integer", -5},
        {"int64 max", std::numeric_limits<std::int64_t>::max()},
        {"int64 min", std::numeric_limits<std::int64_t>::min()},
        {"real", 0.1},
        {"whole real", 3.0},
        {"huge real", -1.5e300},
        {"text", "a < b && c > \"d\" 'e' \xC3\xA9 \xE2\x8F\xB0 tab\tnew\nline"},
        {"empty text", ""},
        {"data", Value::data(allBytes)},
        {"empty data", Value::data({})},
        {"date", Date{1700000000}},
        {"date before 2001", Date{900000000}},
        {"date before 1970", Date{-86400}},
        {"empty array", Value::array()},
        {"empty dictionary", Value::dictionary()},
        {"triggers", Value::array({Value::dictionary({{"Name", "Wi-Fi"}, {"Enabled", true}, {"Count", 3}}),
                                   Value::array({1, Value::array({"nested"})})})},
    });
}

TEST(PropertyListTest, EveryKindSurvivesTheXmlForm) {
    Value original = everyKind();
    std::string xml = toXmlPropertyList(original);
    ASSERT_FALSE(xml.empty());
    std::string error;
    auto parsed = parsePropertyList(xml, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, original);
    // Booleans stay booleans and integers stay integers across the file.
    EXPECT_TRUE((*parsed)["bool true"].isBool());
    EXPECT_TRUE((*parsed)["integer"].isInteger());
    EXPECT_TRUE((*parsed)["whole real"].isReal());

    for (Value top : {Value(7), Value("alone"), Value::array({true, 2.5})}) {
        auto back = parsePropertyList(toXmlPropertyList(top));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, top);
    }
}

TEST(PropertyListTest, DatesCountFrom2001InTheFileAndFrom1970InMemory) {
    std::string xml = toXmlPropertyList(Value::array({Date{0}, Date{978307200}}));
    EXPECT_NE(xml.find("<date>1970-01-01T00:00:00Z</date>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<date>2001-01-01T00:00:00Z</date>"), std::string::npos) << xml;
    // The XML form keeps whole seconds.
    auto back = parsePropertyList(toXmlPropertyList(Value(Date{1700000000.75})));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->asDate(), Date{1700000000});
}

TEST(PropertyListTest, NullsAreLeftOutBecauseFilesCannotHoldThem) {
    Value withNulls = Value::dictionary({{"kept", 1}, {"dropped", Value()}, {"list", Value::array({Value(), 2})}});
    auto back = parsePropertyList(toXmlPropertyList(withNulls));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Value::dictionary({{"kept", 1}, {"list", Value::array({2})}}));
    EXPECT_EQ(toXmlPropertyList(Value()), "");
}

TEST(PropertyListTest, ReadsBinaryPropertyLists) {
    std::string xml = toXmlPropertyList(everyKind());
    plist_t node = nullptr;
    plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &node);
    ASSERT_NE(node, nullptr);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    plist_free(node);
    std::string binary(bytes, length);
    plist_to_bin_free(bytes);

    std::string error;
    auto parsed = parsePropertyList(binary, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, everyKind());
}

// A binary property list whose objects are all arrays (of fewer than 15
// items), object i holding the references listed for it; offsets and
// references take four bytes.
std::string binaryArrays(const std::vector<std::vector<std::uint32_t>>& objects) {
    auto appendNumber = [](std::string& out, std::uint64_t value, int size) {
        for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const auto& refs : objects) {
        offsets.push_back(out.size());
        out.push_back(static_cast<char>(0xA0 | refs.size()));
        for (std::uint32_t ref : refs) appendNumber(out, ref, 4);
    }
    std::uint64_t table = out.size();
    for (std::uint64_t offset : offsets) appendNumber(out, offset, 4);
    out.append(6, '\0');
    out.push_back(4);
    out.push_back(4);
    appendNumber(out, objects.size(), 8);
    appendNumber(out, 0, 8);
    appendNumber(out, table, 8);
    return out;
}

std::vector<std::vector<std::uint32_t>> chain(std::uint32_t length, int copies) {
    std::vector<std::vector<std::uint32_t>> objects(length);
    for (std::uint32_t i = 0; i + 1 < length; ++i) objects[i].assign(copies, i + 1);
    return objects;
}

TEST(PropertyListTest, BinaryObjectGraphIsCheckedBeforeParsing) {
    auto nested = parsePropertyList(binaryArrays(chain(100, 1)));
    ASSERT_TRUE(nested);
    EXPECT_TRUE((*nested)[0][0][0].isArray());

    struct Case {
        const char* label;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"refers to itself", binaryArrays({{0}}), "refers to itself"},
        {"cycle through a child", binaryArrays({{1}, {0}}), "refers to itself"},
        {"reference out of range", binaryArrays({{7}}), "damaged"},
        {"nested deeper than the limit", binaryArrays(chain(kMaxPropertyListDepth + 10, 1)), "nested too deeply"},
        {"shared references expanding without bound", binaryArrays(chain(64, 2)), "expands too far"},
        {"truncated", binaryArrays({{}}).substr(0, 30), "truncated"},
        {"unknown version", "bplist15" + std::string(40, '\0'), "unsupported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(parsePropertyList(c.bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(PropertyListTest, BadXmlIsRefusedWithAReason) {
    std::string deep = "<plist version=\"1.0\">";
    for (int i = 0; i < 200000; ++i) deep += "<array>";
    for (int i = 0; i < 200000; ++i) deep += "</array>";
    deep += "</plist>";

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a property list", "hello, world"},
        {"truncated", "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer>"},
        {"nested too deeply", deep},
        {"over the size limit", std::string(kMaxPropertyListBytes + 1, ' ')},
    };
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        std::string error;
        EXPECT_FALSE(parsePropertyList(text, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(PropertyListTest, FileWriteIsAtomicAndReadsBack) {
    TempFolder folder;
    fs::path file = folder.path() / "store.plist";
    std::string error;
    ASSERT_TRUE(writePropertyListFile(file, everyKind(), &error)) << error;
    ASSERT_TRUE(writePropertyListFile(file, Value::dictionary({{"second", 2}}), &error)) << error;
    auto back = readPropertyListFile(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, Value::dictionary({{"second", 2}}));
    // Only the file itself remains: no temporary left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(PropertyListTest, FileFailuresAnswerNothingAndSayWhy) {
    TempFolder folder;
    fs::path regular = folder.path() / "regular";
    std::ofstream(regular) << "x";
    fs::path oversized = folder.path() / "oversized.plist";
    std::ofstream(oversized).close();
    fs::resize_file(oversized, kMaxPropertyListBytes + 1);

    std::string error;
    EXPECT_FALSE(writePropertyListFile(regular / "store.plist", Value::dictionary(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(writePropertyListFile(folder.path() / "null.plist", Value(), &error));
    EXPECT_FALSE(fs::exists(folder.path() / "null.plist"));

    // A folder in the file's place: the rename fails and the temporary goes away.
    fs::create_directory(folder.path() / "taken");
    fs::create_directory(folder.path() / "taken" / "inside");
    EXPECT_FALSE(writePropertyListFile(folder.path() / "taken", Value::dictionary(), &error));
    EXPECT_TRUE(fs::is_directory(folder.path() / "taken" / "inside"));

    for (const fs::path& path : {folder.path() / "missing.plist", fs::path(folder.path()), oversized}) {
        SCOPED_TRACE(path.string());
        error.clear();
        EXPECT_FALSE(readPropertyListFile(path, &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);
    EXPECT_EQ(readBytes(regular), "x");
}

}  // namespace
}  // namespace platform

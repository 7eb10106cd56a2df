/*
 * Tests reading and writing property lists between in-memory Value trees, XML text, binary data
 * and files. XML from toXmlPropertyList is parsed back by parsePropertyList into an equal Value.
 * Binary input, built with libplist or by hand, is read by the same parser. The file helpers write
 * and read whole files. Failures answer an empty result and fill the optional error string with a
 * reason, often matched by substring. The limits kMaxPropertyListDepth and kMaxPropertyListBytes
 * are probed at and just past their edges.
 */
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>
#include <plist/plist.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Makes a unique folder under the system temporary directory with mkdtemp, which replaces the
// XXXXXX tail in place, and removes it with all its contents when destroyed.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "korv-plist-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload keeps remove_all from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Reads the whole file as raw bytes.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One dictionary holding every value kind with its edge cases. It covers both int64 extremes, a
// real with a whole value, and text with XML-special characters, control characters and multi-byte
// UTF-8. It also has all 256 byte values as data, dates on either side of both epochs, empty
// containers and nesting. Its dates are whole seconds, since the XML form drops fractions.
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
    // Equality after the round trip covers every entry, extreme and negative integers included.
    EXPECT_EQ(*parsed, original);
    // Booleans stay booleans and integers stay integers across the file.
    EXPECT_TRUE((*parsed)["bool true"].isBool());
    EXPECT_TRUE((*parsed)["integer"].isInteger());
    // A real holding 3.0 must not come back as an integer.
    EXPECT_TRUE((*parsed)["whole real"].isReal());

    // Roots that are not dictionaries round-trip too.
    for (Value top : {Value(7), Value("alone"), Value::array({true, 2.5})}) {
        auto back = parsePropertyList(toXmlPropertyList(top));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, top);
    }
}

TEST(PropertyListTest, DatesCountFrom2001InTheFileAndFrom1970InMemory) {
    // Date{0} is the in-memory epoch, and 978307200 seconds later is zero in the file's count, so
    // each must print as the start of its own epoch.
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
    // The null dictionary entry and the null array item are both gone; a null root gives empty
    // output.
    EXPECT_EQ(*back, Value::dictionary({{"kept", 1}, {"list", Value::array({2})}}));
    EXPECT_EQ(toXmlPropertyList(Value()), "");
}

TEST(PropertyListTest, ReadsBinaryPropertyLists) {
    // The XML form is turned into binary with libplist, whose buffers are released with its own
    // free functions before parsing.
    std::string xml = toXmlPropertyList(everyKind());
    // node starts null, so a failed conversion is caught by the assertion below.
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
    // everyKind holds only whole-second dates, so the XML detour loses nothing and the binary read
    // must match it exactly.
    EXPECT_EQ(*parsed, everyKind());
}

// A binary property list whose objects are all arrays (of fewer than 15
// items), object i holding the references listed for it; offsets and
// references take four bytes.
std::string binaryArrays(const std::vector<std::vector<std::uint32_t>>& objects) {
    // Writes value big-endian in size bytes: 0x0102 with size 4 gives 00 00 01 02.
    auto appendNumber = [](std::string& out, std::uint64_t value, int size) {
        for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const auto& refs : objects) {
        offsets.push_back(out.size());
        // An array is one marker byte, 0xA in the high four bits and the count in the low four,
        // which is why arrays hold fewer than 15 items here. The marker is followed by its
        // four-byte references.
        out.push_back(static_cast<char>(0xA0 | refs.size()));
        for (std::uint32_t ref : refs) appendNumber(out, ref, 4);
    }
    std::uint64_t table = out.size();
    for (std::uint64_t offset : offsets) appendNumber(out, offset, 4);
    // Trailer: six unused bytes, then offset size and reference size of four, then the object
    // count, top object 0 and the offset table's start, each eight bytes.
    out.append(6, '\0');
    out.push_back(4);
    out.push_back(4);
    appendNumber(out, objects.size(), 8);
    appendNumber(out, 0, 8);
    appendNumber(out, table, 8);
    return out;
}

// Object i refers copies times to object i + 1, and the last object is an empty array; chain(3, 2)
// gives {{1, 1}, {2, 2}, {}}.
std::vector<std::vector<std::uint32_t>> chain(std::uint32_t length, int copies) {
    std::vector<std::vector<std::uint32_t>> objects(length);
    for (std::uint32_t i = 0; i + 1 < length; ++i) objects[i].assign(copies, i + 1);
    return objects;
}

// Turns each pair of hex digits into one byte; a final odd digit is ignored.
std::string bytesFromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

TEST(PropertyListTest, BinaryObjectGraphIsCheckedBeforeParsing) {
    // A plain chain of 100 arrays stays within bounds and parses.
    auto nested = parsePropertyList(binaryArrays(chain(100, 1)));
    ASSERT_TRUE(nested);
    EXPECT_TRUE((*nested)[0][0][0].isArray());

    struct Case {
        const char* label;
        std::string bytes;
        const char* reason;
    };
    // {{7}} has one object, so reference 7 points past the table. chain(64, 2) has only 64
    // objects, but expanded into a tree it doubles at each level, to 2 to the 63rd leaves. Cutting
    // at 30 bytes leaves no room for the 32-byte trailer.
    const Case cases[] = {
        {"refers to itself", binaryArrays({{0}}), "refers to itself"},
        {"cycle through a child", binaryArrays({{1}, {0}}), "refers to itself"},
        {"reference out of range", binaryArrays({{7}}), "damaged"},
        {"nested deeper than the limit", binaryArrays(chain(kMaxPropertyListDepth + 10, 1)), "nested too deeply"},
        {"shared references expanding without bound", binaryArrays(chain(64, 2)), "expands too far"},
        {"truncated", binaryArrays({{}}).substr(0, 30), "truncated"},
        {"unknown version", "bplist15" + std::string(40, '\0'), "unsupported"},
        // One-entry dictionaries whose key the reader could not take (it would abort).
        {"key holding a NUL", bytesFromHex("62706c6973743030d10102536100621001080b0f000000000000010100000000000000"
                                           "0300000000000000000000000000000011"),
         "damaged"},
        {"UTF-16 key holding a NUL", bytesFromHex("62706c6973743030d101026200e900001001080b1000000000000001010000000000"
                                                  "00000300000000000000000000000000000012"),
         "damaged"},
        {"key that is a number", bytesFromHex("62706c6973743030d101021061621001080b0e00000000000001010000000000000003"
                                              "00000000000000000000000000000010"),
         "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        // Each case must be refused, with an error containing the expected reason.
        EXPECT_FALSE(parsePropertyList(c.bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(PropertyListTest, BadXmlIsRefusedWithAReason) {
    std::string deep = "<plist version=\"1.0\">";
    // 200000 levels is far past kMaxPropertyListDepth and must be refused.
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
    // Only a non-empty error is required here; the reason text is not compared.
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        std::string error;
        EXPECT_FALSE(parsePropertyList(text, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(PropertyListTest, XmlFormKeepsItsLayout) {
    // Files already on disk and other readers expect exactly this layout.
    Value::Data bytes;
    // 60 bytes make 80 base64 characters, which the writer splits into 68 on the first line and 12
    // on the next.
    for (int i = 0; i < 60; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 4));
    Value value = Value::dictionary({
        {"Name", "a < b & c > d"},
        {"Count", -3},
        {"Ratio", 0.1},
        {"Whole", 2.0},
        {"On", true},
        {"Off", false},
        {"When", Date{1700000000.5}},
        {"Bytes", Value::data(bytes)},
        {"List", Value::array({Value::array(), Value::dictionary(), Value::dictionary({{"x", 1}})})},
    });
    // Keys come out sorted and nesting adds one tab per level. Empty containers self-close, and
    // markup characters are escaped. 0.1 prints with 17 significant digits so it reads back
    // exactly, 2.0 prints as 2, and the date loses its half second.
    EXPECT_EQ(toXmlPropertyList(value),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>Bytes</key>\n"
              "\t<data>\n"
              "\tAAQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyAhIiMkJSYnKCkqKywtLi8wMTI\n"
              "\tzNDU2Nzg5Ojs\n"
              "\t</data>\n"
              "\t<key>Count</key>\n"
              "\t<integer>-3</integer>\n"
              "\t<key>List</key>\n"
              "\t<array>\n"
              "\t\t<array/>\n"
              "\t\t<dict/>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>x</key>\n"
              "\t\t\t<integer>1</integer>\n"
              "\t\t</dict>\n"
              "\t</array>\n"
              "\t<key>Name</key>\n"
              "\t<string>a &lt; b &amp; c &gt; d</string>\n"
              "\t<key>Off</key>\n"
              "\t<false/>\n"
              "\t<key>On</key>\n"
              "\t<true/>\n"
              "\t<key>Ratio</key>\n"
              "\t<real>0.10000000000000001</real>\n"
              "\t<key>When</key>\n"
              "\t<date>2023-11-14T22:13:20Z</date>\n"
              "\t<key>Whole</key>\n"
              "\t<real>2</real>\n"
              "</dict>\n"
              "</plist>\n");
}

// Wraps inner in depth array elements inside a bare plist element with no version attribute.
std::string nestedArrays(std::size_t depth, std::string_view inner) {
    std::string xml = "<plist>";
    for (std::size_t i = 0; i < depth; ++i) xml += "<array>";
    xml += inner;
    for (std::size_t i = 0; i < depth; ++i) xml += "</array>";
    return xml + "</plist>";
}

// Builds the matching Value; depth 3 gives [[[]]], and the loop starts at 1 because the innermost
// array already exists.
Value emptyArraysNested(std::size_t depth) {
    Value value = Value::array();
    for (std::size_t i = 1; i < depth; ++i) value = Value::array({value});
    return value;
}

TEST(PropertyListTest, XmlReaderEdgeCases) {
    struct Case {
        const char* label;
        std::string xml;
        std::optional<Value> expected;  // nothing: refused
    };
    // Lenient numbers: hex is accepted, padding is trimmed, 18446744073709551615 (2 to the 64th
    // minus 1) wraps to -1, and 1e400 overflows to infinity. A date with no zone reads as UTC and
    // loses its fraction, so one and a half seconds past the file epoch gives 978307201.
    // kMaxPropertyListDepth empty arrays parse, but a true inside the innermost one is refused, so
    // a leaf counts as a level.
    const Case cases[] = {
        {"entities", "<plist><string>a&amp;b&lt;&gt;&quot;&apos;&#65;&#x263a;&#10;</string></plist>",
         Value("a&b<>\"'A\xE2\x98\xBA\n")},
        {"CDATA kept as it stands, comments dropped",
         "<plist><string>a<![CDATA[<x>&amp;]]><!-- note -->b</string></plist>", Value("a<x>&amp;b")},
        {"prolog, comments and whitespace",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [ <!ENTITY x \">\"> ]>\n<!-- c -->\n<plist version=\"1.0\">\n"
         "<!-- c --><dict>\n\t<key>k</key>\n\t<!-- c --><true/>\n</dict>\n</plist>\n",
         Value::dictionary({{"k", true}})},
        {"bare root", "<dict><key>a</key><integer>1</integer></dict>", Value::dictionary({{"a", 1}})},
        {"keys in any order, the later duplicate wins, a lone key dropped",
         "<plist><dict><key>b</key><integer>1</integer><key>a</key><integer>2</integer>"
         "<key>b</key><integer>3</integer><key>c</key></dict></plist>",
         Value::dictionary({{"a", 2}, {"b", 3}})},
        {"lenient numbers", "<plist><array><integer> 0x10 </integer><integer>18446744073709551615</integer>"
                            "<integer>-7</integer><real> 2.5 </real><real>1e400</real></array></plist>",
         Value::array({16, -1, -7, 2.5, std::numeric_limits<double>::infinity()})},
        {"data across lines", "<plist><data>\n\tQUJD\n\tRA==\n</data></plist>", Value::data({'A', 'B', 'C', 'D'})},
        {"date without zone or with a fraction",
         "<plist><array><date>2001-01-01T00:00:00</date><date>2001-01-01T00:00:01.5Z</date></array></plist>",
         Value::array({Date{978307200}, Date{978307201}})},
        {"deepest nesting allowed", nestedArrays(kMaxPropertyListDepth, ""), emptyArraysNested(kMaxPropertyListDepth)},
        {"unknown entity", "<plist><string>&bogus;</string></plist>", std::nullopt},
        {"bare ampersand", "<plist><string>a & b</string></plist>", std::nullopt},
        {"character reference to NUL", "<plist><string>&#0;</string></plist>", std::nullopt},
        {"character reference beyond Unicode", "<plist><string>&#x110000;</string></plist>", std::nullopt},
        {"unterminated reference", "<plist><string>&#65</string></plist>", std::nullopt},
        {"crossed nesting", "<plist><array><dict></array></dict></plist>", std::nullopt},
        {"value without a key", "<plist><dict><integer>1</integer></dict></plist>", std::nullopt},
        {"two keys in a row", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>", std::nullopt},
        {"element inside text", "<plist><string>a<b/>c</string></plist>", std::nullopt},
        {"unknown element", "<plist><array><thing/></array></plist>", std::nullopt},
        {"empty plist", "<plist></plist>", std::nullopt},
        {"text between elements", "<plist><array>x<true/></array></plist>", std::nullopt},
        {"truncated in a tag", "<plist><array><str", std::nullopt},
        {"truncated in text", "<plist><string>abc", std::nullopt},
        {"truncated in a comment", "<plist><array><!-- ", std::nullopt},
        {"truncated in CDATA", "<plist><string><![CDATA[x</string></plist>", std::nullopt},
        {"unterminated attribute", "<plist><array x=\"></array></plist>", std::nullopt},
        {"one level too deep", nestedArrays(kMaxPropertyListDepth, "<true/>"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        auto parsed = parsePropertyList(c.xml, &error);
        // An empty expectation means the input must be refused with a non-empty error.
        if (c.expected) {
            ASSERT_TRUE(parsed) << error;
            EXPECT_EQ(*parsed, *c.expected);
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(PropertyListTest, FileWriteIsAtomicAndReadsBack) {
    TempFolder folder;
    fs::path file = folder.path() / "store.plist";
    std::string error;
    // Writing twice checks that the second write fully replaces the first.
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
    // A regular file, used below as if it were a folder.
    std::ofstream(regular) << "x";
    fs::path oversized = folder.path() / "oversized.plist";
    std::ofstream(oversized).close();
    // Extending an empty file gives kMaxPropertyListBytes + 1 zero bytes, one past the read limit.
    fs::resize_file(oversized, kMaxPropertyListBytes + 1);

    std::string error;
    EXPECT_FALSE(writePropertyListFile(regular / "store.plist", Value::dictionary(), &error));
    EXPECT_FALSE(error.empty());
    // A null root has no file form, so the write fails and no file is created.
    EXPECT_FALSE(writePropertyListFile(folder.path() / "null.plist", Value(), &error));
    EXPECT_FALSE(fs::exists(folder.path() / "null.plist"));

    // A folder in the file's place: the rename fails and the temporary goes away.
    fs::create_directory(folder.path() / "taken");
    // The folder has content, and that content must survive the failed write.
    fs::create_directory(folder.path() / "taken" / "inside");
    EXPECT_FALSE(writePropertyListFile(folder.path() / "taken", Value::dictionary(), &error));
    EXPECT_TRUE(fs::is_directory(folder.path() / "taken" / "inside"));

    // A missing file, a folder and a file over the size limit are each refused with a reason.
    for (const fs::path& path : {folder.path() / "missing.plist", fs::path(folder.path()), oversized}) {
        SCOPED_TRACE(path.string());
        error.clear();
        EXPECT_FALSE(readPropertyListFile(path, &error));
        EXPECT_FALSE(error.empty());
    }
    // Only regular, oversized and taken remain, so no failed write left a temporary, and regular
    // still holds its one byte.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);
    EXPECT_EQ(fileBytes(regular), "x");
}

}  // namespace
}  // namespace platform

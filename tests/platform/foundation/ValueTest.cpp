/*
 * Checks the dynamic Value type: which kind each constructor gives, how the typed reads convert
 * between Bool, Integer, Real and String, and how they give nullopt for every other kind. It also
 * covers the `*Or` fallbacks, equality that keeps kind as well as content, null-tolerant container
 * access, and edits that turn Null into a container. Most tests are tables of cases run through
 * one loop, with the label or kind streamed so a failing row names itself.
 */
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

// Expected results when a real or a numeric text lies outside the int64 range: the integer read
// clamps to these limits rather than failing.
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

TEST(ValueTest, ConstructorsGiveTheirKind) {
    struct Case {
        Value value;
        Value::Kind kind;
    };
    // Each scalar, text and container form is covered. Narrow and wide integers such as uint8 200
    // and 1 << 40 both land on Integer. A string literal lands on String, not on Bool.
    const Case cases[] = {
        {Value(), Value::Kind::Null},
        {true, Value::Kind::Bool},
        {7, Value::Kind::Integer},
        {std::int64_t{1} << 40, Value::Kind::Integer},
        {std::uint8_t{200}, Value::Kind::Integer},
        {2.5, Value::Kind::Real},
        {"text", Value::Kind::String},
        {std::string("text"), Value::Kind::String},
        {std::string_view("text"), Value::Kind::String},
        {Date{10}, Value::Kind::Date},
        {Value::data({1, 2}), Value::Kind::Data},
        {Value::array({1, "a"}), Value::Kind::Array},
        {Value::dictionary({{"k", 1}}), Value::Kind::Dictionary},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.kind(), c.kind) << static_cast<int>(c.kind);
}

TEST(ValueTest, TypedReadsAcrossKinds) {
    struct Case {
        const char* label;
        Value value;
        std::optional<std::int64_t> integer;
        std::optional<bool> boolean;
        std::optional<double> real;
    };
    // Worked readings. Real 3.9 gives integer 3 and -3.9 gives -3, both toward zero. For "
    // 42abc", leading spaces are skipped and digits are read until the first non-digit. "0.5" has
    // integer 0 but real 0.5, so its bool is false. "YES" and "true" read as bool true with
    // integer 0, while "no" is false. A nonzero number reads as true.
    const Case cases[] = {
        {"true", true, 1, true, 1.0},
        {"false", false, 0, false, 0.0},
        {"integer", -7, -7, true, -7.0},
        {"zero", 0, 0, false, 0.0},
        {"real truncates", 3.9, 3, true, 3.9},
        {"negative real truncates toward zero", -3.9, -3, true, -3.9},
        {"huge real clamps", 1e30, kMax, true, 1e30},
        {"huge negative real clamps", -1e30, kMin, true, -1e30},
        {"numeric text", "  42abc", 42, true, 42.0},
        {"signed text", "-17", -17, true, -17.0},
        {"decimal text", "0.5", 0, false, 0.5},
        {"text without digits", "abc", 0, false, 0.0},
        {"YES", "YES", 0, true, 0.0},
        {"true text", "true", 0, true, 0.0},
        {"no", "no", 0, false, 0.0},
        {"zeros then digit", "-007", -7, true, -7.0},
        {"text beyond int64", "99999999999999999999", kMax, true, 1e20},
        {"text below int64", "-99999999999999999999", kMin, true, -1e20},
        {"int64 min text", "-9223372036854775808", kMin, true, -9223372036854775808.0},
        {"null", Value(), std::nullopt, std::nullopt, std::nullopt},
        {"data", Value::data({1}), std::nullopt, std::nullopt, std::nullopt},
        {"date", Date{5}, std::nullopt, std::nullopt, std::nullopt},
        {"array", Value::array({1}), std::nullopt, std::nullopt, std::nullopt},
        {"dictionary", Value::dictionary({{"a", 1}}), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.asInteger(), c.integer);
        EXPECT_EQ(c.value.asBool(), c.boolean);
        EXPECT_EQ(c.value.asReal(), c.real);
    }
    // NaN has no integer reading, so the fallback form returns the given default 9.
    EXPECT_EQ(Value(std::nan("")).asInteger(), std::nullopt);
    EXPECT_EQ(Value(std::nan("")).integerOr(9), 9);
}

// asString and asDate accept only their own kind: a number has no string and "2001" is not parsed
// as a date. An empty array has no bool reading, so the fallback is returned. Pointer accessors
// return nullptr on any other kind.
TEST(ValueTest, StringsDatesAndFallbacksKeepToTheirKind) {
    EXPECT_EQ(Value("x").asString(), "x");
    EXPECT_EQ(Value(5).asString(), std::nullopt);
    EXPECT_EQ(Value(5).stringOr("fallback"), "fallback");
    EXPECT_EQ(Value(Date{12.5}).asDate(), Date{12.5});
    EXPECT_EQ(Value("2001").asDate(), std::nullopt);
    EXPECT_EQ(Value::array().boolOr(true), true);
    EXPECT_EQ(Value().realOr(1.5), 1.5);
    EXPECT_EQ(Value(5).asArray(), nullptr);
    EXPECT_EQ(Value(5).asDictionary(), nullptr);
    EXPECT_EQ(Value("ab").asData(), nullptr);
}

// Equality compares the kind before the content: 1, true, 1.0 and "1" all differ. An int and an
// int64 are both Integer, so they are equal. Nested dictionaries and arrays are compared element
// by element.
TEST(ValueTest, IntegersBooleansAndRealsStayDistinct) {
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(1), Value(std::int64_t{1}));
    EXPECT_EQ(Value::dictionary({{"a", Value::array({1, "x"})}}), Value::dictionary({{"a", Value::array({1, "x"})}}));
    EXPECT_NE(Value::dictionary({{"a", 1}}), Value::dictionary({{"a", 2}}));
}

// Subscripting a missing key, an index past the end, or a non-container yields a Null value.
// Chains such as record["name"]["deeper"][0] therefore never fail. size counts entries for
// containers and characters for text, and gives 0 for scalars.
TEST(ValueTest, ContainerAccessIsSafeOnEveryKind) {
    Value record = Value::dictionary({{"name", "Wi-Fi"}, {"items", Value::array({1, 2})}});
    EXPECT_EQ(record["name"].asString(), "Wi-Fi");
    EXPECT_EQ(record["items"][1].asInteger(), 2);
    EXPECT_TRUE(record["missing"].isNull());
    EXPECT_TRUE(record["items"][5].isNull());
    EXPECT_TRUE(record["name"]["deeper"][0].isNull());
    EXPECT_TRUE(Value(3).at(0).isNull());
    EXPECT_TRUE(record.contains("items"));
    EXPECT_FALSE(record.contains("missing"));
    EXPECT_FALSE(Value(3).contains("items"));
    EXPECT_EQ(record.size(), 2u);
    EXPECT_EQ(Value("four").size(), 4u);
    EXPECT_EQ(Value(4).size(), 0u);
}

// set and push on Null turn it into a dictionary or an array. set on an existing key replaces the
// value, and remove reports false when the key is already gone. The value stays a dictionary once
// emptied. On any other kind, the edits return false and leave the value unchanged.
TEST(ValueTest, EditsTurnNullIntoTheContainerAndRefuseOtherKinds) {
    Value entries;
    EXPECT_TRUE(entries.set("a", 1));
    EXPECT_TRUE(entries.set("a", 2));
    EXPECT_EQ(entries["a"], Value(2));
    EXPECT_TRUE(entries.remove("a"));
    EXPECT_FALSE(entries.remove("a"));
    EXPECT_TRUE(entries.isDictionary());

    Value items;
    EXPECT_TRUE(items.push("x"));
    EXPECT_TRUE(items.isArray());
    EXPECT_EQ(items.size(), 1u);

    Value number = 5;
    EXPECT_FALSE(number.set("a", 1));
    EXPECT_FALSE(number.push(1));
    EXPECT_EQ(number, Value(5));

    Value nested = Value::dictionary({{"list", Value::array()}});
    // asDictionary points into the value's own storage, so a push through it shows up in the
    // nested array checked next.
    nested.asDictionary()->at("list").push(3);
    EXPECT_EQ(nested["list"][0], Value(3));
}

}  // namespace
}  // namespace platform

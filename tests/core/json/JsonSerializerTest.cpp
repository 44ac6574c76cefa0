/*
 * Pins down the text that JsonSerializer reads and writes, and the kind rules of the JsonValue
 * tree in between. Where there are many inputs, a table of rows is walked by one loop, and
 * SCOPED_TRACE names the row that failed. Decoding is checked for leniency, number typing and
 * rejection, encoding for exact text, and the round trips feed the writer's output back to the
 * reader. JsonValue equality also compares the kind of number, so the C++ type of an expected
 * literal is part of the check. The tests share no state and can run in any order.
 */
#include "core/json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace ZUDiru::Utils {

// Readable failure messages: kind plus compact text.
void PrintTo(const JsonValue& value, std::ostream* os) {
   // Indexed by the numeric value of Type(), so the names must stay in the order of the
   // enumerators. GoogleTest finds PrintTo by argument-dependent lookup, which does not look into
   // the unnamed namespace below, so the function has to stay outside it. Trees that JsonEncode
   // refuses print as <unencodable>.
   static const char* const kNames[] = {"null", "bool", "int32", "int64", "float", "double", "string", "list", "table"};
   *os << kNames[static_cast<int>(value.Type())] << " " << JsonSerializer::JsonEncode(value).value_or("<unencodable>");
}

namespace {

using S = JsonSerializer;

// When ok is false, expected is ignored and the decoded value must be null; such rows leave it as
// {}.
struct DecodeCase {
   std::string text;
   bool ok;
   JsonValue expected;
};

// Runs each text through the overload with a success flag and the one without. Reading stops after
// the first complete value, which is why "[1] trailing text" and "truex" are accepted.
TEST(JsonSerializerTest, DecodeCases) {
   // The literal types matter here: 1 expects an int32, int64_t{...} an int64, 1.0f a float and
   // 1e39 a double. 2147483648 is one past the int32 maximum and becomes int64. -2147483648 is
   // expected as int64 too, although it would fit an int32. One past the int64 maximum fails
   // instead of turning into a double.
   const DecodeCase cases[] = {
       // lenient separators
       {"[1 2,,3,]", true, JsonList{1, 2, 3}},
       {R"({"a":1 "b":2})", true, JsonTable{{"a", 1}, {"b", 2}}},
       {R"({,"a":1,,})", true, JsonTable{{"a", 1}}},
       {R"({"a":1,"a":2})", true, JsonTable{{"a", 2}}},
       {" \t\r\n[ ]", true, JsonList{}},
       {R"( [ {"x" : [null, true, false]}, "s", -7 ] )", true,
        JsonList{JsonTable{{"x", JsonList{nullptr, true, false}}}, "s", -7}},
       {"[1] trailing text", true, JsonList{1}},
       // number typing
       {"1.0", true, 1.0f},
       {"-0.5", true, -0.5f},
       {"1", true, 1},
       {"2147483647", true, 2147483647},
       {"-2147483647", true, -2147483647},
       {"2147483648", true, int64_t{2147483648}},
       {"-2147483648", true, int64_t{-2147483648}},
       {"0000000001", true, 1},
       {"123456789012", true, int64_t{123456789012}},
       {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
       {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
       {"9223372036854775808", false, {}},
       {"1e5", true, 100000.0f},
       {"1E+20", true, 1e20f},
       {"1E-05", true, 1e-5f},
       {"3.40282346638529E+38", true, std::numeric_limits<float>::max()},
       // wider than a float: only a written double gets here, and it reads back as one
       {"1e39", true, 1e39},
       {"-1.5E+300", true, -1.5e300},
       {"1e400", false, {}},
       // below the float range: a double too, not zero
       {"1e-50", true, 1e-50},
       {"-1e-400", true, -0.0f},
       {"-", false, {}},
       {"1-2", false, {}},
       {"1e", false, {}},
       {"1.2.3", false, {}},
       // strings
       {R"("\u00e9")", true, "\xC3\xA9"},
       {R"("\ud83d\ude00")", true, "\xF0\x9F\x98\x80"},
       {R"("\"\\\/\b\f\n\r\t")", true, "\"\\/\b\f\n\r\t"},
       {R"("a\qb")", true, "ab"},
       {"\"h\xC3\xA9llo\"", true, "h\xC3\xA9llo"},
       {R"("\ude00")", false, {}},
       {R"("\ud83d")", false, {}},
       {R"("\ud83d\u0041")", false, {}},
       {R"("\u12")", false, {}},
       {R"("\u12g4")", false, {}},
       {R"("abc)", false, {}},
       // words
       {"truex", true, true},
       {"false", true, false},
       {"null", true, nullptr},
       {"tru", false, {}},
       {"nul", false, {}},
       // structure errors
       {"", false, {}},
       {"   ", false, {}},
       {"}", false, {}},
       {"[1,}", false, {}},
       {"[1,2", false, {}},
       {R"({"a":1)", false, {}},
       {R"({"a" 1})", false, {}},
       {"{a:1}", false, {}},
       {"{1:2}", false, {}},
       {R"({"a":})", false, {}},
   };
   for (const DecodeCase& c : cases) {
      SCOPED_TRACE(c.text);
      // Starts as the opposite of the expected result, so a decoder that forgets to write the flag
      // fails the row.
      bool success = !c.ok;
      JsonValue value = S::JsonDecode(c.text, success);
      EXPECT_EQ(success, c.ok);
      // A failed decode must return null, not the part of the tree read before the error.
      EXPECT_EQ(value, c.ok ? c.expected : JsonValue());
      EXPECT_EQ(S::JsonDecode(c.text), value);
   }
   // The cast selects the pointer overload, for which a null pointer reads as JSON null.
   EXPECT_TRUE(S::JsonDecode(static_cast<const std::string*>(nullptr)).IsNull());
}

// A repeated name replaces the value but keeps its first position: b is set to 1, a follows, then
// b becomes 3 while still standing in front of a.
TEST(JsonSerializerTest, DecodeKeepsDocumentOrder) {
   JsonValue value = S::JsonDecode(R"({"b":1, "a":2, "b":3})");
   EXPECT_EQ(S::JsonEncode(value), R"({"b":3, "a":2})");
}

// The two tables hold the same members inserted in opposite order, so compact output has to follow
// insertion order and not sort.
TEST(JsonSerializerTest, EncodeCompactUsesTableOrder) {
   JsonTable ab;
   ab["a"] = 1;
   ab["b"] = 2;
   JsonTable ba;
   ba["b"] = 2;
   ba["a"] = 1;
   EXPECT_EQ(S::JsonEncode(ab), R"({"a":1, "b":2})");
   EXPECT_EQ(S::JsonEncode(ba), R"({"b":2, "a":1})");
   EXPECT_EQ(S::JsonEncode(JsonList{1, "x", true, nullptr, JsonList{}, JsonTable{}}), R"([1, "x", true, null, [], {}])");
}

// Pretty output indents tables by three spaces per level and sorts their names. Anything inside a
// list falls back to the compact form, which keeps insertion order, hence "k" before "j" while "x"
// comes before "y".
TEST(JsonSerializerTest, EncodePrettyLayout) {
   JsonTable inner{{"y", 1}, {"x", JsonList{1, JsonTable{{"k", 2}, {"j", 3}}}}};
   JsonTable root{{"b", inner}, {"a", "s"}, {"B", 1}};
   // Byte order: "B" before "a" whatever the device's language.
   EXPECT_EQ(S::JsonEncode(root, true),
             "{\n"
             "   \"B\": 1,\n"
             "   \"a\": \"s\",\n"
             "   \"b\": {\n"
             "      \"x\": [1, {\"k\":2, \"j\":3}],\n"
             "      \"y\": 1\n"
             "   }\n"
             "}");
   // A list at the root turns the whole output compact, even with the pretty flag set.
   EXPECT_EQ(S::JsonEncode(JsonList{JsonTable{{"b", 1}, {"a", 2}}}, true), R"([{"b":1, "a":2}])");
}

// The literal's type decides the kind stored in value: 0.1f is kept as a float and 1e20 as a
// double.
struct EncodeCase {
   JsonValue value;
   std::string text;
};

// Floating values are written with 15 significant digits. 0.1f widened to double is slightly above
// 0.1, so its error shows up as 0.100000001490116. 123456789012345.0 has 15 digits and stays
// plain, while 1e15 needs 16 and switches to an exponent. An int64 of the same size is written in
// full.
TEST(JsonSerializerTest, EncodeNumbers) {
   const float nanf = std::numeric_limits<float>::quiet_NaN();
   const double inf = std::numeric_limits<double>::infinity();
   const EncodeCase cases[] = {
       {0.1f, "0.100000001490116"},
       {1.0f, "1"},
       {-2.5f, "-2.5"},
       {1e20, "1E+20"},
       {1e-5, "1E-05"},
       {0.0001, "0.0001"},
       {1e100, "1E+100"},
       {1.0 / 3.0, "0.333333333333333"},
       {123456789012345.0, "123456789012345"},
       {1e15, "1E+15"},
       {int64_t{123456789012}, "123456789012"},
       {int64_t{1000000000000000}, "1000000000000000"},
       {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
       {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
       {std::numeric_limits<int32_t>::min(), "-2147483648"},
       {nanf, "null"},
       {inf, "null"},
       {-inf, "null"},
   };
   for (const EncodeCase& c : cases) {
      SCOPED_TRACE(c.text);
      EXPECT_EQ(S::JsonEncode(c.value), c.text);
   }
   // A number JSON cannot hold does not cost the rest of the document.
   EXPECT_EQ(S::JsonEncode(JsonTable{{"a", nanf}, {"b", 1}}), R"({"a":null, "b":1})");
}

TEST(JsonSerializerTest, EncodeEscapes) {
   struct Case {
      std::string text;
      std::string json;
      // Whether the round trip back to text can hold. Broken input is written as U+FFFD, so
      // decoding it gives other bytes than the original.
      bool validUtf8;
   };
   // A sequence that starts well but is cut short gives one replacement (E2 82), while bytes that
   // cannot form a valid sequence give one each: two for C0 AF, three for the encoded surrogate ED
   // A0 80. The row with a NUL passes its length of 3, because a plain literal would end at the
   // first byte.
   const Case cases[] = {
       {"\xC3\xA9", R"("\u00e9")", true},
       {"\t", R"("\t")", true},
       {"q\"b\\s/", R"("q\"b\\s/")", true},
       {"\b\f\n\r", R"("\b\f\n\r")", true},
       {std::string("\0\x01\x7F", 3), R"("\u0000\u0001\u007f")", true},
       {"\xE2\x82\xAC", R"("\u20ac")", true},
       {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")", true},
       {"a\xFFz", R"("a\ufffdz")", false},
       {"\xE2\x82", R"("\ufffd")", false},
       {"\xC0\xAF", R"("\ufffd\ufffd")", false},
       {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")", false},
   };
   for (const Case& c : cases) {
      SCOPED_TRACE(c.json);
      std::optional<std::string> json = S::JsonEncode(c.text);
      // ASSERT leaves the test here, so the optional is not dereferenced when it is empty.
      ASSERT_TRUE(json.has_value());
      EXPECT_EQ(*json, c.json);
      if (c.validUtf8) {
         EXPECT_EQ(S::JsonDecode(*json), JsonValue(c.text));
      }
   }
}

// 2^53 + 1 is the first positive integer a double cannot hold, so it would come back changed if
// integers passed through floating point on the way.
TEST(JsonSerializerTest, RoundTripsIntegersExactly) {
   const int64_t values[] = {0,          -1,         std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
                             1LL << 53, (1LL << 53) + 1, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
   for (int64_t v : values) {
      SCOPED_TRACE(v);
      JsonValue back = S::JsonDecode(S::JsonEncode(JsonValue(v)).value());
      // IsInteger is used and not IsInt64, because the kind may narrow: int64 0 is written as "0"
      // and read as an int32.
      ASSERT_TRUE(back.IsInteger());
      // The fallback 42 is not among the values, so a failed conversion cannot pass as a match.
      EXPECT_EQ(back.ToInt64(42), v);
   }
}

// Nine significant digits identify any float, so the 15 that are written must bring back the same
// bits, from the smallest denormal to the largest value.
TEST(JsonSerializerTest, RoundTripsFloatsExactly) {
   const float values[] = {0.1f,
                           -3.14159f,
                           1e-5f,
                           1e20f,
                           16777216.0f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min()};
   for (float f : values) {
      SCOPED_TRACE(f);
      JsonValue back = S::JsonDecode(S::JsonEncode(JsonValue(f)).value());
      // Only IsNumber can be asked for: 16777216.0f is written without point or exponent and so
      // reads back as an integer.
      ASSERT_TRUE(back.IsNumber());
      float read = back.ToFloat(std::numeric_limits<float>::quiet_NaN());
      // Compares bits, which also tells -0 from 0 and catches the NaN fallback; EXPECT_EQ on the
      // floats would accept a lost sign of zero.
      EXPECT_EQ(std::memcmp(&read, &f, sizeof f), 0) << read;
   }
}

// Everything the writer produces must read back; one exponent used to lose the whole document.
TEST(JsonSerializerTest, WriterOutputReadsBack) {
   JsonTable doc{{"tiny", 1e-5f},
                 {"huge", 1e20f},
                 {"count", std::numeric_limits<int64_t>::max()},
                 {"revenue", 2.5e300},
                 {"name", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
                 {"list", JsonList{1.5f, JsonTable{{"k", "v"}}}}};
   // Pretty output sorts the names, so the members are looked up by name and checked one at a
   // time, which works for both layouts.
   for (bool pretty : {false, true}) {
      SCOPED_TRACE(pretty);
      bool success = false;
      JsonValue back = S::JsonDecode(S::JsonEncode(doc, pretty).value(), success);
      ASSERT_TRUE(success);
      EXPECT_EQ(back.Find("tiny")->ToFloat(), 1e-5f);
      EXPECT_EQ(back.Find("huge")->ToFloat(), 1e20f);
      EXPECT_EQ(*back.Find("count"), doc.at("count"));
      EXPECT_DOUBLE_EQ(back.Find("revenue")->ToDouble(), 2.5e300);
      EXPECT_EQ(*back.Find("name"), doc.at("name"));
      EXPECT_EQ(*back.Find("list"), doc.at("list"));
   }
}

TEST(JsonSerializerTest, DecodeBytesAsUtf8) {
   // Builds the byte vector for the overload that takes raw UTF-8. The conversion to uint8_t keeps
   // bytes above 0x7F as they are.
   auto bytes = [](std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); };
   JsonValue withBom = S::JsonDecode(bytes("\xEF\xBB\xBF{\"name\":\"h\xC3\xA9llo \xE2\x82\xAC\"}"));
   EXPECT_EQ(withBom, (JsonTable{{"name", "h\xC3\xA9llo \xE2\x82\xAC"}}));
   EXPECT_EQ(S::JsonDecode(bytes("[\"\xF0\x9F\x98\x80\"]")), JsonList{"\xF0\x9F\x98\x80"});
   // The literal is split after \xFF because a hex escape takes as many hex digits as follow, and
   // "b" is one. The broken byte is expected as U+FFFD.
   EXPECT_EQ(S::JsonDecode(bytes("\"a\xFF" "b\"")), JsonValue("a\xEF\xBF\xBD" "b"));
   // Once the byte order mark is skipped nothing is left, and empty input reads as null.
   EXPECT_TRUE(S::JsonDecode(bytes("\xEF\xBB\xBF")).IsNull());
   EXPECT_TRUE(S::JsonDecode(std::vector<uint8_t>{}).IsNull());
}

// Wraps a single 1 in depth containers: depth 2 gives [[1]] or {"a":{"a":1}}.
std::string NestedText(int depth, bool objects) {
   std::string text;
   for (int i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
   text += "1";
   for (int i = 0; i < depth; ++i) text += objects ? "}" : "]";
   return text;
}

// Checks both sides of the boundary for lists and tables: kMaxDepth nested containers are read and
// written, one more is refused.
TEST(JsonSerializerTest, NestingIsBounded) {
   const int limit = JsonSerializer::kMaxDepth;
   for (bool objects : {false, true}) {
      SCOPED_TRACE(objects);
      bool success = false;
      JsonValue deepest = S::JsonDecode(NestedText(limit, objects), success);
      EXPECT_TRUE(success);
      EXPECT_FALSE(deepest.IsNull());
      EXPECT_TRUE(S::JsonEncode(deepest).has_value());

      S::JsonDecode(NestedText(limit + 1, objects), success);
      EXPECT_FALSE(success);
   }
   bool success = true;
   // A million open brackets must come back as an ordinary failure; a reader recursing once per
   // bracket without a bound would run out of stack first.
   EXPECT_TRUE(S::JsonDecode(std::string(1000000, '['), success).IsNull());
   EXPECT_FALSE(success);

   // The writer refuses trees the reader would refuse.
   JsonValue tree = 1;
   // Ends with limit + 1 nested lists around the 1, one more than allowed. Taking the front
   // element below strips one list and leaves exactly the limit.
   for (int i = 0; i < limit + 1; ++i) tree = JsonList{std::move(tree)};
   EXPECT_FALSE(S::JsonEncode(tree).has_value());
   EXPECT_FALSE(S::JsonEncode(tree, true).has_value());
   EXPECT_TRUE(S::JsonEncode(tree.AsList()->front()).has_value());
}

TEST(JsonSerializerTest, BeautifyJsonSubstring) {
   // A string member that itself holds JSON is unfolded as well: the text {"c":2} inside "b" is
   // laid out as a nested table. Text around the braces stays untouched.
   EXPECT_EQ(S::BeautifyJsonSubstring(R"(log: {"a":1,"b":"{\"c\":2}"} end)"),
             "log: {\n   \"a\": 1,\n   \"b\": {\n      \"c\": 2\n   }\n} end");
   // Not readable as a whole: the outer braces are kept and the inside is beautified.
   EXPECT_EQ(S::BeautifyJsonSubstring(R"(x {{"a":1}} y)"), "x {{\n   \"a\": 1\n}} y");
   // The first brace does not start readable JSON, so it is kept and the search goes on to the
   // later one.
   EXPECT_EQ(S::BeautifyJsonSubstring("first {\nthen {\"a\":1}"), "first {\nthen {\n   \"a\": 1\n}");
   // The closing brace comes before the opening one, so there is no range to format and the text
   // is returned as it was.
   EXPECT_EQ(S::BeautifyJsonSubstring("no json } here {"), "no json } here {");
   EXPECT_EQ(S::BeautifyJsonSubstring("{oops}"), "{oops}");
}

// Unsigned 32-bit and size_t values become int64 whatever their size, since the kind follows the
// argument's type: 5u is an int64. A uint64 above the int64 maximum is clamped to it.
TEST(JsonValueTest, ConstructorsPickTheKind) {
   EXPECT_TRUE(JsonValue().IsNull());
   EXPECT_TRUE(JsonValue(nullptr).IsNull());
   EXPECT_TRUE(JsonValue(true).IsBool());
   EXPECT_TRUE(JsonValue("text").IsString());  // not a bool
   EXPECT_TRUE(JsonValue(std::string("text")).IsString());
   EXPECT_TRUE(JsonValue(5).IsInt32());
   EXPECT_TRUE(JsonValue(static_cast<uint16_t>(5)).IsInt32());
   EXPECT_TRUE(JsonValue(int64_t{5}).IsInt64());
   EXPECT_TRUE(JsonValue(5u).IsInt64());
   EXPECT_TRUE(JsonValue(size_t{5}).IsInt64());
   EXPECT_EQ(JsonValue(std::numeric_limits<uint64_t>::max()), JsonValue(std::numeric_limits<int64_t>::max()));
   EXPECT_TRUE(JsonValue(1.5f).IsFloat());
   EXPECT_TRUE(JsonValue(1.5).IsDouble());
   EXPECT_NE(JsonValue(1), JsonValue(int64_t{1}));
}

// Rounding is half to even: 2.5 gives 2 and 3.5 gives 4. The rounded value decides the range:
// 2147483647.5 becomes 2147483648 and no longer fits an int32, while -2147483648.4 becomes the
// int32 minimum and does. Strings, bools and null are not converted and give the fallback.
TEST(JsonValueTest, NumberConversions) {
   struct Case {
      JsonValue value;
      int32_t asInt32;
      int64_t asInt64;
      double asDouble;
   };
   const double nan = std::numeric_limits<double>::quiet_NaN();
   // -1 is the fallback passed in.
   const Case cases[] = {
       {7, 7, 7, 7.0},
       {int64_t{1} << 40, -1, int64_t{1} << 40, 1099511627776.0},
       {2.5f, 2, 2, 2.5},
       {3.5f, 4, 4, 3.5},
       {-2.5f, -2, -2, -2.5},
       {2147483647.5, -1, 2147483648LL, 2147483647.5},
       {-2147483648.4, std::numeric_limits<int32_t>::min(), -2147483648LL, -2147483648.4},
       {1e300, -1, -1, 1e300},
       {nan, -1, -1, nan},
       {"5", -1, -1, -1.0},
       {true, -1, -1, -1.0},
       {nullptr, -1, -1, -1.0},
   };
   for (const Case& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.value));
      EXPECT_EQ(c.value.ToInt32(-1), c.asInt32);
      EXPECT_EQ(c.value.ToInt64(-1), c.asInt64);
      // NaN compares unequal to itself, so it needs isnan where the other rows use EXPECT_EQ.
      if (std::isnan(c.asDouble)) {
         EXPECT_TRUE(std::isnan(c.value.ToDouble(-1)));
      } else {
         EXPECT_EQ(c.value.ToDouble(-1), c.asDouble);
         EXPECT_EQ(c.value.ToFloat(-1), static_cast<float>(c.asDouble));
      }
   }
}

// Changes a copy at the top level and inside a nested list; the original must keep both, so
// copying has to be deep.
TEST(JsonValueTest, TableAccessAndValueSemantics) {
   JsonValue original = JsonTable{{"name", "Ann"}, {"ok", true}, {"items", JsonList{1, 2}}};
   JsonValue copy = original;
   copy.AsTable()->insert_or_assign("name", "Bob");
   copy.Find("items")->AsList()->push_back(3);

   EXPECT_EQ(original.Find("name")->GetString(), "Ann");
   EXPECT_EQ(original.Find("items")->AsList()->size(), 2u);
   EXPECT_EQ(copy.Find("name")->GetString(), "Bob");
   EXPECT_EQ(copy.Find("items")->AsList()->size(), 3u);
   EXPECT_TRUE(original.Find("ok")->GetBool());
   EXPECT_EQ(original.Find("missing"), nullptr);
   // Asking a non-table for a member gives a null pointer, the same answer as for a missing name.
   EXPECT_EQ(JsonValue(3).Find("name"), nullptr);
   EXPECT_EQ(JsonValue(3).GetString("fallback"), "fallback");
   EXPECT_TRUE(JsonValue("x").GetBool(true));
}

}  // namespace
}  // namespace ZUDiru::Utils

// The codec's text is part of every stored file and message: the reader and
// writer must give exactly what the previous implementation gave (kept in
// LegacyJsonCodec), apart from the mended faults tested at the end.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bench/core/json/JsonBenchDocuments.h"
#include "core/json/JsonNumbers.h"
#include "core/json/JsonSerializer.h"
#include "tests/core/json/LegacyJsonCodec.h"

namespace ZUDiru::Utils {
namespace {

using S = JsonSerializer;

// Where two long texts part, with some context.
std::string FirstDifference(const std::string& a, const std::string& b) {
   // Walks to the first differing byte or the end of the shorter text. When one text is a prefix
   // of the other, i stops at the shorter length and that position is reported as the difference.
   size_t i = 0;
   while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
   if (i == a.size() && i == b.size()) return "none";
   // The 80-byte window starts 40 bytes before the difference: i = 100 shows bytes 60 to 139, i =
   // 10 starts at 0. Because from is never greater than i, and i never passes the end of either
   // text, substr cannot throw.
   size_t from = i < 40 ? 0 : i - 40;
   return "at " + std::to_string(i) + ": now ..." + a.substr(from, 80) + "\nbefore ..." + b.substr(from, 80);
}

// A tree that LegacyJson cannot write becomes a fixed marker, so a mismatch still shows up as a
// text difference instead of an access to an empty optional.
std::string LegacyText(const JsonValue& value, bool pretty = false) {
   return LegacyJson::Encode(value, pretty).value_or("<unencodable>");
}

// Same tree, same kinds, same member order.
void ExpectSameTree(const JsonValue& actual, const JsonValue& expected) {
   EXPECT_EQ(actual, expected);
   // Both trees go through the same writer, so a difference in the text comes from the trees and
   // not from how they were written.
   EXPECT_EQ(LegacyText(actual), LegacyText(expected));
}

TEST(JsonCodecCompatTest, GeneratedDocumentsReadAndWriteAsBefore) {
   for (const JsonBench::Document& document : JsonBench::AllDocuments(0.25)) {
      SCOPED_TRACE(document.name);
      bool legacyOk = false;
      JsonValue legacy = LegacyJson::Decode(document.text, legacyOk);
      ASSERT_TRUE(legacyOk);
      bool ok = false;
      JsonValue tree = S::JsonDecode(document.text, ok);
      ASSERT_TRUE(ok);
      ExpectSameTree(tree, legacy);

      for (bool pretty : {false, true}) {
         SCOPED_TRACE(pretty);
         std::optional<std::string> text = S::JsonEncode(tree, pretty);
         ASSERT_TRUE(text.has_value());
         const std::string before = LegacyText(legacy, pretty);
         // Comparing inside EXPECT_TRUE keeps gtest from printing two whole documents on a
         // failure; only the window around the first difference is shown.
         EXPECT_TRUE(*text == before) << FirstDifference(*text, before);
         // What is written reads back (whole floats as integers) and writes the same text again.
         JsonValue back = S::JsonDecode(*text);
         // Compares text with text rather than tree with tree, since a whole float comes back as
         // an integer and the trees may differ in kind.
         EXPECT_TRUE(S::JsonEncode(back, pretty) == text);
      }
   }
}

// Random text that leans on the reader's lenient and odd corners.
class TextFuzzer {
public:
   explicit TextFuzzer(uint64_t seed) : m_random(seed) {}

   std::string Document() {
      std::string out;
      Value(out, 0);
      if (m_random.Chance(10)) out += Pick({" tail", "]", "}", ",1"});
      // The new length is at most size - 1, so at least one byte goes: a text of 5 bytes is left
      // with 0 to 4. The check for an empty text comes last in the condition and keeps the upper
      // bound from becoming -1.
      if (m_random.Chance(5) && !out.empty()) out.resize(static_cast<size_t>(m_random.Range(0, static_cast<int64_t>(out.size()) - 1)));
      return out;
   }

private:
   // Range includes both of its bounds, hence size - 1. The list must not be empty. The returned
   // pointer outlives the list because the callers pass string literals.
   const char* Pick(std::initializer_list<const char*> options) {
      return options.begin()[m_random.Range(0, static_cast<int64_t>(options.size()) - 1)];
   }

   void Space(std::string& out) {
      if (m_random.Chance(20)) out += Pick({" ", "\t", "\n ", "\r\n"});
   }

   void Separator(std::string& out) {
      // Of 100 rolls, 80 give a comma, 10 a doubled comma, 5 a space and the last 5 nothing.
      // Callers run this after the last element too, so a trailing comma before the closing
      // bracket is common.
      int64_t roll = m_random.Range(0, 99);
      if (roll < 80) {
         out += ',';
      } else if (roll < 90) {
         out += ",,";
      } else if (roll < 95) {
         out += ' ';
      }
   }

   void Digits(std::string& out, int lo, int hi) {
      for (int64_t n = m_random.Range(lo, hi); n > 0; --n) out += static_cast<char>('0' + m_random.Range(0, 9));
   }

   void Number(std::string& out) {
      int64_t shape = m_random.Range(0, 99);
      // The sign is added before the shape is chosen, so it can also land in front of a fixed text
      // that has its own: "-" followed by "--1" gives "---1".
      if (m_random.Chance(30)) out += '-';
      if (shape < 30) {
         Digits(out, 1, 22);  // integers of every width, leading zeros too
      } else if (shape < 75) {
         // Both digit runs may be empty, so a lone "." or "-." can come out as well as ".5" and
         // "5.".
         Digits(out, 0, 12);
         out += '.';
         Digits(out, 0, 20);
         if (m_random.Chance(40)) {
            out += Pick({"e", "E", "e+", "e-", "E-"});
            // The smallest nonzero result is a 1 in the 20th decimal place with e-9, which is
            // 1e-29 and well inside the float range. No digit at all leaves an unfinished exponent
            // such as "1.5e".
            Digits(out, 0, 1);  // no underflow: that changed on purpose
         }
      } else if (shape < 85) {
         Digits(out, 1, 4);
         out += Pick({"e", "E", "e+", "E-"});
         Digits(out, 1, 1);
      } else {
         // Malformed numbers mixed with values at the edges of the types: 2147483648 is one past
         // the largest int32, 9223372036854775808 one past the largest int64, and 1e39 is beyond
         // the largest float.
         out += Pick({"1-2", "1.2.3", "-", "1e", "1e+", ".5", "0x10", "1+", "--1", "1.e5", "-.5", "0e999", "1e39",
                      "-3.5e38", "3.4028235e38", "1e-40", "1.4e-45", "9223372036854775808", "-9223372036854775809",
                      "2147483648", "-2147483648", "00000000001", "000000000001"});
      }
   }

   void String(std::string& out) {
      out += '"';
      for (int64_t n = m_random.Range(0, 12); n > 0; --n) {
         int64_t kind = m_random.Range(0, 99);
         if (kind < 50) {
            out += static_cast<char>(m_random.Range(0x20, 0x7E) == '"' ? 'q' : m_random.Range(0x20, 0x7E));
            // A backslash on its own would take the next piece or the closing quote as its escape,
            // so it is completed to a newline escape here.
            if (out.back() == '\\') out += 'n';
         } else if (kind < 60) {
            out += Pick({"\\n", "\\t", "\\\"", "\\\\", "\\/", "\\b", "\\f", "\\r", "\\q", "\\u00e9", "\\u20AC",
                         "\\ud83d\\ude00", "\\ude00", "\\ud83d", "\\ud83dx", "\\u12", "\\u12g4", "\\uFFFF", "\\u0000"});
         } else if (kind < 70) {
            out += Pick({"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"});
         } else {
            out += static_cast<char>('a' + m_random.Range(0, 25));
         }
      }
      // Without the closing quote, the text that follows belongs to the string until another quote
      // turns up.
      if (!m_random.Chance(3)) out += '"';
   }

   void Value(std::string& out, int depth) {
      Space(out);
      int64_t kind = m_random.Range(0, 99);
      // Ends the recursion: kinds 60 and up are lists and tables, and the remainder maps them to 0
      // to 39, which are numbers and strings. A roll of 75 becomes 15, a number. Containers
      // therefore open at depths 0 to 5 only.
      if (depth > 5) kind %= 60;
      if (kind < 25) {
         Number(out);
      } else if (kind < 45) {
         String(out);
      } else if (kind < 60) {
         out += Pick({"true", "false", "null", "truex", "tru", "nul", "fals", "nulls"});
      } else if (kind < 80) {
         out += '[';
         for (int64_t n = m_random.Range(0, 5); n > 0; --n) {
            Value(out, depth + 1);
            Separator(out);
         }
         if (!m_random.Chance(3)) out += ']';
      } else {
         out += '{';
         for (int64_t n = m_random.Range(0, 5); n > 0; --n) {
            Space(out);
            if (m_random.Chance(3)) {
               out += Pick({"a", "1", "{}", "\"k\" 1"});
            } else {
               out += '"';
               // There are four names for up to five members, so a table with five of these names
               // must repeat at least one and exercises the handling of duplicates.
               out += static_cast<char>('a' + m_random.Range(0, 3));  // names repeat
               out += '"';
            }
            Space(out);
            if (!m_random.Chance(3)) out += ':';
            Value(out, depth + 1);
            Separator(out);
         }
         if (!m_random.Chance(3)) out += '}';
      }
      Space(out);
   }

   JsonBench::Random m_random;
};

TEST(JsonCodecCompatTest, RandomTextReadsAsBefore) {
   TextFuzzer fuzzer(20240611);
   int failures = 0;
   // Stops after ten mismatches, so one broken rule does not flood the log with thousands of
   // texts.
   for (int i = 0; i < 20000 && failures < 10; ++i) {
      std::string text = fuzzer.Document();
      bool legacyOk = false;
      JsonValue legacy = LegacyJson::Decode(text, legacyOk);
      // Starts as the opposite of the expected answer, so a decoder that left ok untouched would
      // be caught.
      bool ok = !legacyOk;
      JsonValue tree = S::JsonDecode(text, ok);
      if (ok != legacyOk || !(tree == legacy) || LegacyText(tree) != LegacyText(legacy)) {
         ++failures;
         ADD_FAILURE() << "text: " << text << "\nnow: " << ok << " " << LegacyText(tree) << "\nbefore: " << legacyOk
                       << " " << LegacyText(legacy);
      }
   }
}

// Cut short anywhere, a document fails as a whole; with a byte changed it reads
// as it did before.
TEST(JsonCodecCompatTest, CutAndDamagedDocumentsReadAsBefore) {
   JsonBench::Random random(31);
   for (const JsonBench::Document& document : JsonBench::AllDocuments(0.01)) {
      SCOPED_TRACE(document.name);
      const std::string& text = document.text;
      for (int i = 0; i < 150; ++i) {
         size_t cut = static_cast<size_t>(random.Range(0, static_cast<int64_t>(text.size()) - 1));
         bool ok = true;
         // Expects failure at any cut, which holds only for documents whose last byte is needed. A
         // document that is a bare number would break it, since 12 cut to 1 still reads. Setting
         // ok to true beforehand proves that the decoder clears it.
         EXPECT_TRUE(S::JsonDecode(text.substr(0, cut), ok).IsNull());
         EXPECT_FALSE(ok);

         std::string damaged = text;
         size_t at = static_cast<size_t>(random.Range(0, static_cast<int64_t>(text.size()) - 1));
         // The literal holds 18 characters, so index 18 is its terminating zero and a NUL byte is
         // among the replacements. The pick may equal the byte already there, which leaves the
         // text undamaged.
         damaged[at] = "\"\\{}[]:,0.-e9 atn\x01"[random.Range(0, 18)];
         bool legacyOk = false;
         JsonValue legacy = LegacyJson::Decode(damaged, legacyOk);
         JsonValue now = S::JsonDecode(damaged, ok);
         ASSERT_EQ(ok, legacyOk) << at;
         ASSERT_EQ(LegacyText(now), LegacyText(legacy)) << at;
      }
   }
}

// Random trees, texts with any bytes (broken UTF-8 included) and numbers of any kind.
JsonValue RandomTree(JsonBench::Random& random, int depth) {
   // Below depth 3 the range stops at 6, so lists (7) and tables (8) are no longer drawn and the
   // tree stays finite.
   int64_t kind = random.Range(0, depth > 3 ? 6 : 8);
   switch (kind) {
      case 0: return JsonValue();
      case 1: return JsonValue(random.Chance(50));
      case 2: return JsonValue(static_cast<int32_t>(random.Next()));
      case 3: return JsonValue(static_cast<int64_t>(random.Next()));
      case 4: {
         uint32_t bits = static_cast<uint32_t>(random.Next());
         float value;
         // Copying random bits reaches values that arithmetic rarely gives: NaN, infinities,
         // subnormals and negative zero.
         std::memcpy(&value, &bits, sizeof value);
         return JsonValue(value);
      }
      case 5: {
         uint64_t bits = random.Next();
         double value;
         std::memcpy(&value, &bits, sizeof value);
         // Infinities are replaced too, as they are above the limit. A NaN compares false and
         // stays in the tree, so both writers must agree on it.
         if (std::fabs(value) > 1.79769313486231e308) value = 1.5;  // mended fault, tested below
         return JsonValue(value);
      }
      case 6: {
         // Any bytes, or long plain runs with the odd character to escape.
         std::string text;
         bool plain = random.Chance(50);
         for (int64_t n = random.Range(0, plain ? 40 : 10); n > 0; --n) {
            // A plain text takes mostly printable characters, with an occasional byte from the
            // full range; the other kind takes any byte, NUL included.
            text += static_cast<char>(plain && !random.Chance(5) ? random.Range(0x20, 0x7E) : random.Range(0, 255));
         }
         return JsonValue(text);
      }
      case 7: {
         JsonList list;
         for (int64_t n = random.Range(0, 4); n > 0; --n) list.push_back(RandomTree(random, depth + 1));
         return JsonValue(std::move(list));
      }
      default: {
         JsonTable table;
         for (int64_t n = random.Range(0, 40); n > 0; --n) {
            std::string name = "k" + std::to_string(random.Range(0, 60));
            // One byte of 0x80 or above at the end of a name is never complete UTF-8, so the
            // writers must also agree on broken names.
            if (random.Chance(10)) name += static_cast<char>(random.Range(0x80, 0xFF));
            table.insert_or_assign(name, RandomTree(random, depth + 1));
         }
         return JsonValue(std::move(table));
      }
   }
}

TEST(JsonCodecCompatTest, RandomTreesWriteAsBefore) {
   JsonBench::Random random(77);
   for (int i = 0; i < 3000; ++i) {
      JsonValue tree = RandomTree(random, 0);
      for (bool pretty : {false, true}) {
         std::optional<std::string> text = S::JsonEncode(tree, pretty);
         ASSERT_TRUE(text.has_value());
         ASSERT_EQ(*text, LegacyText(tree, pretty));
      }
   }
}

// The yardstick for NumbersPrintAsBefore: 15 significant digits in the general format, trailing
// zeros dropped, with a capital E. 123456789012345.0 prints in full, while 1e15 needs a 16th digit
// and becomes 1E+15.
std::string LegacyNumber(double value) {
   char buffer[64];
   auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
   std::string text(buffer, result.ptr);
   for (char& c : text) {
      if (c == 'e') c = 'E';
   }
   return text;
}

std::string NumberText(double value) {
   char buffer[JsonNumbers::kMaxDoubleText];
   // The length comes from FormatDouble's result, so the buffer needs no terminating zero.
   return std::string(buffer, JsonNumbers::FormatDouble(value, buffer));
}

TEST(JsonCodecCompatTest, NumbersPrintAsBefore) {
   // Values around the switches in format: 999999999999999.4 rounds down and keeps its 15 digits,
   // while 999999999999999.5 rounds up to 1E+15. Likewise 0.0001 prints plainly and 1e-5 with an
   // exponent.
   std::vector<double> values = {0.0,    -0.0,   1.0,    0.1,    1e15,   1e-5,   0.0001, 123456789012345.0,
                                 999999999999999.4, 999999999999999.5, 1e-4 * 0.99999999999999994, 5e-324,
                                 2.2250738585072014e-308, 1.79769313486231e308};
   // Exact ties at the 16th digit: k / 2^n with 16 significant digits.
   for (int n = 1; n < 40; ++n) {
      // Dividing by a power of two is exact here. 2^-22 is 2.384185791015625e-07, 16 digits ending
      // in 5, so rounding to 15 is a true tie and goes to the even digit: 2.38418579101562E-07.
      for (int64_t k : {int64_t{1}, int64_t{3}, int64_t{5}, int64_t{12345}, int64_t{999999999999999}}) values.push_back(std::ldexp(static_cast<double>(k), -n));
   }
   JsonBench::Random random(5);
   for (int i = 0; i < 200000; ++i) {
      uint32_t bits32 = static_cast<uint32_t>(random.Next());
      float f;
      std::memcpy(&f, &bits32, sizeof f);
      if (std::isfinite(f)) values.push_back(f);
      uint64_t bits64 = random.Next();
      double d;
      std::memcpy(&d, &bits64, sizeof d);
      // Doubles above this limit are left out because they are written differently;
      // LargestDoublesWriteTextThatReadsBack covers them.
      if (std::isfinite(d) && std::fabs(d) <= 1.79769313486231e308) values.push_back(d);
      // Everyday magnitudes, as floats and as doubles.
      double everyday = (random.Unit() - 0.5) * std::pow(10.0, static_cast<double>(random.Range(-8, 12)));
      values.push_back(everyday);
      // Widened back to a double, a float shows its rounding error in the 15 digits: 0.1f prints
      // as 0.100000001490116.
      values.push_back(static_cast<float>(everyday));
   }
   for (double value : values) {
      // hexfloat shows the failing value exactly, where default decimal output could print two
      // different doubles alike.
      ASSERT_EQ(NumberText(value), LegacyNumber(value)) << std::hexfloat << value;
   }
}

TEST(JsonCodecCompatTest, FloatTextReadsAsBefore) {
   JsonBench::Random random(9);
   char buffer[64];
   for (int i = 0; i < 200000; ++i) {
      double value = (random.Unit() - 0.5) * std::pow(10.0, static_cast<double>(random.Range(-40, 40)));
      int digits = static_cast<int>(random.Range(1, 20));
      const char* format = random.Chance(50) ? "%.*g" : "%.*e";
      std::snprintf(buffer, sizeof buffer, format, digits, value);
      std::string text = buffer;
      // %g can print a bare integer such as 12, which would read as an integer and miss the float
      // path this test is about.
      if (text.find_first_of(".eE") == std::string::npos) text += ".0";
      bool legacyOk = false;
      JsonValue legacy = LegacyJson::Decode(text, legacyOk);
      if (legacy.IsFloat() && *legacy.AsFloat() == 0.0f && value != 0.0) continue;  // underflow: mended below
      bool ok = false;
      JsonValue now = S::JsonDecode(text, ok);
      ASSERT_EQ(ok, legacyOk) << text;
      ASSERT_EQ(now.Type(), legacy.Type()) << text;
      ASSERT_EQ(LegacyText(now), LegacyText(legacy)) << text;
      if (now.IsFloat()) {
         float a = *now.AsFloat();
         float b = *legacy.AsFloat();
         // Compares bits rather than values, because == would accept 0.0 for -0.0.
         ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << text;
      }
   }
}

// ---- Mended faults ---------------------------------------------------------

TEST(JsonCodecFaultsTest, LargestDoublesWriteTextThatReadsBack) {
   // At 15 digits the largest double, 1.7976931348623157e308, would round up to
   // 1.79769313486232E+308. That is more than a double can hold, so the last digit must go down
   // instead.
   const double max = std::numeric_limits<double>::max();
   const double cases[] = {max, -max, std::nextafter(max, 0.0), 1.797693134862315e308};
   for (double value : cases) {
      SCOPED_TRACE(value);
      JsonTable bucket{{"revenue", value}, {"coins", 5}};
      std::optional<std::string> text = S::JsonEncode(bucket);
      ASSERT_TRUE(text.has_value());
      bool ok = false;
      JsonValue back = S::JsonDecode(*text, ok);
      ASSERT_TRUE(ok) << *text;
      EXPECT_EQ(back.Find("coins")->ToInt32(), 5);
      // Rounded toward zero, so a little below the value but the same sign and size.
      double read = back.Find("revenue")->ToDouble();
      EXPECT_EQ(read, value < 0 ? -1.79769313486231e308 : 1.79769313486231e308);
   }
   EXPECT_EQ(S::JsonEncode(max), "1.79769313486231E+308");
   EXPECT_EQ(S::JsonEncode(-max), "-1.79769313486231E+308");
   EXPECT_EQ(S::JsonEncode(1.79769313486231e308), "1.79769313486231E+308");
   // Fourteen digits are enough here, so the text has no padding zero.
   EXPECT_EQ(S::JsonEncode(1.7976931348623e308), "1.7976931348623E+308");
}

TEST(JsonCodecFaultsTest, NumbersBelowTheFloatRangeReadAsDoubles) {
   struct Case {
      const char* text;
      double expected;
   };
   // All of these lie below the smallest float, about 1.4e-45, and would become zero in one. The
   // last has no exponent, so the choice of kind has to follow the value and not the notation.
   const Case cases[] = {{"1e-50", 1e-50}, {"-2.5E-300", -2.5e-300}, {"4.94065645841247E-324", 4.94065645841247e-324},
                         {"0.0000000000000000000000000000000000000000000000001", 1e-49}};
   for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      JsonValue value = S::JsonDecode(std::string(c.text));
      ASSERT_TRUE(value.IsDouble());
      EXPECT_EQ(*value.AsDouble(), c.expected);
   }
   // Still floats where a float holds them, subnormals included; zero stays a float zero.
   EXPECT_TRUE(S::JsonDecode(std::string("1e-40")).IsFloat());
   EXPECT_TRUE(S::JsonDecode(std::string("1.40129846432482E-45")).IsFloat());
   // Zero digits give exactly zero whatever the exponent, so a float loses nothing.
   EXPECT_EQ(S::JsonDecode(std::string("0.0e-99")), JsonValue(0.0f));
   // A written tiny double survives a save and a load.
   JsonValue back = S::JsonDecode(S::JsonEncode(JsonTable{{"t", 3e-200}}).value());
   EXPECT_EQ(back.Find("t")->ToDouble(), 3e-200);
}

TEST(JsonCodecFaultsTest, BrokenUtf8ReadsAsItIsWritten) {
   // Each broken sequence is one U+FFFD, on reading as on writing.
   const std::string cases[] = {"a\xFF" "b", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "ok\xF0\x9F\x98", "\xEF\xBF\xBD"};
   // The inputs cover a stray byte, cut-off sequences, an overlong form, an encoded surrogate and,
   // last, a genuine U+FFFD that must come through unchanged.
   for (const std::string& raw : cases) {
      SCOPED_TRACE(raw);
      std::string json = "{\"" + raw + "\":\"" + raw + "\"}";
      JsonValue read = S::JsonDecode(json);
      ASSERT_TRUE(read.IsTable());
      const auto& [name, value] = *read.AsTable()->begin();
      // The same raw bytes serve as name and as value, so this fails if the reader repairs names
      // and texts differently.
      EXPECT_EQ(name, value.GetString());
      EXPECT_EQ(JsonValue(name), S::JsonDecode(*S::JsonEncode(JsonValue(raw))));
      // Reading then writing gives what writing the raw text gives.
      EXPECT_EQ(S::JsonEncode(read), S::JsonEncode(JsonTable{{raw, raw}}));
   }
   // Two names that differ only in broken bytes are one member as soon as they are read,
   // so a save after a load keeps what was loaded.
   JsonValue merged = S::JsonDecode(std::string("{\"k\xFF\":1, \"k\xFE\":2}"));
   ASSERT_TRUE(merged.IsTable());
   // Both names turn into k followed by U+FFFD, so the two members collapse into one.
   EXPECT_EQ(merged.AsTable()->size(), 1u);
   JsonValue again = S::JsonDecode(*S::JsonEncode(merged));
   EXPECT_EQ(again, merged);
   // Bytes and text take the same way.
   std::string bytes = "[\"a\xFF\"]";
   EXPECT_EQ(S::JsonDecode(std::vector<uint8_t>(bytes.begin(), bytes.end())), S::JsonDecode(bytes));
}

}  // namespace
}  // namespace ZUDiru::Utils

/*
 * Converts numbers between JSON text and binary floats, doubles and integers. The float parsers
 * first try cheap double arithmetic and accept its result only when rounding to float is certain;
 * ParseFloat otherwise hands the text to ParseFloatSlow, while FastFloat returns false and leaves
 * the fallback to its caller. FormatDouble tries exact 128-bit integers before std::to_chars, with
 * 15 significant digits either way. The tables are constant and no state is kept between calls.
 */
#include "core/json/JsonNumbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace ZUDiru::Utils::JsonNumbers {

namespace {

using u128 = unsigned __int128;

// Powers up to 1e22 are exact as doubles, because 5^22 is below 2^53. That is where the limit of
// 22 on exponents comes from.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Nearest doubles to the reciprocals: a product is quicker than a quotient.
constexpr double kPow10Inverse[] = {1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                    1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                    1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// The two digits of v start at offset 2 * v: 7 gives "07" from offset 14.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A double exactly halfway between two neighbouring floats (normal range).
bool IsFloatMidpoint(double value) {
   // A double has 52 fraction bits and a float 23, so narrowing drops the low 29. A one followed
   // by 28 zeros there is exactly half a float step.
   uint64_t bits = std::bit_cast<uint64_t>(value);
   return (bits & ((uint64_t{1} << 29) - 1)) == (uint64_t{1} << 28);
}

// m * 10^exp10, correctly rounded, for m < 2^53 and |exp10| <= 22.
double Scale(uint64_t m, int exp10) {
   double d = static_cast<double>(m);
   // Divides instead of using kPow10Inverse: both operands are exact, so the quotient is rounded
   // once, whereas a rounded reciprocal would add a second error.
   return exp10 >= 0 ? d * kPow10[exp10] : d / kPow10[-exp10];
}

// The general parse: validates like the fast path, then lets from_chars round.
FloatResult ParseFloatSlow(std::string_view run, float& out) {
   size_t i = 0;
   if (i < run.size() && (run[i] == '+' || run[i] == '-')) ++i;
   size_t mantissaStart = i;
   size_t intDigits = 0;
   size_t firstSignificant = std::string_view::npos;
   for (; i < run.size() && run[i] >= '0' && run[i] <= '9'; ++i) ++intDigits;
   for (size_t k = mantissaStart; k < mantissaStart + intDigits; ++k) {
      if (run[k] != '0') {
         firstSignificant = k;
         break;
      }
   }
   long magnitude = 0;  // rough decimal exponent of the value
   if (firstSignificant != std::string_view::npos) {
      // For "0012.5" there are four integer digits and the first significant one is at index 2,
      // giving 4 - 2 - 1 = 1, as in 1.25e1.
      magnitude = static_cast<long>(mantissaStart + intDigits - firstSignificant) - 1;
   }
   size_t fracDigits = 0;
   if (i < run.size() && run[i] == '.') {
      ++i;
      for (; i < run.size() && run[i] >= '0' && run[i] <= '9'; ++i, ++fracDigits) {
         if (firstSignificant == std::string_view::npos && run[i] != '0') {
            firstSignificant = i;
            // For ".005" two fraction digits precede the 5, giving -3, as in 5e-3.
            magnitude = -static_cast<long>(fracDigits) - 1;
         }
      }
   }
   if (intDigits + fracDigits == 0) return FloatResult::Invalid;
   if (i < run.size() && (run[i] == 'e' || run[i] == 'E')) {
      ++i;
      bool expNegative = false;
      if (i < run.size() && (run[i] == '+' || run[i] == '-')) {
         expNegative = run[i] == '-';
         ++i;
      }
      size_t expStart = i;
      long exponent = 0;
      for (; i < run.size() && run[i] >= '0' && run[i] <= '9'; ++i) {
         // The cap keeps a very long exponent from overflowing the arithmetic.
         exponent = std::min(exponent * 10 + (run[i] - '0'), 100000L);
      }
      // An exponent mark needs at least one digit: "1e" and "1e+" are refused.
      if (i == expStart) return FloatResult::Invalid;
      magnitude += expNegative ? -exponent : exponent;
   }
   // Trailing characters are refused. From here on the run holds at least one digit, so run[0]
   // exists.
   if (i != run.size()) return FloatResult::Invalid;
   // from_chars takes no leading '+'.
   std::string_view digits = run.substr(run[0] == '+' ? 1 : 0);
   float value = 0.0f;
   auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
   // from_chars reports overflow and underflow with the same error and leaves value unchanged, so
   // the magnitude tells them apart: 1e50 gives 50 and is too large, 1e-50 gives -50 and is too
   // small. Zero digits alone make zero, whatever the exponent.
   if (ec == std::errc::result_out_of_range) {
      if (firstSignificant == std::string_view::npos) {
         out = run[0] == '-' ? -0.0f : 0.0f;
         return FloatResult::Ok;
      }
      return magnitude >= 0 ? FloatResult::TooLarge : FloatResult::TooSmall;
   }
   if (ec != std::errc() || end != digits.data() + digits.size()) return FloatResult::Invalid;
   out = value;
   return FloatResult::Ok;
}

// 10^0 .. 10^38.
struct Pow10Table {
   // 10^38 is the largest power of ten that fits in 128 bits.
   u128 values[39];
   constexpr Pow10Table() : values() {
      u128 v = 1;
      for (int i = 0; i < 39; ++i) {
         values[i] = v;
         // The last product wraps, which is well defined for unsigned values, and is never stored.
         v *= 10;
      }
   }
};
constexpr Pow10Table kPow10Table;

// Decimal digits of a value below 10^39.
int DigitCount(u128 value) {
   int bits = 128 - (static_cast<uint64_t>(value >> 64) != 0 ? std::countl_zero(static_cast<uint64_t>(value >> 64))
                                                             : 64 + std::countl_zero(static_cast<uint64_t>(value) | 1));
   // log10(2) ~ 1233 / 4096: the estimate is exact or one short.
   int n = (bits * 1233) >> 12;
   // 999 and 1000 both have 10 bits and an estimate of 3; the comparison with 10^3 on the next
   // line lifts only 1000 to 4. The test n < 38 keeps n + 1 inside the table.
   if (n < 38 && value >= kPow10Table.values[n + 1]) ++n;
   if (value >= kPow10Table.values[n]) ++n;
   return n < 1 ? 1 : n;
}

// Writes 'count' decimal digits of value (which has at most that many) at out.
void WriteDigits(uint64_t value, int count, char* out) {
   // Fills from the right, two digits at a time, then pads with zeros on the left: 507 with a
   // count of 5 becomes "00507". No terminator is written, and count must be at least 1 because
   // even zero writes one digit.
   char* p = out + count;
   while (value >= 100) {
      unsigned pair = static_cast<unsigned>(value % 100);
      value /= 100;
      p -= 2;
      std::memcpy(p, kDigitPairs + 2 * pair, 2);
   }
   if (value >= 10) {
      p -= 2;
      std::memcpy(p, kDigitPairs + 2 * value, 2);
   } else {
      *--p = static_cast<char>('0' + value);
   }
   while (p > out) *--p = '0';
}

// 10^19 is the largest power of ten in a uint64_t. A 64-bit value gives an estimate of 19 in
// DecimalLength, the last index here.
constexpr uint64_t kPow10U64[] = {1ull,
                                  10ull,
                                  100ull,
                                  1000ull,
                                  10000ull,
                                  100000ull,
                                  1000000ull,
                                  10000000ull,
                                  100000000ull,
                                  1000000000ull,
                                  10000000000ull,
                                  100000000000ull,
                                  1000000000000ull,
                                  10000000000000ull,
                                  100000000000000ull,
                                  1000000000000000ull,
                                  10000000000000000ull,
                                  100000000000000000ull,
                                  1000000000000000000ull,
                                  10000000000000000000ull};

int DecimalLength(uint64_t value) {
   // log10(2) ~ 1233 / 4096 from the bit length, then one comparison.
   // value | 1 has the same digits and at least one (zero too).
   const uint64_t odd = value | 1;
   // 999 has 10 bits, so the estimate is 3 and stays 3; 1000 becomes 1001, also 10 bits, and
   // reaches 10^3, so the answer is 4. Zero becomes 1 and counts as one digit.
   int estimate = (std::bit_width(odd) * 1233) >> 12;
   return estimate + (odd >= kPow10U64[estimate] ? 1 : 0);
}

// %G layout of digits (no trailing zeros, count >= 1) times 10^exp10 (the
// exponent of the leading digit), precision 15.
size_t Layout(bool negative, uint64_t digits, int count, int exp10, char* out) {
   char* p = out;
   if (negative) *p++ = '-';
   char buffer[20];
   WriteDigits(digits, count, buffer);
   // Digits 12345 give "1.2345E+20" for an exponent of 20, "1234500" for 6, "123.45" for 2 and
   // "0.0012345" for -3.
   if (exp10 < -4 || exp10 >= 15) {
      *p++ = buffer[0];
      if (count > 1) {
         *p++ = '.';
         std::memcpy(p, buffer + 1, static_cast<size_t>(count - 1));
         p += count - 1;
      }
      *p++ = 'E';
      *p++ = exp10 < 0 ? '-' : '+';
      int e = exp10 < 0 ? -exp10 : exp10;
      if (e >= 100) {
         *p++ = static_cast<char>('0' + e / 100);
         e %= 100;
      }
      // The exponent has at least two digits: 5 is written "05", and 300 is written as "3" above
      // and "00" here.
      std::memcpy(p, kDigitPairs + 2 * e, 2);
      p += 2;
   } else if (exp10 >= 0) {
      int intCount = exp10 + 1;
      if (count <= intCount) {
         std::memcpy(p, buffer, static_cast<size_t>(count));
         p += count;
         std::memset(p, '0', static_cast<size_t>(intCount - count));
         p += intCount - count;
      } else {
         std::memcpy(p, buffer, static_cast<size_t>(intCount));
         p += intCount;
         *p++ = '.';
         std::memcpy(p, buffer + intCount, static_cast<size_t>(count - intCount));
         p += count - intCount;
      }
   } else {
      *p++ = '0';
      *p++ = '.';
      std::memset(p, '0', static_cast<size_t>(-exp10 - 1));
      p += -exp10 - 1;
      std::memcpy(p, buffer, static_cast<size_t>(count));
      p += count;
   }
   return static_cast<size_t>(p - out);
}

// Exact 15-digit rounding (ties to even) in 128-bit integers, for values
// whose binary form m * 2^e fits: m * 2^e or m * 5^-e below 2^127.
bool FormatExact(double value, char* out, size_t& length) {
   uint64_t bits = std::bit_cast<uint64_t>(value);
   bool negative = (bits >> 63) != 0;
   int biased = static_cast<int>((bits >> 52) & 0x7FF);
   uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
   if (biased == 0) return false;  // zero and subnormals
   mantissa |= uint64_t{1} << 52;
   // 1075 is the exponent bias 1023 plus 52, since the mantissa is taken as a 53-bit integer.
   int e2 = biased - 1075;
   int zeros = std::countr_zero(mantissa);
   // Dropping trailing zero bits makes the integer as small as possible, so more values fit. 2.5
   // becomes 5 * 2^-1, then 25 / 10^1 below.
   mantissa >>= zeros;
   e2 += zeros;
   int bitLength = 64 - std::countl_zero(mantissa);

   u128 scaled;
   int fracDigits = 0;  // value = scaled / 10^fracDigits
   if (e2 >= 0) {
      // Infinity and NaN have an e2 of at least 972 and are turned away here.
      if (bitLength + e2 > 127) return false;
      scaled = static_cast<u128>(mantissa) << e2;
   } else {
      // m * 2^-k equals m * 5^k / 10^k, so scaling by 5^k leaves an integer with k decimal places.
      int k = -e2;
      // log2(5) < 2.3220; 5^k must leave room for the mantissa.
      if (bitLength + (k * 2322 + 999) / 1000 > 127) return false;
      scaled = mantissa;
      u128 five = 5;
      // Raises by squaring: k = 5 multiplies by 5 and by 5^4. The square after the last bit may
      // wrap, but nothing reads it.
      for (int n = k; n > 0; n >>= 1) {
         if (n & 1) scaled *= five;
         five *= five;
      }
      fracDigits = k;
   }
   int n = DigitCount(scaled);
   int exp10 = n - 1 - fracDigits;
   uint64_t digits;
   if (n > 15) {
      u128 divisor = kPow10Table.values[n - 15];
      u128 q = scaled / divisor;
      u128 r = scaled - q * divisor;
      u128 half = divisor / 2;  // divisor is even
      // 1000000000000005 leaves a tie with an even q, which stays and prints 1E+15;
      // 1000000000000015 has an odd q and goes up to 1.00000000000002E+15.
      if (r > half || (r == half && (q & 1) != 0)) ++q;
      digits = static_cast<uint64_t>(q);
      // Rounding up can carry into a 16th digit: 9999999999999998 rounds to 10^15, which is
      // brought back to 15 digits with the exponent raised, and prints 1E+16.
      if (digits == 1000000000000000ull) {
         digits = 100000000000000ull;
         ++exp10;
      }
   } else {
      digits = static_cast<uint64_t>(scaled);
   }
   int count = DecimalLength(digits);
   // Ends because the value is not zero. exp10 belongs to the leading digit, so it does not
   // change: 2500 becomes 25 with exponent 3.
   while (digits % 10 == 0) {
      digits /= 10;
      --count;
   }
   length = Layout(negative, digits, count, exp10, out);
   return true;
}

}  // namespace

// Gathers up to 15 significant digits in m and the rest of the scale in exp10. out is written only
// when the result is Ok.
FloatResult ParseFloat(std::string_view text, float& out) {
   const char* p = text.data();
   const char* end = p + text.size();
   bool negative = false;
   if (p < end && (*p == '+' || *p == '-')) {
      negative = *p == '-';
      ++p;
   }
   uint64_t m = 0;
   int kept = 0;
   int exp10 = 0;
   bool inexact = false;  // a non-zero digit was cut from the mantissa
   bool anyDigit = false;
   for (; p < end && static_cast<unsigned>(*p - '0') < 10; ++p) {
      anyDigit = true;
      unsigned d = static_cast<unsigned>(*p - '0');
      // Leading zeros are not counted. Fifteen digits keep both m and m + 1 below 2^53, as Scale
      // needs.
      if (kept < 15) {
         if (m != 0 || d != 0) {
            m = m * 10 + d;
            ++kept;
         }
      } else {
         // A dropped integer digit still multiplies by ten: 12345678901234567 becomes m =
         // 123456789012345 with exp10 = 2.
         ++exp10;
         inexact |= d != 0;
      }
   }
   if (p < end && *p == '.') {
      ++p;
      for (; p < end && static_cast<unsigned>(*p - '0') < 10; ++p) {
         anyDigit = true;
         unsigned d = static_cast<unsigned>(*p - '0');
         if (kept < 15) {
            // Zeros after the point lower the exponent too: 0.0025 becomes 25 * 10^-4. Fraction
            // digits beyond the fifteenth change neither number.
            --exp10;
            if (m != 0 || d != 0) {
               m = m * 10 + d;
               ++kept;
            }
         } else {
            inexact |= d != 0;
         }
      }
   }
   if (!anyDigit) return FloatResult::Invalid;
   if (p < end && (*p == 'e' || *p == 'E')) {
      ++p;
      bool expNegative = false;
      if (p < end && (*p == '+' || *p == '-')) {
         expNegative = *p == '-';
         ++p;
      }
      const char* expStart = p;
      int exponent = 0;
      for (; p < end && static_cast<unsigned>(*p - '0') < 10; ++p) {
         exponent = std::min(exponent * 10 + (*p - '0'), 100000);
      }
      if (p == expStart) return FloatResult::Invalid;
      exp10 += expNegative ? -exponent : exponent;
   }
   if (p != end) return FloatResult::Invalid;
   // Zero whatever the exponent, with the sign kept: "-0" gives -0.0f.
   if (m == 0 && !inexact) {
      out = negative ? -0.0f : 0.0f;
      return FloatResult::Ok;
   }
   // The value lies in [m, m + 1) * 10^exp10. Each bound is one correctly
   // rounded double operation; when neither sits on a float midpoint and
   // both give the same float, that float is the correctly rounded value.
   if (exp10 >= -22 && exp10 <= 22) {
      constexpr double kMin = static_cast<double>(std::numeric_limits<float>::min());
      constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
      double low = Scale(m, exp10);
      double high = inexact ? Scale(m + 1, exp10) : low;
      // A double on a midpoint may have been rounded onto it from either side, so the slow path
      // decides: 16777217 lies halfway between the floats 16777216 and 16777218. Values below the
      // smallest normal float are left out because narrowing them drops more than 29 bits.
      if (low >= kMin && high < kMax && !IsFloatMidpoint(low) && !IsFloatMidpoint(high)) {
         float result = static_cast<float>(low);
         if (!inexact || static_cast<float>(high) == result) {
            out = negative ? -result : result;
            return FloatResult::Ok;
         }
      }
   }
   return ParseFloatSlow(text, out);
}

// Takes a magnitude, m * 10^exp10, without a sign. False means the result is not certain, and out
// is then left alone.
bool FastFloat(uint64_t m, int exp10, float& out) {
   if (m == 0) {
      out = 0.0f;
      return true;
   }
   if (exp10 < -22 || exp10 > 22) return false;
   // Converting m, the inexact reciprocal and the product cost at most three
   // roundings, under two units in the last place; the float is certain when
   // the double stays clear of a float midpoint by more than that.
   double value = static_cast<double>(m);
   value *= exp10 >= 0 ? kPow10[exp10] : kPow10Inverse[-exp10];
   constexpr double kMin = static_cast<double>(std::numeric_limits<float>::min());
   constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
   if (!(value >= kMin && value < kMax)) return false;
   uint64_t below = std::bit_cast<uint64_t>(value) & ((uint64_t{1} << 29) - 1);
   constexpr uint64_t kMidpoint = uint64_t{1} << 28;
   constexpr uint64_t kMargin = 8;
   // Here m and the power are both exact, so the product is the one rounding.
   if (m < (uint64_t{1} << 53) && exp10 >= 0) {
      if (below == kMidpoint) return false;  // one exact rounding: only a tie is unsure
   } else if (below + kMargin >= kMidpoint && below <= kMidpoint + kMargin) {
      return false;
   }
   out = static_cast<float>(value);
   return true;
}

bool ParseDouble(std::string_view text, double& out) {
   std::string_view digits = text.substr(!text.empty() && text[0] == '+' ? 1 : 0);
   // A second '+' must not pass as a number.
   if (digits.empty() || digits[0] == '+') return false;
   double value = 0.0;
   auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
   // Checked before the error code, so malformed text is refused even if its number is out of
   // range.
   if (end != digits.data() + digits.size()) return false;
   if (ec == std::errc::result_out_of_range) {
      // Overflow or underflow: only the latter has a zero-or-tiny magnitude.
      float probe = 0.0f;
      // Text too large for a double is also too large for a float, so the float parser can tell
      // the direction: 1e400 is refused, while 1e-400 becomes zero with its sign.
      if (ParseFloatSlow(text, probe) == FloatResult::TooLarge) return false;
      out = digits[0] == '-' ? -0.0 : 0.0;
      return true;
   }
   // from_chars also accepts "inf" and "nan", which are refused here.
   if (ec != std::errc() || !std::isfinite(value)) return false;
   out = value;
   return true;
}

// Returns the length written, without a terminator.
size_t FormatDouble(double value, char* out) {
   if (value == 0.0) {
      // -0.0 compares equal to 0.0, so the sign bit has to be tested.
      if (std::signbit(value)) {
         std::memcpy(out, "-0", 2);
         return 2;
      }
      *out = '0';
      return 1;
   }
   size_t length = 0;
   if (FormatExact(value, out, length)) return length;
   // Near the top of the range the nearest 15-digit text lies above the
   // largest double and would not read back.
   constexpr double kTop = 1.79769313486231e308;
   // The largest double, about 1.7976931348623157e308, would round up to 1.79769313486232E+308, so
   // the last digit is held at 1.
   if (std::fabs(value) > kTop) {
      const char* text = value < 0 ? "-1.79769313486231E+308" : "1.79769313486231E+308";
      size_t n = std::strlen(text);
      std::memcpy(out, text, n);
      return n;
   }
   auto result = std::to_chars(out, out + kMaxDoubleText, value, std::chars_format::general, 15);
   // to_chars writes a small 'e', while Layout writes 'E'; this makes both paths agree, as in
   // 1E-300.
   std::replace(out, result.ptr, 'e', 'E');
   return static_cast<size_t>(result.ptr - out);
}

size_t FormatInteger(int64_t value, char* out) {
   char* p = out;
   uint64_t magnitude = static_cast<uint64_t>(value);
   if (value < 0) {
      *p++ = '-';
      // Negating as unsigned also works for the smallest int64_t, whose magnitude 2^63 has no
      // positive int64_t. Its text, sign included, takes 20 characters.
      magnitude = 0 - magnitude;
   }
   int count = DecimalLength(magnitude);
   WriteDigits(magnitude, count, p);
   return static_cast<size_t>(p - out) + static_cast<size_t>(count);
}

}  // namespace ZUDiru::Utils::JsonNumbers

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ZUDiru::Utils::JsonNumbers {

// Longest text FormatDouble writes ("-1.23456789012345E-308").
inline constexpr size_t kMaxDoubleText = 32;
inline constexpr size_t kMaxIntegerText = 20;

enum class FloatResult {
   Ok,        // out holds the float
   TooLarge,  // beyond the float range (out untouched)
   TooSmall,  // non-zero but below the smallest float (out untouched)
   Invalid,
};

// Decimal text [sign] digits [. digits] [e [sign] digits] with a digit
// somewhere in the mantissa, rounded to the nearest float.
FloatResult ParseFloat(std::string_view text, float& out);

// m * 10^exp10 as a float when that is quick and certain: the result is a
// normal float and the rounding is unambiguous. False means use ParseFloat.
bool FastFloat(uint64_t m, int exp10, float& out);

// The same grammar as a double; false when invalid or beyond the double range.
// Below the smallest double it reads as a signed zero.
bool ParseDouble(std::string_view text, double& out);

// Writes a finite value in general format with at most 15 significant
// digits, exponent as E+XX / E-XX (the text of printf's "%.15G" in the C
// locale), and returns the length. A value that would round past the double
// range is rounded toward zero instead, so the text always reads back.
size_t FormatDouble(double value, char* out);

size_t FormatInteger(int64_t value, char* out);

}  // namespace ZUDiru::Utils::JsonNumbers

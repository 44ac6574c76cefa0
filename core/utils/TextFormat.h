#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ZUDiru::Utils {

// One argument of a composite format: a number, a flag or a text. Numbers
// remember their kind, because the default text of a float differs from a
// double's and hexadecimal follows the integer's width.
class FormatArg {
public:
    enum class Kind { Int, UInt, Float, Double, Bool, Text, Null };

    FormatArg(std::nullptr_t) : m_kind(Kind::Null) {}
    FormatArg(bool v) : m_kind(Kind::Bool), m_int(v ? 1 : 0) {}
    FormatArg(int v) : m_kind(Kind::Int), m_int(v), m_bits(32) {}
    FormatArg(long v) : m_kind(Kind::Int), m_int(v), m_bits(sizeof(long) * 8) {}
    FormatArg(long long v) : m_kind(Kind::Int), m_int(v), m_bits(64) {}
    FormatArg(unsigned v) : m_kind(Kind::UInt), m_uint(v), m_bits(32) {}
    FormatArg(unsigned long v) : m_kind(Kind::UInt), m_uint(v), m_bits(sizeof(long) * 8) {}
    FormatArg(unsigned long long v) : m_kind(Kind::UInt), m_uint(v), m_bits(64) {}
    FormatArg(float v) : m_kind(Kind::Float), m_double(v) {}
    FormatArg(double v) : m_kind(Kind::Double), m_double(v) {}
    FormatArg(const char* v) : m_kind(v ? Kind::Text : Kind::Null), m_text(v ? v : "") {}
    FormatArg(std::string_view v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(const std::string& v) : m_kind(Kind::Text), m_text(v) {}

    Kind kind() const { return m_kind; }
    bool isNumber() const { return m_kind == Kind::Int || m_kind == Kind::UInt || m_kind == Kind::Float || m_kind == Kind::Double; }
    int64_t intValue() const { return m_int; }
    uint64_t uintValue() const { return m_uint; }
    double doubleValue() const { return m_double; }
    std::string_view text() const { return m_text; }
    int bits() const { return m_bits; }

private:
    Kind m_kind;
    int64_t m_int = 0;
    uint64_t m_uint = 0;
    double m_double = 0.0;
    std::string_view m_text;  // only while the call that formats runs
    int m_bits = 64;
};

// Text formatting in the invariant culture, as the SDK's texts are written:
// composite formats ("{0} coins", "{1:0.00}", "{0,-8}"), .NET numeric format
// strings and the rounding rules the game relies on. Nothing here throws;
// the Try forms report a malformed format or a missing argument.
class TextFormat {
public:
    // "{index[,alignment][:format]}" items, "{{" and "}}" for braces. The format
    // applies to numbers (standard: D, N, F, E, G, P, R, X with an optional
    // precision up to 99; or custom: 0 # . , % ; 'text' \c); flags give
    // "True"/"False", null gives "". Alignment pads with spaces to that many
    // characters (code points; .NET counts UTF-16 units), left with a minus.
    static bool TryFormat(std::string_view format, std::span<const FormatArg> args, std::string& out);
    // As TryFormat; on failure a warning and the format text itself, unfilled.
    static std::string Format(std::string_view format, std::span<const FormatArg> args);
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args)
    {
        if constexpr (sizeof...(Args) == 0) {
            return Format(format, std::span<const FormatArg>());
        } else {
            const FormatArg list[] = {FormatArg(args)...};
            return Format(format, std::span<const FormatArg>(list));
        }
    }
    template <class... Args>
    static bool TryFormat(std::string_view format, std::string& out, const Args&... args)
    {
        if constexpr (sizeof...(Args) == 0) {
            return TryFormat(format, std::span<const FormatArg>(), out);
        } else {
            const FormatArg list[] = {FormatArg(args)...};
            return TryFormat(format, std::span<const FormatArg>(list), out);
        }
    }

    // One value with a numeric format ("" or "G": the default text). Midpoints
    // of the exact decimal value round away from zero, as .NET formats.
    static bool TryFormatValue(const FormatArg& value, std::string_view numberFormat, std::string& out);
    // On failure the value's default text.
    static std::string ToString(const FormatArg& value, std::string_view numberFormat = {});

    // Fixed decimals ("F<decimals>"), decimals clamped to 0..99: Fixed(2.5, 0) is "3", Fixed(0.125, 2) "0.13".
    static std::string Fixed(double value, int decimals);

    // A coin amount through a money pattern: a composite format ("{0} coins",
    // "${0:N0}") when it holds a brace, else a numeric format ("#,##0", "N0");
    // an empty or malformed pattern gives the plain decimal number.
    static std::string FormatMoney(int64_t amount, std::string_view pattern);
    // A price with its currency: "$1.99", "€0.99", "¥120"; an unknown code
    // follows the number ("4.50 CHF"). Two decimals except for currencies without cents.
    static std::string FormatPrice(double amount, std::string_view isoCurrencyCode);

    // Banker's rounding: halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static double RoundHalfEven(double value);
    // To decimals places (clamped to 0..15) by scaling with 10^decimals, as .NET's Math.Round does.
    static double RoundHalfEven(double value, int decimals);
    // The same in single precision (decimals 0..6), as MathF.Round.
    static float RoundHalfEven(float value, int decimals);
    // Halves away from zero (2.5 -> 3, -2.5 -> -3), by the same scaling.
    static double RoundHalfAwayFromZero(double value, int decimals = 0);
    // To the nearest integer, halves to even, saturating at the type's range; NaN gives 0.
    static int32_t RoundToInt(double value);
    static int64_t RoundToLong(double value);
};

} // namespace ZUDiru::Utils

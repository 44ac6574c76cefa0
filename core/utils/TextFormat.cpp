/*
 * Formats numbers and argument lists as text and offers a set of rounding helpers. TryFormat walks
 * a composite format such as "{0,8:N2}" and hands each argument to TryFormatValue, which chooses
 * between a one-letter standard format and a custom pattern. Finite numbers are then handled as
 * decimal digits held in text, so rounding, grouping and padding work on characters, not on binary
 * values. A bad format travels up as false, and the outer methods answer it with a fallback text.
 * The rounding helpers at the end work directly on floating-point values instead.
 */
#include "core/utils/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/debug/Debugger.h"

namespace ZUDiru::Utils {

namespace {

using Kind = FormatArg::Kind;

constexpr int kMaxPrecision = 99;
constexpr size_t kMaxAlignment = 100000;

// ---- digits ------------------------------------------------------------------
//
// Numbers become a decimal: significant digits (no trailing zeros) and the
// power of ten of the first one. Integers are exact. Doubles go through 15
// significant digits and floats through 7, as on the platform the game was
// written for, so 2.675 shows as "2.68" with "F2" and 0.1 + 0.2 as "0.3".
// Rounding to fewer digits then takes halves away from zero.

struct Decimal {
    // The first digit stands at 10^exponent: 1234.5 is "12345" with exponent 3, and 0.05 is "5"
    // with exponent -2.
    std::string digits;  // empty for zero
    int exponent = 0;    // of digits[0]
    bool negative = false;
};

// Restores the form the other helpers rely on, with no zeros at either end and exponent 0 for
// zero. The sign is left alone.
void Trim(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    size_t nz = d.digits.find_first_not_of('0');
    if (nz == std::string::npos) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    d.digits.erase(0, nz);
    // Each leading zero dropped moves the first digit one place down: "0012" with exponent 3
    // becomes "12" with exponent 1.
    d.exponent -= static_cast<int>(nz);
}

Decimal FromInteger(const FormatArg& v)
{
    Decimal d;
    char buf[32];
    uint64_t magnitude = 0;
    if (v.kind() == Kind::UInt) {
        magnitude = v.uintValue();
    } else {
        int64_t i = v.intValue();
        d.negative = i < 0;
        // Negating in unsigned arithmetic also handles the lowest int64_t, whose magnitude does
        // not fit in a signed value.
        magnitude = d.negative ? 0 - static_cast<uint64_t>(i) : static_cast<uint64_t>(i);
    }
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    d.digits.assign(buf, r.ptr);
    // Taken before trimming, while the digit count still equals the number of places: 1200 has
    // exponent 3 and then trims to "12".
    d.exponent = static_cast<int>(d.digits.size()) - 1;
    Trim(d);
    return d;
}

// Needs a finite value, since the text printed for infinity or NaN has no exponent to find;
// callers deal with those first.
Decimal FromFloating(double value, int significant)
{
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0.0) return d;
    char buf[64];
    // Printing does the rounding to the wanted number of significant digits. 0.1 + 0.2 at 15
    // digits prints as 3.00000000000000e-01, which trims to "3" with exponent -1.
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(value));
    std::string text(buf);
    size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    d.exponent = std::atoi(text.c_str() + e + 1);
    Trim(d);
    return d;
}

bool IsInteger(const FormatArg& v) { return v.kind() == Kind::Int || v.kind() == Kind::UInt; }

Decimal ToDecimal(const FormatArg& v)
{
    if (IsInteger(v)) return FromInteger(v);
    return FromFloating(v.doubleValue(), v.kind() == Kind::Float ? 7 : 15);
}

// Keeps the digits down to 10^-decimals, the next one deciding (5 or more: up).
Decimal RoundToPlaces(Decimal d, int decimals)
{
    // For 2.675 and two places, keep is 0 + 1 + 2 = 3, so the fourth digit, 5, rounds "267" up to
    // "268". A negative decimals rounds to tens, hundreds and so on.
    const int keep = d.exponent + 1 + decimals;  // digits that stay
    // Below zero, even the first digit lies more than one place past the last one kept, so the
    // value rounds to zero. At exactly 0 the first digit still decides: 0.5 to no places becomes
    // 1.
    if (keep < 0 || d.digits.empty()) return Decimal{{}, 0, d.negative};
    if (keep >= static_cast<int>(d.digits.size())) return d;
    bool up = d.digits[keep] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // Each kept digit was a 9, or none was kept, so the carry needs a new leading digit:
            // 9.99 to one place turns "99" into "100" with exponent 1, which is 10.
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    // Cutting can expose zeros at the end, as when 1.203 becomes "120", or leave no digits at all.
    Trim(d);
    return d;
}

Decimal RoundToSignificant(Decimal d, int count)
{
    if (d.digits.empty() || count >= static_cast<int>(d.digits.size())) return d;
    // Converts a digit count to a place: two digits of 1234 means -2 places, giving 1200.
    return RoundToPlaces(d, count - 1 - d.exponent);
}

Decimal Scale(Decimal d, int powerOfTen)
{
    // Zero keeps exponent 0, as the trimmed form requires.
    if (!d.digits.empty()) d.exponent += powerOfTen;
    return d;
}

// Integer digits ("0" when none) and exactly `decimals` fraction digits.
void Split(const Decimal& d, int decimals, std::string& intPart, std::string& fracPart)
{
    // Digits beyond decimals are dropped without rounding, so callers round first or ask for
    // enough places.
    intPart.clear();
    fracPart.assign(static_cast<size_t>(decimals), '0');
    if (d.digits.empty()) {
        intPart = "0";
        return;
    }
    const int n = static_cast<int>(d.digits.size());
    for (int p = d.exponent; p >= 0; --p) {
        int i = d.exponent - p;
        intPart += i < n ? d.digits[i] : '0';
    }
    if (intPart.empty()) intPart = "0";
    for (int k = 0; k < decimals; ++k) {
        int i = d.exponent + 1 + k;
        // Before the first significant digit i is negative, and the prefilled '0' stays: 0.05 at
        // two places skips i = -1 and then puts the 5, giving "05".
        if (i >= 0 && i < n) fracPart[k] = d.digits[i];
    }
}

std::string Group(const std::string& intDigits)
{
    std::string out;
    int count = static_cast<int>(intDigits.size());
    for (int i = 0; i < count; ++i) {
        out += intDigits[i];
        int left = count - 1 - i;
        // A comma follows a digit when the number of digits still to come is a multiple of three,
        // so "1234567" becomes "1,234,567".
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

std::string ExponentText(int exponent, int minDigits, bool plusSign, char letter)
{
    std::string out(1, letter);
    if (exponent < 0) out += '-';
    else if (plusSign) out += '+';
    std::string e = std::to_string(std::abs(exponent));
    // Only the digits count towards the width, not the sign: exponent 5 with three digits and a
    // plus gives "E+005".
    if (static_cast<int>(e.size()) < minDigits) e.insert(0, minDigits - e.size(), '0');
    return out + e;
}

// The general form: plain when -5 < exponent < limit, else scientific.
std::string General(const Decimal& d, int limit, char letter)
{
    if (d.digits.empty()) return "0";
    std::string body;
    if (d.exponent > -5 && d.exponent < limit) {
        // Just enough places to show every digit: "12345" with exponent 3 needs 5 - 1 - 3 = 1,
        // giving "1234.5". For whole numbers the difference is zero or less.
        const int decimals = std::max(0, static_cast<int>(d.digits.size()) - 1 - d.exponent);
        std::string ip, fp;
        Split(d, decimals, ip, fp);
        body = decimals > 0 ? ip + "." + fp : ip;
    } else {
        body = d.digits.substr(0, 1);
        if (d.digits.size() > 1) body += "." + d.digits.substr(1);
        body += ExponentText(d.exponent, 2, true, letter);
    }
    return (d.negative ? "-" : "") + body;
}

std::string NonFinite(double v)
{
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

// Shortest digits that read back as the same value ("R").
std::string RoundTrip(const FormatArg& v)
{
    char buf[64];
    const double value = v.doubleValue();
    // A float is narrowed back first, so 0.1f gives "0.1" and not the longer digits of its double
    // value.
    std::to_chars_result r = v.kind() == Kind::Float
        ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), std::chars_format::scientific)
        : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string text(buf, r.ptr);
    size_t e = text.find('e');
    Decimal d;
    d.negative = std::signbit(value);
    // The minus is skipped because the sign was already taken from the value; the exponent's own
    // sign comes after the 'e'.
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.' && text[i] != '-') d.digits += text[i];
    d.exponent = std::atoi(text.c_str() + e + 1);
    Trim(d);
    // The limit only chooses between plain and scientific notation here; no digit is lost to it.
    return General(d, v.kind() == Kind::Float ? 7 : 15, 'E');
}

// The default text of a value.
std::string DefaultText(const FormatArg& v)
{
    switch (v.kind()) {
        case Kind::Null: return {};
        case Kind::Bool: return v.intValue() ? "True" : "False";
        case Kind::Text: return std::string(v.text());
        case Kind::Int:
        case Kind::UInt: {
            Decimal d = FromInteger(v);
            std::string ip, fp;
            Split(d, 0, ip, fp);
            return (d.negative ? "-" : "") + ip;
        }
        case Kind::Float:
        case Kind::Double: {
            const double value = v.doubleValue();
            if (!std::isfinite(value)) return NonFinite(value);
            Decimal d = ToDecimal(v);
            if (d.digits.empty()) d.negative = false;
            return General(d, v.kind() == Kind::Float ? 7 : 15, 'E');
        }
    }
    return {};
}

// ---- standard formats ----------------------------------------------------------

bool Standard(const FormatArg& v, char letter, int precision, std::string& out)
{
    // Handles the one-letter formats. A precision of -1 means none was given, and each letter
    // applies its own default. False means the letter is unknown or does not suit the kind of
    // value.
    const bool upper = letter >= 'A' && letter <= 'Z';
    const char f = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if ((f == 'D' || f == 'X') && !IsInteger(v)) return false;
    if (!IsInteger(v) && !std::isfinite(v.doubleValue())) {
        // Unknown letters must still fail here, or infinity and NaN would accept formats that
        // ordinary numbers reject.
        if (f != 'F' && f != 'N' && f != 'P' && f != 'E' && f != 'G' && f != 'R') return false;
        out = NonFinite(v.doubleValue());
        return true;
    }
    std::string intPart, fracPart;
    switch (f) {
        case 'D': {
            Decimal d = FromInteger(v);
            Split(d, 0, intPart, fracPart);
            // The sign is added after the padding and does not count: -42 with "D5" gives
            // "-00042".
            if (precision > static_cast<int>(intPart.size())) intPart.insert(0, precision - intPart.size(), '0');
            out = (d.negative ? "-" : "") + intPart;
            return true;
        }
        case 'X': {
            uint64_t bitsValue = v.kind() == Kind::UInt ? v.uintValue() : static_cast<uint64_t>(v.intValue());
            // A negative 32-bit value arrives widened to 64 bits; without the mask, -1 would show
            // sixteen F digits instead of eight.
            if (v.bits() == 32) bitsValue &= 0xFFFFFFFFull;
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, bitsValue, 16);
            std::string hex(buf, r.ptr);
            if (upper)
                for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (precision > static_cast<int>(hex.size())) hex.insert(0, precision - hex.size(), '0');
            out = hex;
            return true;
        }
        case 'F':
        case 'N':
        case 'P': {
            const int decimals = precision < 0 ? 2 : precision;
            Decimal d = ToDecimal(v);
            // Scaling comes before rounding, so the precision applies to the percentage: 0.125
            // becomes 12.5 and shows as "12.50 %".
            if (f == 'P') d = Scale(d, 2);
            d = RoundToPlaces(d, decimals);
            Split(d, decimals, intPart, fracPart);
            std::string body = f == 'N' || f == 'P' ? Group(intPart) : intPart;
            if (decimals > 0) body += "." + fracPart;
            // The digits are checked after rounding, so -0.001 with "F2" shows "0.00" without a
            // minus.
            const bool minus = d.negative && !d.digits.empty();
            out = (minus ? "-" : "") + body + (f == 'P' ? " %" : "");
            return true;
        }
        case 'E': {
            const int decimals = precision < 0 ? 6 : precision;
            // One more digit than decimals is kept, for the one before the point. 12345.678 with
            // "E2" rounds to "123" with exponent 4 and shows as "1.23E+004".
            Decimal d = RoundToSignificant(ToDecimal(v), decimals + 1);
            std::string digits = d.digits.empty() ? "0" : d.digits;
            digits.resize(static_cast<size_t>(decimals) + 1, '0');
            std::string mantissa = digits.substr(0, 1) + (decimals > 0 ? "." + digits.substr(1) : "");
            const bool minus = d.negative && !d.digits.empty();
            out = (minus ? "-" : "") + mantissa + ExponentText(d.exponent, 3, true, upper ? 'E' : 'e');
            return true;
        }
        case 'R': {
            out = IsInteger(v) ? DefaultText(v) : RoundTrip(v);
            return true;
        }
        case 'G': {
            // Without a precision, the large limit keeps integers out of scientific notation. "G3"
            // on 12345 rounds to 123 with exponent 4, and as 4 is not below 3 it shows "1.23E+04".
            // A precision of 0 counts as none.
            const int limit = precision > 0 ? precision : (IsInteger(v) ? 1000 : (v.kind() == Kind::Float ? 7 : 15));
            Decimal d = ToDecimal(v);
            if (precision > 0) d = RoundToSignificant(d, precision);
            if (d.digits.empty()) d.negative = false;
            out = General(d, limit, upper ? 'E' : 'e');
            return true;
        }
        default: return false;
    }
}

// ---- custom formats ---------------------------------------------------------------

// Splits at unquoted, unescaped ';'.
std::vector<std::string> Sections(std::string_view format)
{
    // Starts with one empty section, so there is always at least one. Quotes and backslashes stay
    // in the text because Analyse and LayOut interpret them again.
    std::vector<std::string> sections(1);
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
            sections.back() += c;
        } else if (c == '\\' && i + 1 < format.size()) {
            sections.back() += c;
            sections.back() += format[++i];
        } else if (c == '\'' || c == '"') {
            quote = c;
            sections.back() += c;
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    return sections;
}

// What one section asks for. The two scaling fields are counts, since a pattern may hold several
// percent signs or commas, and each one multiplies or divides again.
struct Layout {
    int intPlaceholders = 0;
    int minIntDigits = 0;
    int maxDecimals = 0;
    int minDecimals = 0;
    bool grouping = false;
    int scaleThousands = 0;
    int percent = 0;
    bool malformed = false;
};

// Measures a section before anything is written, because the number must be scaled and rounded
// before its first digit goes out. It must skip quoted and escaped characters just as LayOut does,
// or the two would disagree on what is a placeholder.
Layout Analyse(const std::string& s)
{
    Layout l;
    bool afterDot = false;
    int firstZero = -1;
    bool sawPlaceholder = false;
    int pendingCommas = 0;  // commas since the last integer placeholder
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c == '0' || c == '#') {
            if (afterDot) {
                ++l.maxDecimals;
                // A '0' also forces the places before it: "0.0#0" needs three decimals, although
                // the middle one is '#'.
                if (c == '0') l.minDecimals = l.maxDecimals;
            } else {
                // Commas between integer placeholders ask for grouping, as in "#,##0". Those after
                // the last one scale instead, which is why they stay pending until it is known
                // what follows.
                if (pendingCommas > 0 && sawPlaceholder) l.grouping = true;
                pendingCommas = 0;
                if (c == '0' && firstZero < 0) firstZero = l.intPlaceholders;
                ++l.intPlaceholders;
                sawPlaceholder = true;
            }
        } else if (c == '.' && !afterDot) {
            afterDot = true;
            l.scaleThousands += sawPlaceholder ? pendingCommas : 0;
            pendingCommas = 0;
        } else if (c == ',' && !afterDot) {
            ++pendingCommas;
        } else if (c == '%') {
            ++l.percent;
        } else if ((c == 'E' || c == 'e') && i + 1 < s.size() &&
                   (s[i + 1] == '0' || s[i + 1] == '+' || s[i + 1] == '-')) {
            l.malformed = true;  // scientific custom formats are not supported
        }
    }
    // With no point in the pattern, commas at its end are settled here: "0,," divides by a
    // million.
    if (!afterDot && sawPlaceholder) l.scaleThousands += pendingCommas;
    if (quote || l.maxDecimals > kMaxPrecision) l.malformed = true;
    // From the first '0' on, every integer placeholder forces a digit: "#0##" has four
    // placeholders with the zero at index 1, so at least three digits show.
    l.minIntDigits = firstZero < 0 ? 0 : l.intPlaceholders - firstZero;
    return l;
}

// Lays one section out for the magnitude of d; shownZero tells whether every digit shown is 0.
bool LayOut(const std::string& s, Decimal d, std::string& out, bool& shownZero)
{
    Layout l = Analyse(s);
    if (l.malformed) return false;
    // The sign is the caller's business, since a negative section may show it in its own way, such
    // as with brackets.
    d.negative = false;
    // Percent adds two powers of ten and each scaling comma takes three away: 1234567 with "0,,.0"
    // becomes 1.234567 and shows "1.2".
    d = Scale(d, 2 * l.percent - 3 * l.scaleThousands);
    d = RoundToPlaces(d, l.maxDecimals);
    std::string intPart, fracPart;
    Split(d, l.maxDecimals, intPart, fracPart);
    shownZero = d.digits.empty();
    // Only a '0' placeholder forces a lone zero to show, so 0.5 with "#.0" gives ".5".
    if (intPart == "0" && l.minIntDigits == 0) intPart.clear();
    if (static_cast<int>(intPart.size()) < l.minIntDigits) intPart.insert(0, l.minIntDigits - intPart.size(), '0');
    while (static_cast<int>(fracPart.size()) > l.minDecimals && fracPart.back() == '0') fracPart.pop_back();
    const std::string integer = l.grouping ? Group(intPart) : intPart;

    bool afterDot = false;
    bool intWritten = false;
    size_t fracIndex = 0;
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
            else out += c;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < s.size()) out += s[++i];
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c == '0' || c == '#') {
            if (!afterDot) {
                // The first placeholder writes the whole integer part, so a number longer than its
                // pattern loses no digits: 1234 with "0" gives "1234".
                if (!intWritten) out += integer;
                intWritten = true;
            } else if (fracIndex < fracPart.size()) {
                out += fracPart[fracIndex++];
            }
        } else if (c == '.' && !afterDot) {
            afterDot = true;
            // A pattern that opens with the point, such as ".00", has no integer placeholder, yet
            // 12.5 must still show as "12.50".
            if (!intWritten && l.intPlaceholders == 0) out += integer;
            intWritten = true;
            // The point goes when optional places leave no fraction: 3 with "0.##" gives "3".
            if (!fracPart.empty()) out += '.';
        } else if (c == ',' && !afterDot) {
            // grouping or scaling, applied above
        } else {
            out += c;
        }
    }
    return true;
}

bool Custom(const FormatArg& v, std::string_view format, std::string& out)
{
    std::vector<std::string> sections = Sections(format);
    // At most three sections are allowed, in the order positive, negative, zero.
    if (sections.size() > 3) return false;
    if (!IsInteger(v) && !std::isfinite(v.doubleValue())) {
        out = NonFinite(v.doubleValue());
        return true;
    }
    const Decimal d = ToDecimal(v);
    const bool zero = d.digits.empty();
    const bool negative = d.negative && !zero;
    size_t index = 0;
    // Zero uses the first section unless there are three. An empty second section sends negative
    // values back to the first.
    if (zero && sections.size() == 3) index = 2;
    else if (negative && sections.size() >= 2 && !sections[1].empty()) index = 1;
    std::string body;
    bool shownZero = false;
    if (!LayOut(sections[index], d, body, shownZero)) return false;
    if (shownZero && !zero && sections.size() == 3) {
        // Rounded away to nothing: the zero section shows it.
        return LayOut(sections[2], Decimal{}, out, shownZero);
    }
    // The minus is added only when the first section shows a negative number: -5 gives "(5)" with
    // "0;(0)" but "-5" with "0". A value rounded to zero, such as -0.3 with "0", gets none.
    out = (negative && index == 0 && !shownZero ? "-" : "") + body;
    return true;
}

// A standard format is one letter and at most two digits of precision.
bool ParseStandard(std::string_view format, char& letter, int& precision)
{
    // False is not an error here; it makes TryFormatValue treat the text as a custom pattern.
    if (format.empty() || !std::isalpha(static_cast<unsigned char>(format[0]))) return false;
    if (format.size() > 3) return false;
    precision = -1;
    if (format.size() > 1) {
        int p = 0;
        for (char c : format.substr(1)) {
            if (c < '0' || c > '9') return false;
            p = p * 10 + (c - '0');
        }
        precision = p;
    }
    letter = format[0];
    return true;
}

size_t CodePoints(std::string_view s)
{
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

bool TextFormat::TryFormatValue(const FormatArg& value, std::string_view numberFormat, std::string& out)
{
    out.clear();
    // Text, booleans and null ignore the format, so a number format given to them cannot fail.
    if (!value.isNumber() || numberFormat.empty()) {
        out = DefaultText(value);
        return true;
    }
    char letter = 0;
    int precision = -1;
    if (ParseStandard(numberFormat, letter, precision)) {
        if (precision > kMaxPrecision) return false;
        return Standard(value, letter, precision, out);
    }
    return Custom(value, numberFormat, out);
}

std::string TextFormat::ToString(const FormatArg& value, std::string_view numberFormat)
{
    std::string out;
    if (TryFormatValue(value, numberFormat, out)) return out;
    return DefaultText(value);
}

// On false, out may hold the text built so far, so callers must not use it. Arguments that no
// placeholder names are accepted.
bool TextFormat::TryFormat(std::string_view format, std::span<const FormatArg> args, std::string& out)
{
    out.clear();
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // A closing brace outside a placeholder must be doubled; a single one makes the format
        // malformed.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return false;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        // index
        size_t index = 0;
        size_t start = i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<size_t>(format[i] - '0');
            // Stopping early keeps a long run of digits from overflowing the index.
            if (index > 1000000) return false;
            ++i;
        }
        if (i == start) return false;
        while (i < format.size() && format[i] == ' ') ++i;
        // alignment
        long alignment = 0;
        if (i < format.size() && format[i] == ',') {
            ++i;
            while (i < format.size() && format[i] == ' ') ++i;
            bool left = false;
            if (i < format.size() && format[i] == '-') {
                left = true;
                ++i;
            }
            size_t digitsStart = i;
            size_t width = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                width = width * 10 + static_cast<size_t>(format[i] - '0');
                // The cap keeps the width within long and bounds how much padding one placeholder
                // can ask for.
                if (width > kMaxAlignment) return false;
                ++i;
            }
            if (i == digitsStart) return false;
            alignment = left ? -static_cast<long>(width) : static_cast<long>(width);
            while (i < format.size() && format[i] == ' ') ++i;
        }
        // format
        std::string spec;
        if (i < format.size() && format[i] == ':') {
            ++i;
            // The spec ends at the first closing brace, even inside quotes, so a pattern within a
            // placeholder cannot contain one.
            while (i < format.size() && format[i] != '}') {
                if (format[i] == '{') return false;
                spec += format[i++];
            }
        }
        if (i >= format.size() || format[i] != '}') return false;
        ++i;
        if (index >= args.size()) return false;
        std::string text;
        if (!TryFormatValue(args[index], spec, text)) return false;
        size_t width = static_cast<size_t>(std::labs(alignment));
        // Width is counted in code points, so accented letters and currency signs pad like plain
        // ones. Longer text is not cut: "{0,4:D2}" with 7 gives two spaces and "07".
        size_t length = CodePoints(text);
        if (length < width) {
            std::string pad(width - length, ' ');
            text = alignment < 0 ? text + pad : pad + text;
        }
        out += text;
    }
    return true;
}

std::string TextFormat::Format(std::string_view format, std::span<const FormatArg> args)
{
    std::string out;
    if (TryFormat(format, args, out)) return out;
    Debugging::Debugger::Warning("TextFormat: the format \"" + std::string(format) + "\" is malformed or lacks an argument (" +
                                 std::to_string(args.size()) + " given)");
    return std::string(format);
}

std::string TextFormat::Fixed(double value, int decimals)
{
    // A negative count must not reach Standard, which would read it as "none given" and use two
    // places.
    decimals = std::clamp(decimals, 0, kMaxPrecision);
    std::string out;
    Standard(FormatArg(value), 'F', decimals, out);
    return out;
}

std::string TextFormat::FormatMoney(int64_t amount, std::string_view pattern)
{
    std::string out;
    if (!pattern.empty()) {
        const FormatArg arg(static_cast<long long>(amount));
        // A brace marks a composite format with the amount as argument 0, as in "{0:N0} gold".
        // Anything else is a number format, so "N0" turns 1234567 into "1,234,567".
        bool ok = pattern.find('{') != std::string_view::npos ? TryFormat(pattern, std::span<const FormatArg>(&arg, 1), out)
                                                              : TryFormatValue(arg, pattern, out);
        if (ok) return out;
    }
    // Reached for an empty pattern and for one that was rejected, so the amount is shown either
    // way.
    return std::to_string(amount);
}

std::string TextFormat::FormatPrice(double amount, std::string_view code)
{
    struct Currency {
        const char* code;
        const char* symbol;
        int decimals;
    };
    static const Currency kKnown[] = {
        {"USD", "$", 2},   {"EUR", "\u20AC", 2}, {"GBP", "\u00A3", 2}, {"JPY", "\u00A5", 0}, {"CNY", "CN\u00A5", 2},
        {"KRW", "\u20A9", 0}, {"INR", "\u20B9", 2}, {"BRL", "R$", 2},  {"CAD", "CA$", 2},    {"AUD", "A$", 2},
        {"MXN", "MX$", 2}, {"RUB", "\u20BD", 2}, {"TRY", "\u20BA", 2},
    };
    for (const Currency& c : kKnown) {
        // The match is exact, so a lower-case code falls through to the general form, which puts
        // the code after the number.
        if (code == c.code) {
            std::string number;
            // The magnitude is formatted alone so that the minus can stand before the symbol:
            // -1234.5 in USD gives "-$1,234.50".
            Standard(FormatArg(std::fabs(amount)), 'N', c.decimals, number);
            // A minus needs a digit other than zero, so -0.001 in USD shows "$0.00".
            return (amount < 0 && number.find_first_not_of("0.,") != std::string::npos ? "-" : "") + std::string(c.symbol) + number;
        }
    }
    std::string number;
    Standard(FormatArg(amount), 'N', 2, number);
    return code.empty() ? number : number + " " + std::string(code);
}

// Halves go to the even neighbour under the default floating-point rounding mode, which nearbyint
// follows: 2.5 gives 2 and 3.5 gives 4.
double TextFormat::RoundHalfEven(double value) { return std::nearbyint(value); }

double TextFormat::RoundHalfEven(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 15);
    // A double this large has no fraction left to round, and scaling it could only lose precision.
    if (!std::isfinite(value) || std::fabs(value) >= 1e16) return value;
    const double power = std::pow(10.0, decimals);
    return std::nearbyint(value * power) / power;
}

float TextFormat::RoundHalfEven(float value, int decimals)
{
    decimals = std::clamp(decimals, 0, 6);
    // A float stops holding fractions well below 1e8, so larger values are already whole.
    if (!std::isfinite(value) || std::fabs(value) >= 1e8f) return value;
    const float power = static_cast<float>(std::pow(10.0, decimals));
    float scaled = value * power;
    return std::nearbyint(scaled) / power;
}

double TextFormat::RoundHalfAwayFromZero(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 15);
    if (!std::isfinite(value) || std::fabs(value) >= 1e16) return value;
    const double power = std::pow(10.0, decimals);
    // Unlike the half-even form, 0.125 to two places gives 0.13: 12.5 rounds to 13, not 12.
    return std::round(value * power) / power;
}

int32_t TextFormat::RoundToInt(double value)
{
    if (std::isnan(value)) return 0;
    double r = std::nearbyint(value);
    // The limits are tested before the cast, because converting an out-of-range double to an
    // integer is undefined. Infinities end at the limits too.
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int64_t TextFormat::RoundToLong(double value)
{
    if (std::isnan(value)) return 0;
    double r = std::nearbyint(value);
    // The literal is not exact as a double and becomes 2^63, the first value too large, so
    // whatever passes both tests fits in int64_t.
    if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

} // namespace ZUDiru::Utils

/*
 * Reports the version built into the program and orders two dotted versions numerically. Both the
 * cut or padded form and the ordering start by breaking the text at its dots; only the ordering
 * turns the parts into numbers. No state is kept between calls.
 */
#include "core/utils/Application.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace ZUDiru::Utils {

namespace {

// The one place the build version is defined.
constexpr std::string_view kBuildVersion = "1.0.0.2375";

// One dot gives two parts, and empty text gives a single empty part, so the result is never empty.
// The views point into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

// The number must fill the text once outer spaces are gone, so "3b" gives 0, as does a value too
// large for int64_t.
int64_t Component(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

} // namespace

std::string Application::GetApplicationVersion()
{
    return std::string(kBuildVersion);
}

std::string Application::GetApplicationVersion(int32_t depth)
{
    const std::vector<std::string_view> parts = Split(kBuildVersion);
    const std::size_t wanted = static_cast<std::size_t>(std::max(depth, 1));
    std::string out;
    for (std::size_t i = 0; i < wanted; ++i) {
        if (i > 0)
            out += '.';
        if (i < parts.size())
            out += parts[i];
        else
            out += '0';
    }
    return out;
}

bool Application::PrecedesVersion(std::string_view version, std::string_view other)
{
    const std::vector<std::string_view> mine = Split(version);
    const std::vector<std::string_view> theirs = Split(other);
    // Only other's components count: "1.2" precedes "1.2.5", but "1.2.5" and "1.2" tie and give
    // false.
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        // A shorter version reads its missing components as 0 instead of
        // running off its end.
        const int64_t a = i < mine.size() ? Component(mine[i]) : 0;
        const int64_t b = Component(theirs[i]);
        if (a != b)
            return a < b;
    }
    return false;
}

} // namespace ZUDiru::Utils

/*
 * Builds one snapshot of the host's hardware from sysfs, procfs and the standard library.
 * FromMachine reads the texts and hands them to ReadCpuInfo and TotalMemoryMB, which only parse
 * and so run on any string. A text that is missing or does not parse leaves its figure at a
 * default instead of failing the snapshot. The order of the clock sources matters: the cpufreq
 * value is stored first, and ReadCpuInfo fills the field only while it is still 0.
 */
#include "platform/system/DeviceFigures.h"

#include "platform/files/Files.h"
#include "platform/system/SystemInfo.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <sstream>
#include <thread>

namespace platform {

namespace {

constexpr const char* kProductNamePath = "/sys/devices/virtual/dmi/id/product_name";
constexpr const char* kVendorPath = "/sys/devices/virtual/dmi/id/sys_vendor";
constexpr const char* kMaxFrequencyPath = "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq";
constexpr const char* kCpuInfoPath = "/proc/cpuinfo";
constexpr const char* kUnknownModel = "Linux PC";
constexpr const char* kDeviceName = "Desktop";

std::string Trim(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    // std::isspace is undefined for negative values, so a char above 127 must go through unsigned
    // char first.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string ReadTrimmed(const char* path)
{
    // A missing file and a blank one both end as an empty string, so callers test only for empty.
    std::optional<std::string> text = Files::ReadAll(path);
    return text ? Trim(*text) : std::string();
}

// The leading decimal digits of the text (after blanks), as a number.
std::optional<std::int64_t> LeadingNumber(std::string_view text)
{
    // std::from_chars skips no blanks itself, hence the trim. It stops at the first character that
    // is not part of the number, so " 2048 kB" gives 2048.
    const std::string trimmed = Trim(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (error != std::errc() || end == trimmed.data())
        return std::nullopt;
    return value;
}

// Out-of-range values stick to the nearest end instead of wrapping: -5 becomes 0, and 3000000000
// becomes 2147483647.
std::int32_t ToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void DeviceFigures::ReadCpuInfo(const std::string& cpuInfo, DeviceFigures& into)
{
    std::istringstream lines(cpuInfo);
    std::string line;
    double highestMHz = 0.0;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string key = Trim(std::string_view(line).substr(0, colon));
        const std::string value = Trim(std::string_view(line).substr(colon + 1));
        // The kernel repeats this key for each logical processor; the first non-empty one is kept.
        if (key == "model name" && into.processorType.empty()) {
            into.processorType = value;
        } else if (key == "cpu MHz") {
            double mhz = 0.0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), mhz);
            if (error == std::errc() && end != value.data())
                highestMHz = std::max(highestMHz, mhz);
        }
    }
    // The fraction is cut off, not rounded: 3599.9 is stored as 3599.
    if (into.processorFrequencyMHz == 0 && highestMHz > 0.0)
        into.processorFrequencyMHz = ToInt32(static_cast<std::int64_t>(highestMHz));
}

std::optional<std::int32_t> DeviceFigures::TotalMemoryMB(const std::string& memInfo)
{
    std::istringstream lines(memInfo);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("MemTotal:", 0) != 0)
            continue;
        // 9 is the length of "MemTotal:". The kernel counts in kB, so "MemTotal: 16384000 kB"
        // gives 16384000 / 1024 = 16000 MB.
        std::optional<std::int64_t> kb = LeadingNumber(std::string_view(line).substr(9));
        if (!kb)
            return std::nullopt;
        return ToInt32(*kb / 1024);
    }
    return std::nullopt;
}

DeviceFigures DeviceFigures::FromMachine()
{
    DeviceFigures figures;
    figures.deviceName = kDeviceName;
    const std::string vendor = ReadTrimmed(kVendorPath);
    const std::string product = ReadTrimmed(kProductNamePath);
    if (!product.empty())
        figures.deviceModel = vendor.empty() ? product : vendor + " " + product;
    else
        figures.deviceModel = kUnknownModel;

    // cpufreq gives the rated maximum; cpuinfo only the current clock.
    if (std::optional<std::int64_t> kHz = LeadingNumber(ReadTrimmed(kMaxFrequencyPath)))
        figures.processorFrequencyMHz = ToInt32(*kHz / 1000);
    if (std::optional<std::string> cpuInfo = Files::ReadAll(kCpuInfoPath))
        ReadCpuInfo(*cpuInfo, figures);
    // hardware_concurrency may answer 0 when the count is unknown, which matches the "not
    // reported" value of the struct.
    figures.processorCount = ToInt32(std::thread::hardware_concurrency());
    if (std::optional<std::string> memInfo = SystemInfo::ReadMemInfo())
        figures.systemMemoryMB = TotalMemoryMB(*memInfo).value_or(0);
    return figures;
}

} // namespace platform

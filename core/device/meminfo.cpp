/*
 * Turns meminfo text into the shared record minf. getMemInfo fetches the text and hands it to
 * ParseMemInfo, which cuts it into lines, and ParseLine picks the field by the name it finds in
 * each. A field whose line is absent stays 0, because the record is reset before parsing.
 */
#include "core/device/meminfo.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <string>

#include "platform/system/SystemInfo.h"

meminfo::meminf meminfo::minf;

namespace {

// The first run of decimal digits, in kB, as whole MB.
int32_t FirstNumberInMB(const std::string& line) {
    auto begin =
        std::find_if(line.begin(), line.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (begin == line.end()) return 0;
    int64_t kilobytes = 0;
    for (auto it = begin; it != line.end() && std::isdigit(static_cast<unsigned char>(*it)); ++it) {
        kilobytes = kilobytes * 10 + (*it - '0');
        // Larger than any real figure; stop before the value overflows.
        if (kilobytes > std::numeric_limits<int64_t>::max() / 100) break;
    }
    // Whole megabytes, rounded down: 2048000 kB give 2000, and 1000 kB give 0.
    const int64_t megabytes = kilobytes / 1024;
    return static_cast<int32_t>(std::min<int64_t>(megabytes, std::numeric_limits<int32_t>::max()));
}

bool Has(const std::string& line, const char* part) { return line.find(part) != std::string::npos; }

void ParseLine(std::string line, meminfo::meminf& figures) {
    // Blanks go and letters become lower case, so "MemFree:  204800 kB" is matched as
    // "memfree:204800kb" and yields 200.
    std::string compact;
    compact.reserve(line.size());
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') continue;
        compact.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    const int32_t value = FirstNumberInMB(compact);
    if (Has(compact, "memtotal")) figures.memtotal = value;
    if (Has(compact, "memfree")) figures.memfree = value;
    if (Has(compact, "memavailable")) figures.memavailable = value;
    // "SwapCached:" also contains "cached"; without the second test its figure would overwrite
    // this one.
    if (Has(compact, "cached") && !Has(compact, "swapcached")) figures.memcache = value;
    // "Active:" only, not "Inactive:" nor "Active(anon):".
    if (compact.rfind("active:", 0) == 0) figures.active = value;
    // The bracket test keeps "Inactive(anon):" and "Inactive(file):" from replacing the total.
    if (Has(compact, "inactive") && !Has(compact, "(")) figures.inactive = value;
    if (Has(compact, "swapcached")) figures.swapcached = value;
    if (Has(compact, "swaptotal")) figures.swaptotal = value;
    if (Has(compact, "swapfree")) figures.swapfree = value;
}

}  // namespace

bool meminfo::getMemInfo() {
    minf = meminf{};
    const std::optional<std::string> text = platform::SystemInfo::ReadMemInfo();
    if (!text) return false;
    ParseMemInfo(*text);
    return true;
}

void meminfo::ParseMemInfo(std::string_view text) {
    minf = meminf{};
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) ParseLine(std::string(text.substr(start, end - start)), minf);
        // After a last line without a newline, start becomes the text size plus one, which ends
        // the loop.
        start = end + 1;
    }
}

void meminfo::gc_Collect() {}

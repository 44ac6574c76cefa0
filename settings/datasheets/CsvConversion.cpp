/*
 * Turns CSV text into a table of columns in one pass: the text is split into lines, blank ones are
 * dropped, the first line left gives the columns, and each later line adds one cell to every
 * column. Text that yields no usable headings is refused with a reason instead of a partial table.
 * Short rows are only warned about.
 */
#include "settings/datasheets/CsvConversion.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"

namespace {

using ZUDiru::Debugging::Debugger;

constexpr int32_t kChannel = SharedSystems::GAME_SETTINGS;

// Empty parts are kept: "a,,b" gives "a", "" and "b", and text without the separator comes back as
// a single part. The separator must not be empty, or the search would never move on.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

bool Blank(const std::string& line) {
    // An empty line counts as blank too, as all_of holds for an empty range. The cast is needed
    // because isspace is undefined for negative char values.
    return std::all_of(line.begin(), line.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::string WithoutQuotes(std::string cell) {
    cell.erase(std::remove(cell.begin(), cell.end(), '"'), cell.end());
    return cell;
}

// "Quality sheet", or "sheet" for a sheet without a name.
std::string Sheet(const std::string& name) { return name.empty() ? "sheet" : name + " sheet"; }

std::optional<CsvConversion::ColumnTable> Refuse(std::string reason, std::string* failure) {
    if (failure) *failure = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<CsvConversion::ColumnTable> CsvConversion::ToColumnTable(const std::string& csv,
                                                                      const std::string& sheetName,
                                                                      std::string* failure) {
    std::vector<std::string> lines;
    for (std::string& line : Split(csv, "\r\n"))
        if (!Blank(line)) lines.push_back(std::move(line));
    if (lines.empty()) return Refuse("The " + Sheet(sheetName) + " has no headings.", failure);

    ColumnTable table;
    const std::vector<std::string> headings = Split(lines[0], ",");
    for (const std::string& heading : headings) {
        // A failed try_emplace means the heading is already a column. Two empty headings count as
        // a repeat as well, so "a,," is refused.
        if (!table.try_emplace(heading, std::vector<std::string>{}).second)
            return Refuse("The " + Sheet(sheetName) + " has the heading \"" + heading + "\" twice.", failure);
    }
    for (size_t row = 1; row < lines.size(); ++row) {
        const std::vector<std::string> cells = Split(lines[row], ",");
        if (cells.size() < headings.size())
            Debugger::Warning("Row " + std::to_string(row + 1) + " of the " + Sheet(sheetName) +
                                  " has " + std::to_string(cells.size()) + " cells for " +
                                  std::to_string(headings.size()) + " headings; the rest are left empty.",
                              kChannel);
        // Running over the headings, not the cells, keeps all columns equally long: under three
        // headings the row "1,2" adds "1", "2" and an empty cell.
        for (size_t j = 0; j < headings.size(); ++j)
            table[headings[j]].push_back(j < cells.size() ? WithoutQuotes(cells[j]) : std::string());
    }
    return table;
}

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/json/OrderedMap.h"

// A sheet exported as CSV turned into its column table: each heading of the
// first line names a column holding that column's cells, top to bottom.
class CsvConversion {
public:
    using ColumnTable = ZUDiru::Utils::OrderedMap<std::string, std::vector<std::string>>;

    CsvConversion() = delete;

    // Lines end at "\r\n"; empty and blank lines are skipped; the first line
    // holds the headings; cells are split at "," with every '"' removed (quoted
    // commas are not supported). A row with fewer cells than headings gets empty
    // cells (with a warning), extra cells are dropped, so every column has one
    // cell per row. None, with the reason, for a sheet without headings or with
    // a heading twice. `sheetName` only names the sheet in those texts.
    static std::optional<ColumnTable> ToColumnTable(const std::string& csv, const std::string& sheetName,
                                                    std::string* failure = nullptr);
};

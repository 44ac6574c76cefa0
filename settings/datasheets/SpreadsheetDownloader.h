#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/json/OrderedMap.h"
#include "engine/scene/Behaviour.h"

// The sheet tool's side: turns a sheet exported as CSV into the column table
// and writes it out as a data-sheet file for the content host.
class SpreadsheetDownloader : public engine::Behaviour {
public:
    using ColumnTable = ZUDiru::Utils::OrderedMap<std::string, std::vector<std::string>>;

    std::string System;
    std::string CsvLink;
    std::string Version = "1.0.0";
    ColumnTable Data;

    // Lines end at "\r\n"; empty and blank lines are skipped; the first line
    // holds the headings; cells are split at "," with every '"' removed (quoted
    // commas are not supported). A row with fewer cells than headings gets empty
    // cells (with a warning), extra cells are dropped. False, with Data
    // untouched, for a sheet without headings or with a heading twice.
    bool ProcessDownloadedData(const std::string& csv);
    // Data as a data-sheet file in the data folder's "Data" folder, named
    // System + "_data_sheet_" + Version + ".txt"; none when it cannot be written.
    std::optional<std::filesystem::path> WriteOutJSON();
};

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/datasheets/CsvConversion.h"
#include "engine/scene/Behaviour.h"

// The sheet tool's side: turns a sheet exported as CSV into the column table
// and writes it out as a data-sheet file for the content host.
class SpreadsheetDownloader : public engine::Behaviour {
public:
    using ColumnTable = CsvConversion::ColumnTable;

    std::string System;
    std::string CsvLink;
    std::string Version = "1.0.0";
    ColumnTable Data;

    // Data from the CSV text (CsvConversion). False, with the reason logged and
    // Data untouched, for a sheet without headings or with a heading twice.
    bool ProcessDownloadedData(const std::string& csv);
    // Data as a data-sheet file in the data folder's "Data" folder, named
    // System + "_data_sheet_" + Version + ".txt"; none when it cannot be written.
    std::optional<std::filesystem::path> WriteOutJSON();
};

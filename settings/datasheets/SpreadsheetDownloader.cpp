#include "settings/datasheets/SpreadsheetDownloader.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/json/JsonSerializer.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "settings/datasheets/LoadDataFromServer.h"
#include "settings/datasheets/TextCompression.h"

namespace {

using ZUDiru::Debugging::Debugger;

constexpr int32_t kChannel = SharedSystems::GAME_SETTINGS;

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
    return std::all_of(line.begin(), line.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::string WithoutQuotes(std::string cell) {
    cell.erase(std::remove(cell.begin(), cell.end(), '"'), cell.end());
    return cell;
}

}  // namespace

bool SpreadsheetDownloader::ProcessDownloadedData(const std::string& csv) {
    std::vector<std::string> lines;
    for (std::string& line : Split(csv, "\r\n"))
        if (!Blank(line)) lines.push_back(std::move(line));
    if (lines.empty()) {
        Debugger::Error("The " + System + " sheet has no headings.");
        return false;
    }

    // Built aside, so a refused sheet leaves Data as it was.
    ColumnTable table;
    const std::vector<std::string> headings = Split(lines[0], ",");
    for (const std::string& heading : headings) {
        if (!table.try_emplace(heading, std::vector<std::string>{}).second) {
            Debugger::Error("The " + System + " sheet has the heading \"" + heading + "\" twice.");
            return false;
        }
    }
    for (size_t row = 1; row < lines.size(); ++row) {
        const std::vector<std::string> cells = Split(lines[row], ",");
        if (cells.size() < headings.size())
            Debugger::Warning("Row " + std::to_string(row + 1) + " of the " + System + " sheet has " +
                                  std::to_string(cells.size()) + " cells for " + std::to_string(headings.size()) +
                                  " headings; the rest are left empty.",
                              kChannel);
        for (size_t j = 0; j < headings.size(); ++j)
            table[headings[j]].push_back(j < cells.size() ? WithoutQuotes(cells[j]) : std::string());
    }
    Data = std::move(table);
    return true;
}

std::optional<std::filesystem::path> SpreadsheetDownloader::WriteOutJSON() {
    ZUDiru::Utils::JsonTable table;
    for (const auto& [heading, cells] : Data) {
        ZUDiru::Utils::JsonList column;
        column.reserve(cells.size());
        for (const std::string& cell : cells) column.emplace_back(cell);
        table.insert_or_assign(heading, ZUDiru::Utils::JsonValue(std::move(column)));
    }
    std::optional<std::string> json = ZUDiru::Utils::JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(std::move(table)));
    const std::string file = json ? TextCompression::CompressString(*json) : std::string();
    if (file.empty()) {
        Debugger::Error("The " + System + " sheet could not be encoded.");
        return std::nullopt;
    }
    const std::filesystem::path folder = platform::DataFolder::Path() / "Data";
    const std::filesystem::path path = folder / (System + LoadDataFromServer::FILE_NAME_PART + "_" + Version +
                                                 LoadDataFromServer::FILE_EXTENSION);
    std::string error;
    if (!platform::Files::CreateDirectories(folder, &error) || !platform::Files::WriteAtomic(path, file, &error)) {
        Debugger::Error("The " + System + " sheet could not be written to " + path.string() + ": " + error);
        return std::nullopt;
    }
    Debugger::Log(path.string(), kChannel);
    return path;
}

/*
 * Turns CSV text into the column table in Data, then writes that table as one compressed JSON
 * file. The two steps share only Data, so WriteOutJSON writes whatever the last successful
 * ProcessDownloadedData left there. Both log the reason when they fail.
 */
#include "settings/datasheets/SpreadsheetDownloader.h"

#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/json/JsonSerializer.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "settings/datasheets/CsvConversion.h"
#include "settings/datasheets/LoadDataFromServer.h"
#include "settings/datasheets/TextCompression.h"

namespace {

using ZUDiru::Debugging::Debugger;

constexpr int32_t kChannel = SharedSystems::GAME_SETTINGS;

}  // namespace

bool SpreadsheetDownloader::ProcessDownloadedData(const std::string& csv) {
    std::string failure;
    std::optional<ColumnTable> table = CsvConversion::ToColumnTable(csv, System, &failure);
    if (!table) {
        Debugger::Error(failure);
        return false;
    }
    // Reached only after a successful conversion, so a bad sheet leaves the earlier columns in
    // place for a later write.
    Data = std::move(*table);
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
    // A failed encode and a failed compression both end as an empty string. Real file text is
    // never empty, because it holds at least the four prefix bytes.
    const std::string file = json ? TextCompression::CompressString(*json) : std::string();
    if (file.empty()) {
        Debugger::Error("The " + System + " sheet could not be encoded.");
        return std::nullopt;
    }
    const std::filesystem::path folder = platform::DataFolder::Path() / "Data";
    const std::filesystem::path path = folder / (System + LoadDataFromServer::FILE_NAME_PART + "_" + Version +
                                                 LoadDataFromServer::FILE_EXTENSION);
    std::string error;
    // The folder has to exist before the file is written. The chain stops at the first failure, so
    // the error text belongs to the step that failed.
    if (!platform::Files::CreateDirectories(folder, &error) || !platform::Files::WriteAtomic(path, file, &error)) {
        Debugger::Error("The " + System + " sheet could not be written to " + path.string() + ": " + error);
        return std::nullopt;
    }
    Debugger::Log(path.string(), kChannel);
    return path;
}

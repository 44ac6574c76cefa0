/*
 * Turns a sheet of two parallel text columns into the device table. ParseData pairs cell i of the
 * model column with cell i of the quality column, checks and parses each row, and replaces the
 * table at the end; a failed check logs its reason through Refuse and returns false with the table
 * unchanged.
 */
#include "settings/quality/QualityDataHandler.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"

namespace {

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::JsonList;
using ZUDiru::Utils::JsonTable;

// Null covers both a missing column and one that is not a list, so ParseData reports the two
// alike.
const JsonList* Column(const JsonTable& data, const char* name) {
    auto it = data.find(name);
    if (it == data.end()) return nullptr;
    return it->second.AsList();
}

// A decimal integer with optional sign and surrounding blanks.
std::optional<int32_t> ParseInt(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    // std::from_chars takes a minus sign but not a plus, so the plus is skipped by hand: " +7 "
    // gives 7.
    if (begin < end && text[begin] == '+') ++begin;
    int32_t value = 0;
    const auto [ptr, error] = std::from_chars(text.data() + begin, text.data() + end, value);
    // Stopping short of the end means trailing characters, so "7a" is refused, as are blank text
    // and 3000000000, which does not fit in 32 bits.
    if (error != std::errc() || ptr != text.data() + end || begin == end) return std::nullopt;
    return value;
}

bool Refuse(const std::string& reason) {
    Debugger::Error("The device-quality sheet cannot be used: " + reason);
    return false;
}

}  // namespace

bool QualityDataHandler::ParseData(const JsonTable* data, bool /*sort*/) {
    if (!data) return Refuse("it is not a table");
    if (!Settings) return Refuse("there is no device table to fill");
    const JsonList* models = Column(*data, MODEL_COLUMN);
    const JsonList* qualities = Column(*data, QUALITY_COLUMN);
    if (!models) return Refuse(std::string("no \"") + MODEL_COLUMN + "\" column");
    if (!qualities) return Refuse(std::string("no \"") + QUALITY_COLUMN + "\" column");
    if (qualities->size() != models->size())
        return Refuse("the \"" + std::string(QUALITY_COLUMN) + "\" column has " + std::to_string(qualities->size()) +
                      " cells for " + std::to_string(models->size()) + " models");

    // Built aside, so a bad cell leaves the table as it was.
    std::vector<DeviceSetting> rows;
    rows.reserve(models->size());
    for (size_t i = 0; i < models->size(); ++i) {
        const std::string* model = (*models)[i].AsString();
        const std::string* qualityText = (*qualities)[i].AsString();
        if (!model || !qualityText) return Refuse("row " + std::to_string(i + 1) + " is not text");
        std::optional<int32_t> quality = ParseInt(*qualityText);
        if (!quality) return Refuse("row " + std::to_string(i + 1) + " has the quality \"" + *qualityText + "\"");
        rows.push_back({*model, *quality});
    }
    // Two empty columns pass the checks and hand over an empty list. Rows keep the sheet's order,
    // and repeated models are passed on as they are.
    Settings->SetSettings(std::move(rows));
    return true;
}

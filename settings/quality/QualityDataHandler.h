#pragma once

#include <memory>

#include "core/json/JsonValue.h"
#include "engine/scene/Behaviour.h"
#include "settings/quality/QualityDataScriptable.h"

// Turns a device-quality sheet (column table with "Model" and "Quality") into
// the device table.
class QualityDataHandler : public engine::Behaviour {
public:
    static constexpr const char* MODEL_COLUMN = "Model";
    static constexpr const char* QUALITY_COLUMN = "Quality";

    std::shared_ptr<QualityDataScriptable> Settings;

    // Replaces the table's rows with the sheet's. The rows are sorted either
    // way (the lookup needs it); `sort` is kept for callers that ask for it.
    // False, with the table untouched and an error logged, when the table is
    // missing, a column is missing or not a list of texts, the columns differ
    // in length or a quality cell is not a decimal integer.
    bool ParseData(const ZUDiru::Utils::JsonTable* data, bool sort);
};

/*
 * Keeps the device rows sorted by model on every write, so that Lookup can find a model by binary
 * search; FromJson fills the table through SetSettings and so obeys the same order.
 */
#include "settings/quality/QualityDataScriptable.h"

#include <algorithm>
#include <utility>

namespace {

bool ModelLess(const DeviceSetting& a, const DeviceSetting& b) { return a.model < b.model; }

}  // namespace

void QualityDataScriptable::SetSettings(std::vector<DeviceSetting> settings) {
    std::stable_sort(settings.begin(), settings.end(), ModelLess);
    m_settings = std::move(settings);
}

int32_t QualityDataScriptable::Lookup(const std::string& model) const {
    auto it = std::lower_bound(m_settings.begin(), m_settings.end(), model,
                               [](const DeviceSetting& row, const std::string& key) { return row.model < key; });
    // The search gives the first row not below the key, which may be another model: with rows "A"
    // and "C", the key "B" lands on "C" and yields -1.
    if (it == m_settings.end() || it->model != model) return -1;
    return it->quality;
}

bool QualityDataScriptable::FromJson(const ZUDiru::Utils::JsonValue& json) {
    const ZUDiru::Utils::JsonValue* list = json.Find("settings");
    if (!list || !list->IsList()) return false;
    // Rows gather in a local vector, so a bad entry returns false with the current table intact.
    std::vector<DeviceSetting> rows;
    rows.reserve(list->AsList()->size());
    for (const ZUDiru::Utils::JsonValue& entry : *list->AsList()) {
        const ZUDiru::Utils::JsonValue* model = entry.Find("model");
        const ZUDiru::Utils::JsonValue* quality = entry.Find("quality");
        if (!model || !model->IsString() || !quality || !quality->IsInteger()) return false;
        rows.push_back({*model->AsString(), quality->ToInt32()});
    }
    SetSettings(std::move(rows));
    return true;
}

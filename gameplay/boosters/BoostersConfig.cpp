/*
 * Keeps two lists joined by client id: the booster definitions, which it owns, and the balancing
 * records with levels, uses and prices. Both are filled by FromJson, but Settings replaces the
 * records with those of the remote data editor whenever it has them. GetCost combines a record
 * with the purchase count in save data. Without a loaded asset, Get supplies a config with
 * built-in definitions.
 */
#include "gameplay/boosters/BoostersConfig.h"

#include <algorithm>

#include "core/debug/Debugger.h"
#include "core/save/buckets/game/BucketBoosters.h"
#include "gameplay/board/BoardLayers.h"
#include "gameplay/boosters/ChainsawBoosterData.h"
#include "gameplay/boosters/HammerBoosterData.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"

using ZUDiru::Utils::JsonValue;

namespace {

// A missing key leaves the field as it is, and the current value is also the fallback for the
// conversion, so the record's defaults survive incomplete data.
void ReadInt(const JsonValue& json, const char* key, int32_t& field) {
    if (const JsonValue* v = json.Find(key)) field = v->ToInt32(field);
}

BoostersConfig::ServerData RecordFromJson(const JsonValue& json) {
    BoostersConfig::ServerData record;
    if (const JsonValue* id = json.Find("ClientId")) record.clientId = id->GetString("");
    ReadInt(json, "UnlockLevel", record.unlockLevel);
    ReadInt(json, "UnlockUses", record.unlockUses);
    ReadInt(json, "InitialCost", record.initialCost);
    ReadInt(json, "IncrementCost", record.incrementCost);
    ReadInt(json, "LevelCap", record.levelCap);
    ReadInt(json, "PricePackOf3", record.pricePackOf3);
    return record;
}

std::unique_ptr<BoosterData> MakeKind(const std::string& kind) {
    if (kind == "hammer") return std::make_unique<HammerBoosterData>();
    if (kind == "chainsaw") return std::make_unique<ChainsawBoosterData>();
    return nullptr;
}

}  // namespace

BoostersConfig::BoostersConfig() = default;
// Destroying the list needs the complete BoosterData type, which this file has through the two
// data headers.
BoostersConfig::~BoostersConfig() = default;

// Looks for the loaded asset on every call, so it takes over from the fallback once it exists. The
// fallback is made once and never deleted, so references to it stay valid.
BoostersConfig& BoostersConfig::Get() {
    if (BoostersConfig* loaded = Instance()) return *loaded;
    // Without the asset the game still knows its two boosters.
    static BoostersConfig* fallback = [] {
        auto* config = new BoostersConfig();
        config->AddDefaults();
        return config;
    }();
    return *fallback;
}

void BoostersConfig::AddDefaults() {
    auto hammer = std::make_unique<HammerBoosterData>();
    hammer->SetClientId("hammer_booster");
    hammer->SetTexts("Axe", "Tap a plank to chop it off the board.", "axe");
    hammer->SetLocalValues(5, 2, 100);
    hammer->SetLayerMask(BoardLayers::MaskOf(BoardLayers::BRICK));
    AddBoosterData(std::move(hammer));
    auto saw = std::make_unique<ChainsawBoosterData>();
    saw->SetClientId("chainsaw_booster");
    saw->SetTexts("Chainsaw", "Tap a side shredder or a row to saw through it.", "chainsaw");
    saw->SetLocalValues(10, 2, 150);
    // The saw's tap ray covers two layers, joined with a bitwise or; the hammer's covers bricks
    // only.
    saw->SetLayerMask(BoardLayers::MaskOf(BoardLayers::SHREDDER) | BoardLayers::MaskOf(BoardLayers::TILE));
    AddBoosterData(std::move(saw));
}

void BoostersConfig::AddBoosterData(std::unique_ptr<BoosterData> data) {
    if (!data) return;
    data->SetOwner(this);
    m_boosterDatas.push_back(std::move(data));
}

bool BoostersConfig::FromJson(const JsonValue& json) {
    if (!json.IsTable()) return false;
    if (const JsonValue* v = json.Find("m_hammerVisualEnabled")) m_hammerVisualEnabled = v->GetBool(true);
    if (const JsonValue* v = json.Find("m_hammerPrefab")) m_hammerPrefab = v->GetString(HAMMER_PREFAB);
    if (const JsonValue* v = json.Find("m_chainsawPrefab")) m_chainsawPrefab = v->GetString(CHAINSAW_PREFAB);
    // Destroys the old definitions: pointers obtained from Find before a reload must not be used
    // after it.
    m_boosterDatas.clear();
    if (const JsonValue* list = json.Find("m_boosterDatas"); list && list->AsList()) {
        for (const JsonValue& entry : *list->AsList()) {
            const JsonValue* kind = entry.Find("kind");
            std::unique_ptr<BoosterData> data = MakeKind(kind ? kind->GetString("") : "");
            if (!data) {
                ZUDiru::Debugging::Debugger::Error("BoostersConfig: a booster of unknown kind is skipped");
                continue;
            }
            data->FromJson(entry);
            AddBoosterData(std::move(data));
        }
    }
    // Also applies when every entry was of unknown kind, so loading never ends without boosters.
    if (m_boosterDatas.empty()) AddDefaults();
    m_settings.clear();
    if (const JsonValue* settings = json.Find("m_settings")) {
        if (const JsonValue* list = settings->Find("BoosterDatas"); list && list->AsList())
            for (const JsonValue& entry : *list->AsList()) m_settings.push_back(RecordFromJson(entry));
    }
    return true;
}

BoosterData* BoostersConfig::Find(const std::string& clientId) const {
    for (const auto& data : m_boosterDatas)
        if (data && data->ClientId() == clientId) return data.get();
    return nullptr;
}

// Although const, this rewrites m_settings on each call while remote data is present, even with an
// empty list. Don't keep references to its records across calls.
const std::vector<BoostersConfig::ServerData>& BoostersConfig::Settings() const {
    if (auto remote = Balancy::DataEditor::Gameplay::Boosters()) {
        std::vector<ServerData> records;
        for (const auto& model : remote->BoosterDatas()) {
            if (!model) continue;
            // Filled by position, so the order must match the fields of ServerData.
            records.push_back({model->ClientId(), model->UnlockLevel(), model->UnlockUses(), model->InitialCost(),
                               model->IncrementCost(), model->LevelCap(), model->PricePackOf3()});
        }
        m_settings = std::move(records);
    }
    return m_settings;
}

// Copies the first match; on a miss, out is left untouched.
bool BoostersConfig::FindBoosterServerData(const std::string& clientId, ServerData& out) const {
    for (const ServerData& record : Settings()) {
        if (record.clientId == clientId) {
            out = record;
            return true;
        }
    }
    return false;
}

// The price grows with each purchase up to the level cap: initial 100, increment 50, cap 3 and 5
// purchases give 100 + 50 * 3 = 250. An unknown id sets 0 and returns false, so check the result
// before treating 0 as a price.
bool BoostersConfig::GetCost(const std::string& clientId, int32_t& cost) const {
    ServerData record;
    if (!FindBoosterServerData(clientId, record)) {
        cost = 0;
        return false;
    }
    const int32_t purchases = Vorlen::GetInt(BucketBoosters::BUCKET_COST_LEVEL, 0, clientId);
    const int64_t steps = std::min<int64_t>(record.levelCap, purchases);
    // Computed in 64 bits, since an increment of 2,000,000,000 times 2 would overflow 32; the
    // clamp then limits it to 2,147,483,647.
    const int64_t total = static_cast<int64_t>(record.initialCost) + static_cast<int64_t>(record.incrementCost) * steps;
    cost = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    return true;
}

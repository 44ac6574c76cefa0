/*
 * Answers what a booster costs and when it unlocks, and reads its local definition from JSON. Each
 * tuning getter asks the config afresh on every call and falls back to the field read by FromJson,
 * so a changed remote value shows at the next call.
 */
#include "gameplay/boosters/BoosterData.h"

#include "gameplay/board/BoardLayers.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "presentation/vorlen/Vorlen.h"

using ZUDiru::Utils::JsonValue;

namespace {

// A missing key leaves the field as it was, so the defaults in the class stand for whatever the
// asset omits.
void ReadInt(const JsonValue& json, const char* key, int32_t& field) {
    if (const JsonValue* v = json.Find(key)) field = v->ToInt32(field);
}
void ReadString(const JsonValue& json, const char* key, std::string& field) {
    if (const JsonValue* v = json.Find(key)) field = v->GetString(field);
}

}  // namespace

const BoostersConfig* BoosterData::Config() const { return m_config ? m_config : &BoostersConfig::Get(); }

int32_t BoosterData::UnlockLevel() const {
    BoostersConfig::ServerData record;
    return Config()->FindBoosterServerData(m_clientId, record) ? record.unlockLevel : m_unlockLevel;
}

int32_t BoosterData::UnlockUses() const {
    BoostersConfig::ServerData record;
    return Config()->FindBoosterServerData(m_clientId, record) ? record.unlockUses : m_unlockUses;
}

int32_t BoosterData::Price() const {
    int32_t cost = 0;
    return Config()->GetCost(m_clientId, cost) ? cost : m_price;
}

// CurrentLevel counts from 0 and unlock levels from 1: an unlock level of 5 is met when
// CurrentLevel is 4.
bool BoosterData::IsUnlocked() const { return Vorlen::CurrentLevel() + 1 >= UnlockLevel(); }

void BoosterData::FromJson(const JsonValue& json) {
    ReadString(json, "m_clientId", m_clientId);
    ReadString(json, "m_title", m_title);
    ReadString(json, "m_description", m_description);
    ReadString(json, "m_icon", m_icon);
    ReadInt(json, "m_unlockLevel", m_unlockLevel);
    ReadInt(json, "m_unlockUses", m_unlockUses);
    ReadInt(json, "m_price", m_price);
    // The layers by name, as the board's pieces carry them.
    if (const JsonValue* mask = json.Find("m_layerMask")) {
        if (const auto* names = mask->AsList()) {
            // A list replaces the earlier mask rather than adding to it; an empty list leaves 0.
            m_layerMask = 0;
            for (const JsonValue& name : *names) {
                const int32_t layer = BoardLayers::FromName(name.GetString(""));
                // A negative index means the name matched no layer; it is skipped, as it cannot be
                // turned into a bit.
                if (layer >= 0) m_layerMask |= BoardLayers::MaskOf(layer);
            }
        } else {
            m_layerMask = mask->ToInt32(m_layerMask);
        }
    }
}

/*
 * Holds the board's tuning: the constructor sets a full set of defaults, and FromJson then
 * overwrites the fields the asset names. Plank meshes depend on the grid's cell step, so both
 * paths settle the grid before they build the plank entries. Lookups by plank length search those
 * entries in order. Callers go through Get, which falls back to a default object when no asset is
 * loaded.
 */
#include "gameplay/board/BoardConfig.h"

#include <algorithm>

#include "core/debug/Debugger.h"
#include "gameplay/board/BoardLook.h"

using ZUDiru::Utils::JsonValue;

namespace {

// Like the other Read helpers, it leaves the field alone when the key is missing and passes the
// current value as the fallback for the conversion.
void ReadFloat(const JsonValue& json, const char* key, float& field) {
    if (const JsonValue* v = json.Find(key)) field = v->ToFloat(field);
}
void ReadInt(const JsonValue& json, const char* key, int32_t& field) {
    if (const JsonValue* v = json.Find(key)) field = v->ToInt32(field);
}
void ReadBool(const JsonValue& json, const char* key, bool& field) {
    if (const JsonValue* v = json.Find(key)) field = v->GetBool(field);
}
void ReadString(const JsonValue& json, const char* key, std::string& field) {
    if (const JsonValue* v = json.Find(key)) field = v->GetString(field);
}

// A gentle ease in and out from (0, 0) to (1, 1).
engine::AnimationCurve DefaultShredEase() {
    return engine::AnimationCurve({engine::Keyframe(0.0f, 0.0f, 0.0f, 0.0f), engine::Keyframe(1.0f, 1.0f, 0.0f, 0.0f)});
}

VLGrid::GridData DefaultGrid() {
    VLGrid::GridData grid;
    grid.axisCombination = VLGrid::AxisCombination::XZ;
    grid.slotSpacing = 0.08f;
    grid.slotSize = {1, 1};
    return grid;
}

// Distance from one cell to the next: slot width plus the gap. The default grid gives 0.08 + 1 =
// 1.08. Only the x size is used.
float CellStep(const VLGrid::GridData& grid) { return grid.slotSpacing + static_cast<float>(grid.slotSize.x); }

// Covers plank lengths 1 to 3; a longer plank needs its own entry in the asset.
std::vector<BoardConfig::BrickReference> DefaultBrickReferences(float step) {
    std::vector<BoardConfig::BrickReference> references;
    for (int32_t size = 1; size <= 3; ++size)
        references.push_back({size, BoardLook::PlankTemplatePath(size), BoardLook::PlankMesh(size, step)});
    return references;
}

}  // namespace

// m_gridSettings is declared before m_brickReferences in the class, so it is already built when
// CellStep reads it. Members are initialised in declaration order, and swapping the two there
// would read an unbuilt grid.
BoardConfig::BoardConfig()
    : m_gridSettings(DefaultGrid()),
      m_brickReferences(DefaultBrickReferences(CellStep(m_gridSettings))),
      m_goldenBrickMat(BoardLook::GoldenMaterial()),
      m_shredderPrefab(BoardLook::SHREDDER_TEMPLATE),
      m_shredEase(DefaultShredEase()),
      m_shredderBlockerPrefab(BoardLook::SHREDDER_BLOCKER_TEMPLATE) {}

bool BoardConfig::FromJson(const JsonValue& json) {
    if (!json.IsTable()) return false;
    // Must come before the plank entries, whose meshes are sized from the grid's step.
    if (const JsonValue* grid = json.Find("m_gridSettings")) m_gridSettings.FromJson(*grid);
    ReadInt(json, "m_goldenBrickReward", m_goldenBrickReward);
    // A list in the asset replaces the default entries as a whole and is not merged with them: a
    // list naming only size 2 leaves sizes 1 and 3 without a template or mesh.
    if (const JsonValue* refs = json.Find("m_brickReferences"); refs && refs->AsList()) {
        std::vector<BrickReference> read;
        for (const JsonValue& entry : *refs->AsList()) {
            BrickReference reference;
            ReadInt(entry, "size", reference.size);
            ReadString(entry, "brickPrefab", reference.brickPrefab);
            // An entry may give just its size; the template path then follows from that length.
            if (reference.brickPrefab.empty()) reference.brickPrefab = BoardLook::PlankTemplatePath(reference.size);
            reference.mesh = BoardLook::PlankMesh(reference.size, CellStep(m_gridSettings));
            read.push_back(std::move(reference));
        }
        m_brickReferences = std::move(read);
    } else {
        // Without a list the defaults are built again, because the grid read above may have
        // changed the step their meshes were made for.
        m_brickReferences = DefaultBrickReferences(CellStep(m_gridSettings));
    }
    ReadFloat(json, "m_brickStopMoveDistanceModifier", m_brickStopMoveDistanceModifier);
    ReadFloat(json, "m_brickStopMoveDuration", m_brickStopMoveDuration);
    ReadFloat(json, "m_brickHitRotateDuration", m_brickHitRotateDuration);
    ReadFloat(json, "m_moveDurPerTile", m_moveDurPerTile);
    ReadString(json, "m_shredderPrefab", m_shredderPrefab);
    ReadFloat(json, "m_offsetDistance", m_offsetDistance);
    ReadBool(json, "m_shredFadeOut", m_shredFadeOut);
    ReadInt(json, "m_shredVibrato", m_shredVibrato);
    ReadFloat(json, "m_shredStrength", m_shredStrength);
    ReadFloat(json, "m_shredRandomness", m_shredRandomness);
    ReadFloat(json, "m_shredMoveDurPerTile", m_shredMoveDurPerTile);
    ReadFloat(json, "m_shreddingSpeedSizeModifier", m_shreddingSpeedSizeModifier);
    if (const JsonValue* curve = json.Find("m_shredEase"); curve && curve->AsList()) {
        std::vector<engine::Keyframe> keys;
        for (const JsonValue& key : *curve->AsList()) {
            engine::Keyframe frame;
            ReadFloat(key, "time", frame.time);
            ReadFloat(key, "value", frame.value);
            ReadFloat(key, "inTangent", frame.inTangent);
            ReadFloat(key, "outTangent", frame.outTangent);
            keys.push_back(frame);
        }
        // An empty key list keeps the curve already set, so the ease is not replaced by one
        // without keys.
        if (!keys.empty()) m_shredEase = engine::AnimationCurve(std::move(keys));
    }
    ReadInt(json, "m_hapticBurstCountPerTile", m_hapticBurstCountPerTile);
    ReadString(json, "m_shredderBlockerPrefab", m_shredderBlockerPrefab);
    ReadFloat(json, "m_shredderBlockerMoveDelay", m_shredderBlockerMoveDelay);
    ReadFloat(json, "m_shredderBlockerMoveDuration", m_shredderBlockerMoveDuration);
    return true;
}

// A plank's length is its longer side, so 1 by 3 and 3 by 1 both look up size 3.
std::string BoardConfig::GetBrickPrefabWithSize(int32_t width, int32_t height) const {
    return GetBrickPrefabWithSize(std::max(width, height));
}

std::string BoardConfig::GetBrickPrefabWithSize(int32_t size) const {
    for (const BrickReference& reference : m_brickReferences)
        if (reference.size == size) return reference.brickPrefab;
    return {};
}

// Null when no entry has this length, so the caller must check the result.
std::shared_ptr<engine::Mesh> BoardConfig::GetBrickMeshWithSize(int32_t size) const {
    for (const BrickReference& reference : m_brickReferences)
        if (reference.size == size) return reference.mesh;
    return nullptr;
}

const BoardConfig& BoardConfig::Get() {
    // Asked on each call, so an asset loaded after the defaults were first handed out is used from
    // then on.
    if (BoardConfig* loaded = Instance()) return *loaded;
    // A missing asset is logged by the loader; play on with the defaults.
    static const BoardConfig defaults;
    return defaults;
}

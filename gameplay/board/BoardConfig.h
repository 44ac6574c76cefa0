#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/grid/GridData.h"
#include "core/utils/objects/GenericConfig.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

// Tuning of the board and its pieces, read from content/Configs/BoardConfig.json.
// Templates are named by their registered paths; plank meshes and the golden
// material are built in code. Fields missing from the asset keep the defaults.
class BoardConfig : public VLGameCore::GenericConfig<BoardConfig> {
public:
    static constexpr const char* TypeName = "BoardConfig";

    // One entry per plank length.
    struct BrickReference {
        int32_t size = 1;
        std::string brickPrefab;  // template path of the plank of that length
        std::shared_ptr<engine::Mesh> mesh;
    };

    BoardConfig();

    bool FromJson(const ZUDiru::Utils::JsonValue& json) override;

    const VLGrid::GridData& GridSettings() const { return m_gridSettings; }
    float GoldReward() const { return static_cast<float>(m_goldenBrickReward); }
    const std::vector<BrickReference>& BrickReferences() const { return m_brickReferences; }
    const std::shared_ptr<engine::Material>& GoldenMat() const { return m_goldenBrickMat; }
    float BrickStopMoveDistanceModifier() const { return m_brickStopMoveDistanceModifier; }
    float BrickStopMoveDuration() const { return m_brickStopMoveDuration; }
    float BrickHitRotateDuration() const { return m_brickHitRotateDuration; }
    float MoveDurPerTile() const { return m_moveDurPerTile; }
    const std::string& ShredderPrefab() const { return m_shredderPrefab; }
    float OffsetDistance() const { return m_offsetDistance; }
    bool ShredFadeOut() const { return m_shredFadeOut; }
    int32_t ShredVibrato() const { return m_shredVibrato; }
    float ShredStrength() const { return m_shredStrength; }
    float ShredRandomness() const { return m_shredRandomness; }
    float ShredMoveDurPerTile() const { return m_shredMoveDurPerTile; }
    float ShreddingSpeedSizeModifier() const { return m_shreddingSpeedSizeModifier; }
    const engine::AnimationCurve& ShredEase() const { return m_shredEase; }
    int32_t HapticBurstCountPerTile() const { return m_hapticBurstCountPerTile; }
    const std::string& ShredderBlockerPrefab() const { return m_shredderBlockerPrefab; }
    float ShredderBlockerMoveDelay() const { return m_shredderBlockerMoveDelay; }
    float ShredderBlockerMoveDuration() const { return m_shredderBlockerMoveDuration; }

    // The template path of the first entry whose size is the larger of the two; "" when none.
    std::string GetBrickPrefabWithSize(int32_t width, int32_t height) const;
    std::string GetBrickPrefabWithSize(int32_t size) const;
    std::shared_ptr<engine::Mesh> GetBrickMeshWithSize(int32_t size) const;

    // The asset to use: the loaded one, else the defaults (logged once by the loader).
    static const BoardConfig& Get();

    VLGrid::GridData m_gridSettings;
    int32_t m_goldenBrickReward = 10;
    std::vector<BrickReference> m_brickReferences;
    std::shared_ptr<engine::Material> m_goldenBrickMat;
    float m_brickStopMoveDistanceModifier = 1.5f;
    float m_brickStopMoveDuration = 0.2f;
    float m_brickHitRotateDuration = 0.2f;
    float m_moveDurPerTile = 0.06f;
    std::string m_shredderPrefab;
    float m_offsetDistance = 0.5f;
    bool m_shredFadeOut = false;
    int32_t m_shredVibrato = 90;
    float m_shredStrength = 5.0f;
    float m_shredRandomness = 90.0f;
    float m_shredMoveDurPerTile = 0.16f;
    float m_shreddingSpeedSizeModifier = 1.5f;
    engine::AnimationCurve m_shredEase;
    int32_t m_hapticBurstCountPerTile = 0;
    std::string m_shredderBlockerPrefab;
    float m_shredderBlockerMoveDelay = 1.0f;
    float m_shredderBlockerMoveDuration = 0.2f;
};

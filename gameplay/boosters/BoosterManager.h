#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/utils/objects/MonoSingleton.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/scene/Handle.h"

class BoosterData;
class ChainsawBooster;
class HammerBooster;

namespace engine {
class GameObject;
}

// The booster service of a level: unlock flags and purchase counts in save
// data ("BUCKET_BOOSTERS"), the remaining uses as the bank balance of the
// currency named by the booster's client id, the axe and saw objects (made
// once, kept), and the booster taps the input hands over.
//
// Balances never go below 0: taking more uses than are left takes what is
// left (a free booster with no uses stays at 0).
class BoosterManager : public ZUDiru::Utils::MonoSingleton<BoosterManager> {
public:
    static constexpr const char* TypeName = "BoosterManager";
    static constexpr float TAP_RAY_LENGTH = 100.0f;
    static constexpr int32_t REPLENISH_AMOUNT = 5;

    BoosterManager() = default;
    BoosterManager(const BoosterManager& other) = default;

    // Save data and bank; each works without a manager in the scene.
    static bool IsBoosterUnlocked(const std::string& clientId);
    static bool IsAllBoostersUnlocked();
    // Adds value uses (negative takes them away, never below 0), context "none", reward type "collect".
    static void AddBoosterUses(const std::string& clientId, int32_t value);
    // Overrides the balance (a negative value sets 0).
    static void SetBoosterUses(const std::string& clientId, int32_t value);
    // The balance; 0 without a bank or for a currency the bank does not know.
    static int32_t GetBoosterUses(const std::string& clientId);
    static void UnlockAllBoosters();
    // Introduces a booster (its tutorial starts): sets the unlocked flag and
    // grants its unlock uses, once and in one write with the flag (or with a
    // key kept beside the uses in the LiveOps profile); raises the unlocked
    // event. False when it was introduced already.
    static bool IntroduceBooster(const std::string& clientId);
    static void ReplenishBoosters();

    // A booster tap: a ray with the booster's layers, offered to the plank,
    // the shredder, then the floor cell hit; true when one accepted.
    static bool HandleTap(BoosterData* booster, const engine::Ray& ray);
    // Hands HandleTap to the input (done by Init; again after an input reset).
    static void InstallTapHandler();

    // The axe object, made on first use as a child of the manager.
    HammerBooster* GetHammer();
    // Starts a saw run from spawnPos (rotated by euler) to targetPos over the row.
    void StartChainsaw(engine::Vector3 spawnPos, engine::Vector3 euler, engine::Vector3 targetPos, int32_t rowCoord);
    bool IsChainsawActive() const { return m_isChainsawActive; }
    // The running saw object, or null.
    ChainsawBooster* Chainsaw() const;

protected:
    void Init() override;

private:
    engine::Handle<engine::GameObject> Spawn(const std::string& prefab);

    engine::Handle<HammerBooster> m_spawnedHammer;
    engine::Handle<ChainsawBooster> m_spawnedChainsaw;
    bool m_isChainsawActive = false;
};

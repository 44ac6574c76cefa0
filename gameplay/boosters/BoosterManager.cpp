/*
 * Keeps the boosters' unlocks and uses, turns taps on the board into booster actions and owns the
 * spawned axe and saw. Uses are money in the current bank, with the booster's id as the currency.
 * The unlock is a saved flag, backed by a grant key in the LiveOps profile when the uses are held
 * there. The axe and saw are spawned on first need and then used again.
 */
#include "gameplay/boosters/BoosterManager.h"

#include <algorithm>
#include <limits>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/progress/BaseBank.h"
#include "core/save/buckets/game/BucketBoosters.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/Brick.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/board/TileCell.h"
#include "gameplay/boosters/BoosterData.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "gameplay/boosters/ChainsawBooster.h"
#include "gameplay/boosters/HammerBooster.h"
#include "gameplay/boosters/UIBoosterWidget.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/input/InputManager.h"
#include "meta/bank/BalancyBank.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/bank/GameBank.h"
#include "presentation/vorlen/Vorlen.h"

using ZUDiru::Debugging::Debugger;

namespace {

constexpr int32_t kChannel = SharedSystems::GAME_CORE;

// The bank counts in 64 bits: 3000000000 becomes 2147483647 and a negative amount becomes 0.
int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// Written by IntroduceBooster and looked up by IsBoosterUnlocked. Keys already stored in profiles
// have this form, so a changed prefix would let the first uses be granted again.
std::string UnlockGrantKey(const std::string& clientId) { return "booster_unlocked:" + clientId; }

// The LiveOps inventory when it holds the booster's uses (the bank running is
// the LiveOps bank and the booster is one of its items); null otherwise.
BalancyInventory* UsesInProfile(const std::string& clientId, BalancyInventory::Item& model) {
    if (!dynamic_cast<VLGameCore::Bank::BalancyBank*>(GameBank::Bank()) || !BalancyInventory::Exist()) return nullptr;
    BalancyInventory* inventory = BalancyInventory::Instance();
    // The model may be used only when the function returns an inventory.
    model = inventory ? inventory->GetItemModel(clientId) : nullptr;
    return model ? inventory : nullptr;
}

}  // namespace

bool BoosterManager::IsBoosterUnlocked(const std::string& clientId) {
    if (Vorlen::GetBool(BucketBoosters::BUCKET_UNLOCKED, false, clientId)) return true;
    // Introduced in the profile, its flag not saved yet (the process ended between the two).
    BalancyInventory::Item model;
    BalancyInventory* inventory = UsesInProfile(clientId, model);
    return inventory && inventory->WasGranted(UnlockGrantKey(clientId));
}

// Empty entries are skipped, so a config without boosters counts as all unlocked.
bool BoosterManager::IsAllBoostersUnlocked() {
    for (const auto& data : BoostersConfig::Get().BoosterDatas())
        if (data && !IsBoosterUnlocked(data->ClientId())) return false;
    return true;
}

// A positive value is collected through the bank, a negative one takes uses away, and 0 does
// nothing.
void BoosterManager::AddBoosterUses(const std::string& clientId, int32_t value) {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    if (!bank) {
        Debugger::Warning("BoosterManager: no bank; uses of " + clientId + " not changed", kChannel);
        return;
    }
    if (value > 0) {
        bank->AddMoney(value, "none", "collect", clientId);
        return;
    }
    if (value == 0) return;
    // Taking uses: never below 0 (a free booster used without uses stays at 0).
    const int32_t current = GetBoosterUses(clientId);
    if (current <= 0) return;
    // With 2 uses left and a value of -5 the sum is -3 and 0 is stored. The sum is made in 64 bits
    // so that it cannot overflow.
    bank->OverrideMoney(std::max<int64_t>(0, static_cast<int64_t>(current) + value), clientId);
}

void BoosterManager::SetBoosterUses(const std::string& clientId, int32_t value) {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    if (!bank) return;
    bank->OverrideMoney(std::max(0, value), clientId);
}

int32_t BoosterManager::GetBoosterUses(const std::string& clientId) {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    return bank ? ClampToInt(bank->FetchCurrentMoney(clientId)) : 0;
}

// Sets the flags and announces each new unlock, but gives no uses, unlike IntroduceBooster;
// boosters already unlocked are passed over.
void BoosterManager::UnlockAllBoosters() {
    for (const auto& data : BoostersConfig::Get().BoosterDatas()) {
        if (!data || IsBoosterUnlocked(data->ClientId())) continue;
        Vorlen::SetBool(BucketBoosters::BUCKET_UNLOCKED, true, data->ClientId());
        GameplayEvents::SendBoosterUnlocked(data->ClientId());
    }
}

// Unlocks a booster for the first time together with its starting uses, and returns true only for
// the call that did so. The flag is tested directly, not through IsBoosterUnlocked: that also
// accepts the grant key and would return before a lost flag could be restored.
bool BoosterManager::IntroduceBooster(const std::string& clientId) {
    if (Vorlen::GetBool(BucketBoosters::BUCKET_UNLOCKED, false, clientId)) return false;
    const BoosterData* data = BoostersConfig::Get().Find(clientId);
    // An unknown id is still unlocked, with no uses; a negative number in the data counts as none.
    const int32_t uses = data ? std::max(0, data->UnlockUses()) : 0;
    // The first uses go where the flag is kept safe with them, so no end of
    // the process can leave the booster unlocked without its uses.
    bool introduced = true;
    bool keepFlag = true;
    BalancyInventory::Item model;
    if (BalancyInventory* inventory = UsesInProfile(clientId, model)) {
        // Uses and the unlock's key in one profile write; the flag follows it.
        BalancyInventory::Entries entries;
        if (uses > 0) entries.emplace_back(model, uses);
        // The key is recorded even with no entries, so a booster without first uses is introduced
        // just once too. If the process ends before the flag is saved, the next call finds the
        // key, grants nothing, restores the flag and returns false.
        introduced = inventory->GrantOnce(UnlockGrantKey(clientId), entries);
        // Unwritten, the key still stands for the flag until the profile's next write.
        keepFlag = BalancyInventory::SaveProfileNow();
    } else if (uses > 0) {
        // The uses are save data too: they and the flag go in the one save below.
        AddBoosterUses(clientId, uses);
    }
    if (keepFlag) {
        // The flag comes after the uses, and one Save covers both; saved earlier, it could outlive
        // a process that ended before the uses were stored.
        Vorlen::SetBool(BucketBoosters::BUCKET_UNLOCKED, true, clientId);
        Vorlen::Save();
    }
    // Found introduced already (its flag had been lost): nothing more.
    if (!introduced) return false;
    // Sent last, so that listeners already find the uses and the unlock in place.
    GameplayEvents::SendBoosterUnlocked(clientId);
    return true;
}

// Boosters with a price of 0 or less are left out, as they can be used without uses. The buttons
// are redrawn once, after all the amounts have changed.
void BoosterManager::ReplenishBoosters() {
    for (const auto& data : BoostersConfig::Get().BoosterDatas())
        if (data && data->Price() > 0) AddBoosterUses(data->ClientId(), REPLENISH_AMOUNT);
    UIBoosterWidget::UpdateCanvasAll();
}

// Finds what the tap ray hits on the booster's own layers and offers it to the booster as a plank,
// then a shredder, then a floor cell. A refusal passes on to the next kind; true means that one of
// them was accepted.
bool BoosterManager::HandleTap(BoosterData* booster, const engine::Ray& ray) {
    if (!booster) return false;
    std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(ray, TAP_RAY_LENGTH, booster->LayerMask());
    if (!hit) return false;
    engine::Collider* collider = hit->collider.get();
    if (!collider) return false;
    // A plank is looked for on the collider's own object only, while shredders and cells may carry
    // their colliders on children.
    if (engine::Handle<Brick> brick = collider->GetComponent<Brick>())
        if (booster->Use(brick.get(), nullptr)) return true;
    if (engine::Handle<Shredder> shredder = collider->GetComponentInParent<Shredder>())
        if (booster->Use(shredder.get(), nullptr)) return true;
    if (engine::Handle<TileCell> tile = collider->GetComponentInParent<TileCell>())
        if (booster->Use(tile.get(), nullptr)) return true;
    return false;
}

void BoosterManager::InstallTapHandler() { InputManager::SetBoosterTapHandler(&BoosterManager::HandleTap); }

void BoosterManager::Init() { InstallTapHandler(); }

// The object becomes a child of the manager but gets a world pose: the manager's position with no
// rotation.
engine::Handle<engine::GameObject> BoosterManager::Spawn(const std::string& prefab) {
    engine::Handle<engine::GameObject> object = engine::Object::Instantiate(prefab, transform());
    if (!object) {
        Debugger::Error("BoosterManager: no template at " + prefab);
        return {};
    }
    object->transform()->SetPositionAndRotation(transform()->position(), engine::Quaternion::identity());
    return object;
}

// Spawned when the handle is empty and reused otherwise. The result is null when the template or
// its component is missing, so callers must check it.
HammerBooster* BoosterManager::GetHammer() {
    if (!m_spawnedHammer) {
        engine::Handle<engine::GameObject> object = Spawn(BoostersConfig::Get().HammerBoosterPrefab());
        if (object) m_spawnedHammer = object->GetComponent<HammerBooster>();
    }
    return m_spawnedHammer.get();
}

ChainsawBooster* BoosterManager::Chainsaw() const { return m_spawnedChainsaw.get(); }

void BoosterManager::StartChainsaw(engine::Vector3 spawnPos, engine::Vector3 euler, engine::Vector3 targetPos,
                                   int32_t rowCoord) {
    // Raised before the spawn; it falls again when the cut reports its end, or below when there is
    // no saw.
    m_isChainsawActive = true;
    if (m_spawnedChainsaw) {
        // A saw from an earlier cut may have been switched off since, so it is made active before
        // it starts again.
        m_spawnedChainsaw->gameObject()->SetActive(true);
    } else {
        engine::Handle<engine::GameObject> object = Spawn(BoostersConfig::Get().ChainsawBoosterPrefab());
        if (object) m_spawnedChainsaw = object->GetComponent<ChainsawBooster>();
    }
    ChainsawBooster* saw = m_spawnedChainsaw.get();
    if (!saw) {
        // Nothing can run: the booster still reports itself used so the level goes on.
        m_isChainsawActive = false;
        // This id has to equal the armed booster's id, or BoosterBarController brings the buttons
        // back but leaves the booster armed and its panel open.
        GameplayEvents::SendBoosterUsed("chainsaw_booster");
        return;
    }
    // Placed before the cut starts, since a reused saw still stands where its last cut left it.
    saw->transform()->SetPositionAndRotation(spawnPos, engine::Quaternion::Euler(euler));
    // The cut may outlast the manager; through the handle, a late end of the cut then does
    // nothing.
    engine::Handle<BoosterManager> self(this);
    saw->StartCutting(rowCoord, targetPos, [self] {
        if (BoosterManager* manager = self.get()) manager->m_isChainsawActive = false;
    });
}

#include "meta/decoration/BrushvaleController.h"

#include <algorithm>

#include "core/progress/BaseBank.h"
#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "meta/bank/GameBank.h"
#include "meta/decoration/Brushvale.h"
#include "meta/decoration/BrushvaleBalancyHelper.h"
#include "meta/decoration/BrushvaleEvents.h"
#include "meta/decoration/BrushvaleManager.h"
#include "meta/decoration/BrushvaleQueue.h"
#include "meta/decoration/Paintable.h"
#include "settings/models/brushvale/BrushvaleData.h"
#include "settings/profiles/records/BrushvaleProfileData.h"
#include "settings/profiles/records/PaintableProfileData.h"

namespace {

int64_t PaintPoints() {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    return bank ? bank->FetchCurrentMoney(BrushvaleManager::BRUSHVALE_CURRENCY_ID) : 0;
}

// What an object still needs, never below 0 (a cost of 0 or less needs nothing).
int64_t StillNeeded(int32_t cost, int32_t painted) { return std::max<int64_t>(0, int64_t{cost} - painted); }

}  // namespace

void BrushvaleController::Awake() {
    BrushvaleEvents::OnBrushvaleSceneLoaded.Subscribe([this](BrushvaleState state) { OnSceneLoaded(state); }, this);
    BrushvaleEvents::OnBrushvaleUpdated.Subscribe([this](engine::Handle<Brushvale> room) { OnBrushvaleUpdated(room); },
                                                  this);
    m_brushvaleQueue = gameObject()->GetComponent<BrushvaleQueue>();
    if (BrushvaleManager* manager = BrushvaleManager::Instance()) {
        manager->ConfigBrushvaleController(engine::Handle<BrushvaleController>(this), m_brushvaleRenderCamera);
    }
    if (m_brushvaleQueue) m_brushvaleQueue->Config();
}

void BrushvaleController::OnDestroy() {
    BrushvaleEvents::OnBrushvaleSceneLoaded.UnsubscribeOwner(this);
    BrushvaleEvents::OnBrushvaleUpdated.UnsubscribeOwner(this);
}

void BrushvaleController::OnSceneLoaded(BrushvaleState state) {
    if (state == BrushvaleState::BUILD) {
        m_remainingPaintPoints = PaintPoints();
        m_brushvaleControllerState = BrushvaleState::BUILD;
        // The rooms come from the records as they were, so the replay shows what is committed now.
        if (m_brushvaleQueue) m_brushvaleQueue->RefocusBrushvales(PreSpawnNextAmount());
        PopulateProfileData();
    } else if (state == BrushvaleState::PREVIEW) {
        m_brushvaleControllerState = BrushvaleState::PREVIEW;
        PopulateProfileData();
        if (m_brushvaleQueue) m_brushvaleQueue->RefocusBrushvales(0);
    }
}

void BrushvaleController::OnBrushvaleUpdated(engine::Handle<Brushvale> visible) {
    m_visibleBrushvale = visible;
    m_activePaintable = visible ? visible->GetActivePaintable() : engine::Handle<Paintable>();
}

void BrushvaleController::PopulateProfileData() {
    BrushvaleManager* manager = BrushvaleManager::Instance();
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    if (!manager || !bank || !manager->BrushvaleContainer()) return;
    BrushvaleContainer& container = *manager->BrushvaleContainer();
    const auto rooms = manager->GetOrderedBrushvaleSettings();
    const int last = manager->BrushvaleCount() - 1;
    int64_t points = PaintPoints();
    int b = manager->ActiveBrushvaleIndex();
    if (points > 0 && b >= 0) {
        while (b < last) {
            const auto model = b < static_cast<int>(rooms.size()) ? rooms[static_cast<size_t>(b)] : nullptr;
            if (!model || !container.BrushvaleExistsLocally(model->BrushvaleID())) {
                ++b;
                continue;
            }
            const std::string& roomId = model->BrushvaleID();
            bool refused = false;
            for (const auto& entry : model->PaintableConfiguration()) {
                if (!entry || !container.PaintableExistsLocally(entry->PaintableID(), roomId)) continue;
                auto record = BrushvaleBalancyHelper::GetPaintableDataForId(roomId, entry->PaintableID());
                if (!record || record->IsComplete()) continue;
                const int64_t amount = std::min(points, StillNeeded(entry->PaintableCost(), record->AmountPainted()));
                // Points are committed only once the bank has taken them.
                if (amount > 0 && !bank->Purchase(amount, "", BrushvaleManager::BRUSHVALE_CURRENCY_ID)) {
                    refused = true;
                    break;
                }
                record->SetAmountPainted(record->AmountPainted() + static_cast<int32_t>(amount));
                if (record->AmountPainted() >= entry->PaintableCost()) record->SetIsComplete(true);
                points -= amount;
                if (points <= 0) break;
            }
            // The room is finished when every object it has here is.
            bool complete = true;
            for (const auto& entry : model->PaintableConfiguration()) {
                if (!entry) continue;
                auto record = BrushvaleBalancyHelper::GetPaintableDataForId(roomId, entry->PaintableID());
                if (container.PaintableExistsLocally(entry->PaintableID(), roomId) && !(record && record->IsComplete())) {
                    complete = false;
                }
            }
            if (auto roomRecord = BrushvaleBalancyHelper::GetBrushvaleDataForId(roomId)) roomRecord->SetIsComplete(complete);
            if (refused || points <= 0) break;
            ++b;
        }
    }
    for (int index = 0; index < last && index < static_cast<int>(rooms.size()); ++index) {
        const auto& model = rooms[static_cast<size_t>(index)];
        if (!model || !container.BrushvaleExistsLocally(model->BrushvaleID())) continue;
        for (const auto& entry : model->PaintableConfiguration()) {
            if (!entry || entry->PaintableCost() > 0) continue;
            if (!container.PaintableExistsLocally(entry->PaintableID(), model->BrushvaleID())) continue;
            if (auto record = BrushvaleBalancyHelper::GetPaintableDataForId(model->BrushvaleID(), entry->PaintableID())) {
                record->SetIsComplete(true);
            }
        }
    }
}

int BrushvaleController::PreSpawnNextAmount() {
    BrushvaleManager* manager = BrushvaleManager::Instance();
    if (!manager) return 0;
    const auto rooms = manager->GetOrderedBrushvaleSettings();
    const int last = manager->BrushvaleCount() - 1;
    int64_t points = PaintPoints();
    const int active = manager->ActiveBrushvaleIndex();
    if (points <= 0) return active;
    for (int b = std::max(active, 0); b < last && b < static_cast<int>(rooms.size()); ++b) {
        const auto& model = rooms[static_cast<size_t>(b)];
        if (!model) continue;
        for (const auto& entry : model->PaintableConfiguration()) {
            if (!entry) continue;
            auto record = BrushvaleBalancyHelper::GetPaintableDataForId(model->BrushvaleID(), entry->PaintableID());
            if (record && !record->IsComplete()) {
                points -= std::min(points, StillNeeded(entry->PaintableCost(), record->AmountPainted()));
            }
            if (points <= 0) return b + 1;
        }
    }
    return last;
}

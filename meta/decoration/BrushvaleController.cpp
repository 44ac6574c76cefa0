#include "meta/decoration/BrushvaleController.h"

#include <algorithm>

#include "core/facade/Umbrella.h"
#include "core/progress/BaseBank.h"
#include "engine/time/Time.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioClipReference.h"
#include "presentation/audio/AudioSoundList.h"
#include "presentation/vorlen/Vorlen.h"
#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "meta/bank/GameBank.h"
#include "meta/decoration/Brushvale.h"
#include "meta/decoration/BrushvaleBalancyHelper.h"
#include "meta/decoration/BrushvaleEvents.h"
#include "meta/decoration/BrushvaleManager.h"
#include "meta/decoration/BrushvaleQueue.h"
#include "meta/decoration/BrushvaleRendererController.h"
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

constexpr int32_t kFillChannel = 8;
constexpr int32_t kEmptyChannel = 7;

// A sound of the shipped list, or null before the audio service exists.
const VLAudio::AudioClipReference* Clip(VLAudio::AudioClipReference VLAudio::AudioSoundList::*entry) {
    ZUDiru::Umbrella::AudioAccess* audio = ZUDiru::Umbrella::Audio();
    if (!audio) return nullptr;
    std::shared_ptr<VLAudio::AudioSoundList> list = audio->AudioSoundList();
    return list ? &((*list).*entry) : nullptr;
}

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

void BrushvaleController::OnBuildButton(bool pointerDown) {
    if (pointerDown) {
        OnPaintStarted();
    } else {
        OnPaintStopped();
    }
    m_buildButtonPressed = pointerDown;
}

void BrushvaleController::OnPaintStarted() {
    if (m_paintTaskStored || m_nonPaintingFlowActive) return;
    m_paintTaskStored = true;
    m_paintTaskRunning = true;
    if (m_remainingPaintPoints > 0) {
        if (const VLAudio::AudioClipReference* clip = Clip(&VLAudio::AudioSoundList::brushvaleFillButton)) {
            Vorlen::PlaySFX(clip, 0, false, true, nullptr, kFillChannel, 1.0f);
        }
    }
    m_taskRoom = m_visibleBrushvale;
    m_activePaintable = m_taskRoom ? m_taskRoom->GetActivePaintable() : engine::Handle<Paintable>();
    if (!m_activePaintable) {
        m_paintTaskRunning = false;
        return;
    }
    if (m_remainingPaintPoints <= 0) {
        AllPaintPointsUsed();
        return;
    }
    m_fill = m_minFillAmount;
    PaintStep();
}

void BrushvaleController::OnPaintStopped() {
    if (!m_paintTaskStored) return;
    Vorlen::StopSFX(kFillChannel);
    m_paintTaskStored = false;
    m_paintTaskRunning = false;
}

void BrushvaleController::AllPaintPointsUsed() {
    OnPaintStopped();
    BrushvaleEvents::SendBrushvaleViewState(BrushvaleState::NEXT);
    if (const VLAudio::AudioClipReference* clip = Clip(&VLAudio::AudioSoundList::brushvaleEmptyPaint)) {
        Vorlen::PlayOneShotSFX(clip, 1.0f, kEmptyChannel, 1.0f);
    }
}

void BrushvaleController::PaintStep() {
    if (!m_activePaintable) {
        m_paintTaskRunning = false;
        return;
    }
    if (m_hapticTimer > m_hapticDelay) {
        m_hapticTimer = 0.0f;
        Vorlen::TriggerHaptics(Vorlen::HapticType::MEDIUM);
    }
    Paintable& paintable = *m_activePaintable;
    const int64_t needed = std::max<int64_t>(0, int64_t{paintable.Requirement()} - paintable.Painted());
    const int64_t amount = std::min({needed, static_cast<int64_t>(m_fill), m_remainingPaintPoints});
    m_remainingPaintPoints -= amount;
    if (!paintable.IsComplete()) {
        paintable.AddPainted(static_cast<int32_t>(amount));
        for (int64_t i = 0; i < amount; ++i) m_flights.push_back({m_activePaintable, m_taskRoom, PAINT_FLIGHT_SEC});
    }
    if (m_fill < m_maxFillAmount) ++m_fill;
    if (paintable.IsComplete()) {
        m_paintTaskRunning = false;
        return;
    }
    if (m_remainingPaintPoints <= 0) {
        AllPaintPointsUsed();
        return;
    }
    m_stepWait = m_fillDelay;
}

void BrushvaleController::OnPaintObjectReached(engine::Handle<Paintable> target, engine::Handle<Brushvale> room) {
    if (!target) return;
    target->OnParticleReached();
    UpdateProgressDisplay();
    if (target != m_activePaintable || !target->IsComplete()) return;
    if (room && room->IsComplete()) {
        BrushvaleCompleteFlow();
    } else {
        PaintableCompleteFlow();
    }
}

void BrushvaleController::Then(float waitSeconds, std::function<void()> action) {
    m_flow.push_back({waitSeconds, std::move(action)});
}

void BrushvaleController::PaintableCompleteFlow() {
    m_nonPaintingFlowActive = true;
    UpdateProgressDisplay();
    OnPaintStopped();
    BrushvaleManager* manager = BrushvaleManager::Instance();
    if (manager && m_activePaintable) manager->SpawnPaintableCompleteVFX(m_activePaintable->transform()->position());
    Then(NEXT_PAINTABLE_CELEBRATION_DELAY, [this] {
        m_activePaintable = m_visibleBrushvale ? m_visibleBrushvale->GetActivePaintable() : engine::Handle<Paintable>();
        m_nonPaintingFlowActive = false;
        UpdateProgressDisplay();
    });
    Then(NEXT_PAINTABLE_PAINT_DELAY, [this] {
        if (m_buildButtonPressed) OnPaintStarted();
    });
}

void BrushvaleController::BrushvaleCompleteFlow() {
    if (m_nonPaintingFlowActive) return;
    OnPaintStopped();
    BrushvaleEvents::SendBrushvaleViewState(BrushvaleState::BLANK);
    m_nonPaintingFlowActive = true;
    BrushvaleManager* manager = BrushvaleManager::Instance();
    float wait = 0.0f;
    if (m_visibleBrushvale) {
        for (const auto& paintable : m_visibleBrushvale->OrderedPaintables()) {
            engine::Handle<Paintable> p = paintable;
            Then(wait, [manager, p] {
                if (manager && p) manager->SpawnPaintableCompleteVFX(p->transform()->position());
            });
            wait = m_nextPaintableDelay;
        }
    }
    Then(wait + m_nextBrushvaleDelay, [this] {
        engine::Handle<Brushvale> next = m_brushvaleQueue ? m_brushvaleQueue->PreviewNext() : engine::Handle<Brushvale>();
        if (next && next->BrushvaleRendererController()) next->ToggleMaterial();
        const bool nothingToPaint = !next || next->OrderedPaintables().empty() || m_remainingPaintPoints <= 0;
        BrushvaleEvents::SendBrushvaleViewState(nothingToPaint ? BrushvaleState::NEXT : BrushvaleState::BUILD);
        m_nonPaintingFlowActive = false;
        UpdateProgressDisplay();
    });
}

void BrushvaleController::Update() {
    const float dt = engine::Time::deltaTime();
    if (!m_flights.empty()) {
        std::vector<Flight> arrived;
        for (auto it = m_flights.begin(); it != m_flights.end();) {
            it->remaining -= dt;
            if (it->remaining > 0.0f) {
                ++it;
                continue;
            }
            arrived.push_back(*it);
            it = m_flights.erase(it);
        }
        for (const Flight& flight : arrived) OnPaintObjectReached(flight.target, flight.room);
    }
    if (!m_flow.empty()) {
        m_flow.front().wait -= dt;
        if (m_flow.front().wait <= 0.0f) {
            std::function<void()> action = std::move(m_flow.front().action);
            m_flow.erase(m_flow.begin());
            if (action) action();
        }
    }
    if (m_paintTaskRunning && !m_nonPaintingFlowActive) {
        m_hapticTimer += dt;
        m_stepWait -= dt;
        if (m_stepWait <= 0.0f) PaintStep();
    }
}

/*
 * Commits the player's paint points to the decoration records, then replays the painting on
 * screen. When a BUILD scene loads, the points are counted, the queue is refocused and the charge
 * and records are written at once; holding the build button afterwards works from
 * m_remainingPaintPoints and leaves the bank alone. Each paint step launches one flight per point.
 * Update lands the flights, runs the queued m_flow steps and times the next paint step, while
 * m_nonPaintingFlowActive holds painting back during celebrations.
 */
#include "meta/decoration/BrushvaleController.h"

#include <algorithm>
#include <cstdlib>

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
#include "meta/decoration/BrushvaleAnalytics.h"
#include "meta/decoration/BrushvalePopUps.h"
#include "meta/decoration/BrushvaleQueue.h"
#include "meta/decoration/PaintObjectSpawner.h"
#include "engine/scene/Templates.h"
#include "meta/decoration/BrushvaleRendererController.h"
#include "meta/decoration/BrushvaleSounds.h"
#include "meta/decoration/Paintable.h"
#include "core/debug/Debugger.h"
#include "meta/bank/BalancyInventory.h"
#include "settings/models/brushvale/BrushvaleData.h"
#include "settings/profiles/UserProfile.h"
#include "settings/profiles/records/UserBrushvaleData.h"
#include "settings/profiles/records/VLBrushvaleData.h"
#include "settings/profiles/records/BrushvaleProfileData.h"
#include "settings/profiles/records/PaintableProfileData.h"

using ZUDiru::Debugging::Debugger;

namespace {

// The bank's current balance, which drops once PopulateProfileData has charged it; callers that
// want the points brought in must read it before that.
int64_t PaintPoints() {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    return bank ? bank->FetchCurrentMoney(BrushvaleManager::BRUSHVALE_CURRENCY_ID) : 0;
}

// What an object still needs, never below 0 (a cost of 0 or less needs nothing).
int64_t StillNeeded(int32_t cost, int32_t painted) { return std::max<int64_t>(0, int64_t{cost} - painted); }

// Two separate channels, so that stopping the fill sound does not cut off the empty-paint sound
// that follows it.
constexpr int32_t kFillChannel = 8;
constexpr int32_t kEmptyChannel = 7;

using BrushvaleSounds::Clip;

}  // namespace

void BrushvaleController::Awake() {
    // Each subscription passes this as its owner. The lambdas capture this, so OnDestroy has to
    // remove them by the same owner or they would be called on a destroyed controller.
    BrushvaleEvents::OnBrushvaleSceneLoaded.Subscribe([this](BrushvaleState state) { OnSceneLoaded(state); }, this);
    BrushvaleEvents::OnBrushvaleUpdated.Subscribe([this](engine::Handle<Brushvale> room) { OnBrushvaleUpdated(room); },
                                                  this);
    BrushvaleEvents::OnBrushvaleBuild.Subscribe([this](bool pointerDown) { OnBuildButton(pointerDown); }, this);
    BrushvaleEvents::OnBrushvaleQueuePreview.Subscribe(
        [this](bool leftPreview) {
            if (!m_brushvaleQueue) return;
            if (leftPreview) m_brushvaleQueue->PreviewPrevious();
            else m_brushvaleQueue->PreviewNext();
        },
        this);
    m_paintObjectSpawner = gameObject()->GetComponent<PaintObjectSpawner>();
    m_brushvaleQueue = gameObject()->GetComponent<BrushvaleQueue>();
    if (BrushvaleManager* manager = BrushvaleManager::Instance()) {
        manager->ConfigBrushvaleController(engine::Handle<BrushvaleController>(this), m_brushvaleRenderCamera);
    }
    if (m_brushvaleQueue) m_brushvaleQueue->Config();
}

void BrushvaleController::OnDestroy() {
    BrushvaleEvents::OnBrushvaleSceneLoaded.UnsubscribeOwner(this);
    BrushvaleEvents::OnBrushvaleUpdated.UnsubscribeOwner(this);
    BrushvaleEvents::OnBrushvaleBuild.UnsubscribeOwner(this);
    BrushvaleEvents::OnBrushvaleQueuePreview.UnsubscribeOwner(this);
    // Flights still in the air hold visuals borrowed from the spawner, so these are handed back
    // before the list is dropped.
    for (Flight& flight : m_flights) {
        if (m_paintObjectSpawner && flight.visual) m_paintObjectSpawner->Return(flight.visual);
    }
    m_flights.clear();
}

void BrushvaleController::OnSceneLoaded(BrushvaleState state) {
    if (state == BrushvaleState::BUILD) {
        // Must come before PopulateProfileData, which charges the bank; read afterwards, the
        // balance would lack the very points the replay is meant to show.
        m_remainingPaintPoints = PaintPoints();
        m_brushvaleControllerState = BrushvaleState::BUILD;
        // The rooms come from the records as they were, so the replay shows what is committed now.
        if (m_brushvaleQueue) m_brushvaleQueue->RefocusBrushvales(PreSpawnNextAmount());
        PopulateProfileData();
    } else if (state == BrushvaleState::PREVIEW) {
        // The opposite order to BUILD: a preview has nothing to replay, so the records are
        // committed first and the queue is refocused on the result.
        m_brushvaleControllerState = BrushvaleState::PREVIEW;
        PopulateProfileData();
        if (m_brushvaleQueue) m_brushvaleQueue->RefocusBrushvales(0);
    }
}

// Takes over the room now in view and its first unfinished paintable. A room later in the play
// order than the active one gets no intro, and without a manager the active index is -1, so no
// room does.
void BrushvaleController::OnBrushvaleUpdated(engine::Handle<Brushvale> visible) {
    m_visibleBrushvale = visible;
    m_activePaintable = visible ? visible->GetActivePaintable() : engine::Handle<Paintable>();
    BrushvaleManager* manager = BrushvaleManager::Instance();
    const int active = manager ? manager->ActiveBrushvaleIndex() : -1;
    if (m_activePaintable && visible && active >= visible->BrushvaleIndex() && !m_nonPaintingFlowActive) {
        m_activePaintable->TryShowWithIntro();
    }
    // In the build view a room with nothing left to paint moves the view on to NEXT.
    if (m_brushvaleControllerState == BrushvaleState::BUILD && !m_activePaintable) {
        BrushvaleEvents::SendBrushvaleViewState(BrushvaleState::NEXT);
    }
    UpdateProgressDisplay();
}

// The field is cleared first, so every early return leaves nothing displayed. A paintable is shown
// only outside celebrations, in an unfinished room that the play order has already reached.
void BrushvaleController::UpdateProgressDisplay() {
    m_displayedPaintable = engine::Handle<Paintable>();
    if (m_nonPaintingFlowActive || !m_visibleBrushvale || !m_activePaintable || m_visibleBrushvale->IsComplete()) return;
    BrushvaleManager* manager = BrushvaleManager::Instance();
    if (manager && manager->ActiveBrushvaleIndex() < m_visibleBrushvale->BrushvaleIndex()) return;
    m_displayedPaintable = m_activePaintable;
}

// Walks the rooms from the active one onwards, handing points to unfinished objects in LiveOps
// order, and returns how many were taken. With apply false no amount or completion flag changes,
// though a lookup may add an empty record. A dry run and a following run with apply therefore make
// the same split, which PopulateProfileData relies on to charge exactly what it paints.
int64_t BrushvaleController::WalkRecords(int64_t points, bool apply) {
    BrushvaleManager* manager = BrushvaleManager::Instance();
    if (!manager || !manager->BrushvaleContainer() || points <= 0) return 0;
    BrushvaleContainer& container = *manager->BrushvaleContainer();
    const auto rooms = manager->GetOrderedBrushvaleSettings();
    // The last position in the count is left out of the walk, so points that outlast the rooms
    // before it are not taken.
    const int last = manager->BrushvaleCount() - 1;
    int64_t spent = 0;
    int b = manager->ActiveBrushvaleIndex();
    if (b < 0) return 0;
    while (b < last && points > 0) {
        const auto model = b < static_cast<int>(rooms.size()) ? rooms[static_cast<size_t>(b)] : nullptr;
        // A room that is missing here is stepped over rather than ending the walk, so later rooms
        // can still receive points.
        if (!model || !container.BrushvaleExistsLocally(model->BrushvaleID())) {
            ++b;
            continue;
        }
        const std::string& roomId = model->BrushvaleID();
        for (const auto& entry : model->PaintableConfiguration()) {
            if (!entry || !container.PaintableExistsLocally(entry->PaintableID(), roomId)) continue;
            auto record = BrushvaleBalancyHelper::GetPaintableDataForId(roomId, entry->PaintableID());
            if (!record || record->IsComplete()) continue;
            // With cost 40, 25 painted and 20 points, the object takes 15, is completed, and 5
            // points go on to the next. With 10 points it takes all 10, stands at 35 and stays
            // unfinished.
            const int64_t amount = std::min(points, StillNeeded(entry->PaintableCost(), record->AmountPainted()));
            if (apply) {
                record->SetAmountPainted(record->AmountPainted() + static_cast<int32_t>(amount));
                // Tested against the cost and not the amount, so a free object reached by the walk
                // is completed with 0 points.
                if (record->AmountPainted() >= entry->PaintableCost()) record->SetIsComplete(true);
            }
            points -= amount;
            spent += amount;
            if (points <= 0) break;
        }
        if (apply) {
            // The room is finished when every object it has here is.
            bool complete = true;
            // All objects are looked at again, because the loop above may have stopped early when
            // the points ran out. A missing record counts as unfinished, and a room with no
            // objects here counts as finished.
            for (const auto& entry : model->PaintableConfiguration()) {
                if (!entry || !container.PaintableExistsLocally(entry->PaintableID(), roomId)) continue;
                auto record = BrushvaleBalancyHelper::GetPaintableDataForId(roomId, entry->PaintableID());
                if (!(record && record->IsComplete())) complete = false;
            }
            if (auto roomRecord = BrushvaleBalancyHelper::GetBrushvaleDataForId(roomId)) roomRecord->SetIsComplete(complete);
        }
        ++b;
    }
    return spent;
}

namespace {

// Null while the profile root or its decoration part is absent, in which case commits cannot be
// numbered.
std::shared_ptr<Balancy::Data::VLBrushvale::UserBrushvaleData> Progress() {
    auto root = UserProfile::Get<Balancy::Data::VLBrushvaleData>();
    return root ? root->UserBrushvaleData() : nullptr;
}

// Checks that an inventory exists before asking for the instance, so callers get null to test.
BalancyInventory* Inventory() { return BalancyInventory::Exist() ? BalancyInventory::Instance() : nullptr; }

// "paint_commit_7_": the bank's side of commit 7; the amount charged follows.
std::string CommitPrefix(int32_t commit) { return "paint_commit_" + std::to_string(commit) + "_"; }

}  // namespace

// Looks for a charge numbered one above the last recorded commit. CommitCount rises only after the
// records are painted, so such a key means the bank's side was saved and the records' side was
// not. Returns true only when there was a commit to finish.
bool BrushvaleController::FinishInterruptedCommit() {
    auto progress = Progress();
    BalancyInventory* inventory = Inventory();
    if (!progress || !inventory) return false;
    const int32_t commit = progress->CommitCount() + 1;
    // The closing underscore keeps the numbers apart: the prefix for commit 1 does not match a key
    // of commit 12.
    const std::string prefix = CommitPrefix(commit);
    const std::string key = inventory->FindGrant(prefix);
    if (key.empty()) return false;
    // The points were charged but the records never reached the disk: they
    // stand as they did before the charge, so the same walk paints them now.
    const int64_t charged = std::strtoll(key.c_str() + prefix.size(), nullptr, 10);
    WalkRecords(charged, true);
    // Saved together with the painted records; once the count has moved on, this key is no longer
    // looked for and cannot be applied twice.
    progress->SetCommitCount(commit);
    BalancyInventory::SaveProfileNow();
    Debugger::Log("Decoration: finished the interrupted paint commit " + std::to_string(commit) + " of " +
                  std::to_string(charged) + " points");
    return true;
}

// Turns the bank's points into painted records. An interrupted commit is finished first, since the
// new walk and the next commit number both depend on it. The order is then dry run, charge, save
// of the grant key, painting, commit count and second save.
void BrushvaleController::PopulateProfileData() {
    BrushvaleManager* manager = BrushvaleManager::Instance();
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    if (!manager || !bank || !manager->BrushvaleContainer()) return;
    FinishInterruptedCommit();
    // The points to spend are charged in one payment, and the charge is
    // written with a grant key before the records change: a process killed
    // between the two writes finishes the commit at the next start instead
    // of painting or charging twice.
    const int64_t spend = WalkRecords(PaintPoints(), false);
    if (spend > 0) {
        auto progress = Progress();
        BalancyInventory* inventory = Inventory();
        const int32_t commit = progress ? progress->CommitCount() + 1 : 0;
        if (bank->Purchase(spend, "", BrushvaleManager::BRUSHVALE_CURRENCY_ID)) {
            if (progress && inventory) {
                // The key carries the commit number and the amount, which is all
                // FinishInterruptedCommit needs; the grant list is empty because the key is only a
                // marker.
                inventory->GrantOnce(CommitPrefix(commit) + std::to_string(spend), {});
                BalancyInventory::SaveProfileNow();
            }
            WalkRecords(spend, true);
            if (progress) progress->SetCommitCount(commit);
            BalancyInventory::SaveProfileNow();
        } else {
            Debugger::Warning("Decoration: the bank refused " + std::to_string(spend) + " paint points; nothing painted");
        }
    }
    const auto rooms = manager->GetOrderedBrushvaleSettings();
    BrushvaleContainer& container = *manager->BrushvaleContainer();
    const int last = manager->BrushvaleCount() - 1;
    // Free objects are completed even when no points were spent, since the paying walk does not
    // run then and would leave them as the active paintable.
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

// Estimates how far the current points reach, from the records before they are committed. With
// active room 2, 50 points, and needs of 30 in room 2 and 40 in room 3, the points run out in room
// 3 and the result is 4. Without points it is the active index, and if points are left over it is
// the last position.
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

// The pressed state is kept apart from the paint task, because a finished object ends the task
// while the finger may still be down; PaintableCompleteFlow reads it to resume.
void BrushvaleController::OnBuildButton(bool pointerDown) {
    if (pointerDown) {
        OnPaintStarted();
    } else {
        OnPaintStopped();
    }
    m_buildButtonPressed = pointerDown;
}

void BrushvaleController::OnPaintStarted() {
    // m_paintTaskStored stays set until OnPaintStopped, even when the task has nothing to do, so a
    // repeated press does not start a second one. m_paintTaskRunning alone decides whether Update
    // takes further steps.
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
    // Pressing with no points left ends the task again at once, moving the view to NEXT with the
    // empty sound.
    if (m_remainingPaintPoints <= 0) {
        AllPaintPointsUsed();
        return;
    }
    // Each new press starts at the smallest fill and takes its first step immediately instead of
    // waiting for Update.
    m_fill = m_minFillAmount;
    PaintStep();
}

// Does nothing without a stored task, so the completion flows and the button release can both call
// it.
void BrushvaleController::OnPaintStopped() {
    if (!m_paintTaskStored) return;
    Vorlen::StopSFX(kFillChannel);
    m_paintTaskStored = false;
    m_paintTaskRunning = false;
}

// The task is stopped before the view changes, which also silences the fill sound ahead of the
// empty one.
void BrushvaleController::AllPaintPointsUsed() {
    OnPaintStopped();
    BrushvaleEvents::SendBrushvaleViewState(BrushvaleState::NEXT);
    if (const VLAudio::AudioClipReference* clip = Clip(&VLAudio::AudioSoundList::brushvaleEmptyPaint)) {
        Vorlen::PlayOneShotSFX(clip, 1.0f, kEmptyChannel, 1.0f);
    }
}

// Moves one portion of points to the active paintable, then either ends the task or sets the wait
// for the next step. The portion grows by one each step up to m_maxFillAmount, so a long press
// paints faster.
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
    // The smallest of the three limits applies: 3 still needed, a fill of 5 and 20 points left
    // move 3, so nothing is overpaid.
    const int64_t amount = std::min({needed, static_cast<int64_t>(m_fill), m_remainingPaintPoints});
    m_remainingPaintPoints -= amount;
    if (!paintable.IsComplete()) {
        paintable.AddPainted(static_cast<int32_t>(amount));
        // One flight per point. Without a spawner the flight has no visual but still counts down,
        // so its arrival is reported all the same.
        for (int64_t i = 0; i < amount; ++i) {
            Flight flight;
            flight.target = m_activePaintable;
            flight.room = m_taskRoom;
            flight.remaining = PAINT_FLIGHT_SEC;
            if (m_paintObjectSpawner) {
                flight.visual = m_paintObjectSpawner->Spawn(paintable.DestinationPosition(), flight.path);
            }
            m_flights.push_back(std::move(flight));
        }
    }
    if (m_fill < m_maxFillAmount) ++m_fill;
    // Checked before the empty-points case: when the last point finishes the object, the
    // completion flow has to run on arrival instead of the view jumping to NEXT now.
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

// Lands one point. A flight keeps its own target and room, so late arrivals still reach the object
// they were launched for, but only the active paintable's completion starts a flow.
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

// Waits run one after another, not side by side: a step's wait starts counting only when it is at
// the front of m_flow.
void BrushvaleController::Then(float waitSeconds, std::function<void()> action) {
    m_flow.push_back({waitSeconds, std::move(action)});
}

// Celebrates a finished object, then picks the room's next one and resumes painting if the button
// is still held. Resuming is a separate step because OnPaintStarted refuses to run while
// m_nonPaintingFlowActive is set.
void BrushvaleController::PaintableCompleteFlow() {
    m_nonPaintingFlowActive = true;
    UpdateProgressDisplay();
    OnPaintStopped();
    if (m_activePaintable) m_activePaintable->PlayPaintableComplete();
    Then(NEXT_PAINTABLE_CELEBRATION_DELAY, [this] {
        m_activePaintable = m_visibleBrushvale ? m_visibleBrushvale->GetActivePaintable() : engine::Handle<Paintable>();
        if (m_activePaintable) m_activePaintable->TryShowWithIntro();
        m_nonPaintingFlowActive = false;
        UpdateProgressDisplay();
    });
    Then(NEXT_PAINTABLE_PAINT_DELAY, [this] {
        if (m_buildButtonPressed) OnPaintStarted();
    });
}

void BrushvaleController::BrushvaleCompleteFlow() {
    // A further arrival during a celebration must not report the room or queue its steps again.
    if (m_nonPaintingFlowActive) return;
    if (m_visibleBrushvale) {
        BrushvaleAnalytics::SendBrushvaleCompletedEvent(m_visibleBrushvale->BrushvaleID(), m_visibleBrushvale->BrushvaleIndex());
        BrushvaleEvents::SendBrushvaleCompletedEvent(m_visibleBrushvale->BrushvaleIndex(), m_visibleBrushvale->BrushvaleID());
    }
    OnPaintStopped();
    BrushvaleEvents::SendBrushvaleViewState(BrushvaleState::BLANK);
    m_nonPaintingFlowActive = true;
    if (engine::Templates::IsRegistered(PopUpBrushvaleComplete::PREFAB_PATH)) {
        m_completePopUp = ZUDiru::UI::PopUpBase::ShowPopup<PopUpBrushvaleComplete>(PopUpBrushvaleComplete::PREFAB_PATH);
    }
    float wait = 0.0f;
    if (m_visibleBrushvale) {
        // The first object celebrates at once and each later one m_nextPaintableDelay after the
        // one before. Three objects have waits of 0, d and d, and the closing step then waits d
        // plus m_nextBrushvaleDelay.
        for (const auto& paintable : m_visibleBrushvale->OrderedPaintables()) {
            engine::Handle<Paintable> p = paintable;
            // The step keeps its own handle and tests it when it runs, as the object may be gone
            // by then.
            Then(wait, [p] {
                if (p) p->PlayBrushvaleComplete();
            });
            wait = m_nextPaintableDelay;
        }
    }
    Then(wait + m_nextBrushvaleDelay, [this] {
        engine::Handle<Brushvale> next = m_brushvaleQueue ? m_brushvaleQueue->PreviewNext() : engine::Handle<Brushvale>();
        if (next && next->BrushvaleRendererController()) next->ToggleMaterial();
        if (PopUpBrushvaleComplete* popUp = m_completePopUp.get()) popUp->Close(true);
        m_completePopUp = engine::Handle<PopUpBrushvaleComplete>();
        // Without a next room, objects in it or points to spend, the view goes to NEXT; otherwise
        // it returns to BUILD.
        const bool nothingToPaint = !next || next->OrderedPaintables().empty() || m_remainingPaintPoints <= 0;
        BrushvaleEvents::SendBrushvaleViewState(nothingToPaint ? BrushvaleState::NEXT : BrushvaleState::BUILD);
        m_nonPaintingFlowActive = false;
        UpdateProgressDisplay();
    });
}

// Flights are handled first, then at most one flow step, then painting, so a completion landing in
// this frame already holds back the paint step below.
void BrushvaleController::Update() {
    const float dt = engine::Time::deltaTime();
    if (!m_flights.empty()) {
        std::vector<Flight> arrived;
        for (auto it = m_flights.begin(); it != m_flights.end();) {
            it->remaining -= dt;
            if (m_paintObjectSpawner && it->visual) {
                // Progress runs from 0 at launch to 1 on arrival; clamping the remaining time at 0
                // keeps a long frame from placing the visual beyond its path.
                m_paintObjectSpawner->Place(it->visual, it->path, 1.0f - std::max(0.0f, it->remaining) / PAINT_FLIGHT_SEC);
            }
            if (it->remaining > 0.0f) {
                ++it;
                continue;
            }
            if (m_paintObjectSpawner && it->visual) m_paintObjectSpawner->Return(it->visual);
            // Arrivals are collected and reported after the loop, so their handlers do not run
            // while m_flights is being iterated and erased.
            arrived.push_back(*it);
            it = m_flights.erase(it);
        }
        for (const Flight& flight : arrived) OnPaintObjectReached(flight.target, flight.room);
    }
    if (!m_flow.empty()) {
        m_flow.front().wait -= dt;
        if (m_flow.front().wait <= 0.0f) {
            // The action is moved out and its entry erased before the call, so a step that queues
            // more steps cannot invalidate the function being run.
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

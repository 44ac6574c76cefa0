#include "meta/rewards/ChestRewardVisualHandler.h"

#include <algorithm>
#include <exception>

#include "core/debug/Debugger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "meta/rewards/ChestSequenceConfig.h"
#include "meta/rewards/PopUpUnlockChest.h"
#include "meta/rewards/RewardCard.h"
#include "presentation/popups/PopUpBase.h"

using engine::Handle;
using ZUDiru::Debugging::Debugger;

ChestRewardVisualHandler::ChestRewardVisualHandler(const ChestRewardVisualHandler& other)
    : Behaviour(other),
      m_popUpTemplate(other.m_popUpTemplate),
      m_cardTemplate(other.m_cardTemplate),
      m_destroyCards(other.m_destroyCards) {}

void ChestRewardVisualHandler::OpenChest(const Entries& items, Callback onComplete) {
    if (m_showing) {
        // The chest on screen keeps its own callback; this one opens after it.
        m_waiting.emplace_back(items, std::move(onComplete));
        return;
    }
    Begin(items, std::move(onComplete));
}

void ChestRewardVisualHandler::Begin(Entries items, Callback onComplete) {
    ++m_sequence;
    m_entries = std::move(items);
    m_onComplete = std::move(onComplete);
    m_activeCards = 0;
    m_distributing = false;
    m_showing = true;
    m_popUp = ZUDiru::UI::PopUpBase::ShowPopup<PopUpUnlockChest>(m_popUpTemplate);
    if (!m_popUp) {
        Debugger::Error("The chest pop-up could not be shown; the chest completes without it");
        Finish();
        return;
    }
    Handle<ChestRewardVisualHandler> self(this);
    m_popUp->Config(static_cast<int32_t>(m_entries.size()),
                    [self] {
                        if (self) self->OnChestOpened();
                    },
                    0.0f, nullptr, false);
    m_spawnPoints = m_popUp->GetCardSpawnPoints();
}

void ChestRewardVisualHandler::OnChestOpened() {
    if (m_distributing || !m_showing) return;
    m_distributing = true;
    StartCoroutine(DistributeCards());
}

engine::Task ChestRewardVisualHandler::DistributeCards() {
    const ChestSequenceConfig& config = ChestSequenceConfig::Get();
    // A chest completed meanwhile (its pop-up went away) leaves its cards to the next one.
    const uint64_t sequence = m_sequence;
    auto current = [this, sequence] { return m_showing && m_sequence == sequence && m_popUp; };
    co_await engine::WaitForSeconds(config.cardSpawnInitialDelay);
    if (!current()) co_return;
    PopUpUnlockChest* popUp = m_popUp.get();
    const int32_t n = static_cast<int32_t>(m_entries.size());
    Handle<ChestRewardVisualHandler> self(this);
    for (int32_t i = 0; i < n; ++i) {
        Handle<engine::Transform> point =
            i < static_cast<int32_t>(m_spawnPoints.size()) ? m_spawnPoints[static_cast<size_t>(i)] : Handle<engine::Transform>();
        engine::Transform* parent = point ? point.get() : popUp->transform();
        Handle<engine::GameObject> object = engine::Object::Instantiate(m_cardTemplate, parent);
        Handle<RewardCard> card = object ? object->GetComponent<RewardCard>() : Handle<RewardCard>();
        if (!card) {
            Debugger::Error("The reward card template has no card");
            if (object) engine::Object::Destroy(object.get());
            continue;
        }
        const float delay = std::max(0.0f, config.cardMoveDelayInterval * static_cast<float>(n - 1 - i));
        card->ConfigureCard(m_entries[static_cast<size_t>(i)], delay, [self] {
            if (self) self->m_activeCards = std::max(0, self->m_activeCards - 1);
        });
        ++m_activeCards;
    }
    popUp->PlaySpawnPattern(n);
    co_await engine::WaitForSeconds(config.cardMoveInitialDelay);
    if (!current()) co_return;
    m_popUp->FadeBackground(config.backgroundFadeDuration);
    MoveCard.Invoke(m_destroyCards);
    if (m_destroyCards) {
        // A named awaiter: this compiler destroys a capturing lambda made inside a co_await twice.
        engine::WaitUntil cardsGone([self] { return !self || self->m_activeCards <= 0; });
        co_await cardsGone;
    } else {
        // Kept cards never report back: the sequence ends when the last one has had its time.
        co_await engine::WaitForSeconds(config.cardMoveDelayInterval * static_cast<float>(std::max(0, n - 1)) +
                                        config.cardMoveDuration);
    }
    if (!current()) co_return;
    m_popUp->ClosePopUp();
    Finish();
}

void ChestRewardVisualHandler::Finish() {
    if (!m_showing) return;
    m_showing = false;
    m_distributing = false;
    m_popUp = Handle<PopUpUnlockChest>();
    m_spawnPoints.clear();
    Callback done = std::move(m_onComplete);
    m_onComplete = nullptr;
    try {
        if (done) done();
    } catch (const std::exception& e) {
        Debugger::Error(std::string("A chest's completion failed: ") + e.what());
    } catch (...) {
        Debugger::Error("A chest's completion failed");
    }
    if (!m_showing && !m_waiting.empty()) {
        auto [items, callback] = std::move(m_waiting.front());
        m_waiting.pop_front();
        Begin(std::move(items), std::move(callback));
    }
}

void ChestRewardVisualHandler::Update() {
    // The pop-up went away (closed early, or destroyed with its canvas) before the sequence ended.
    if (m_showing && !m_popUp) Finish();
}

void ChestRewardVisualHandler::OnDestroy() {
    // Gone with the process: a chest not yet complete was not paid, and its
    // counter did not move, so the next start offers the same chest again.
    m_waiting.clear();
    m_onComplete = nullptr;
    m_showing = false;
    Behaviour::OnDestroy();
}

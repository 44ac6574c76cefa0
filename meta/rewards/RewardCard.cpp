/*
 * Runs a reward card's exit from the chest sequence. Configuring a card fills its cell, keeps its
 * delay and callback and subscribes it to the shared MoveCard event, whose signal starts a single
 * tween sequence. The callback runs when that tween completes or when the card is destroyed,
 * whichever comes first, and not twice.
 */
#include "meta/rewards/RewardCard.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "meta/rewards/ChestRewardVisualHandler.h"
#include "meta/rewards/ChestSequenceConfig.h"

// The copy takes only the delay: it has no callback, subscription or move under way, so destroying
// it neither reports for the source card nor drops the source's listener.
RewardCard::RewardCard(const RewardCard& other)
    : ItemWithAmountCell(other), m_moveSequenceDelay(other.m_moveSequenceDelay) {}

void RewardCard::Listen() {
    if (m_listening) return;
    engine::Handle<RewardCard> self(this);
    m_listening = ChestRewardVisualHandler::MoveCard.Subscribe([self](bool destroyInstantly) {
        if (RewardCard* card = self.get()) card->OnMoveCard(destroyInstantly);
    });
}

void RewardCard::ConfigureCard(const std::shared_ptr<const Balancy::Models::SmartObjects::ItemWithAmount>& entry,
                               float moveDelay, std::function<void()> onTweenComplete) {
    Initialise(entry);
    m_moveSequenceDelay = moveDelay;
    m_onTweenComplete = std::move(onTweenComplete);
    Listen();
}

// The moving flag is never cleared, so a card answers its first signal only.
void RewardCard::OnMoveCard(bool destroyInstantly) {
    if (m_moving) return;
    m_moving = true;
    const ChestSequenceConfig& config = ChestSequenceConfig::Get();
    engine::tween::Sequence sequence = engine::tween::DOTween::Sequence();
    engine::Handle<RewardCard> self(this);
    if (destroyInstantly) {
        sequence.Append(engine::tween::DOScale(transform(), config.cardScaleSize, config.cardMoveDuration)
                            .SetEase(config.cardScaleEase));
        sequence.OnComplete([self] {
            RewardCard* card = self.get();
            if (!card) return;
            // Taken off the card before it is called, so OnDestroy finds it empty and does not
            // report a second time.
            std::function<void()> done = std::move(card->m_onTweenComplete);
            card->m_onTweenComplete = nullptr;
            if (done) done();
            engine::Object::Destroy(card->gameObject());
        });
    }
    sequence.SetDelay(m_moveSequenceDelay);
    sequence.SetTarget(transform());
}

void RewardCard::OnDestroy() {
    ChestRewardVisualHandler::MoveCard.Unsubscribe(m_listening);
    m_listening = 0;
    // A card destroyed before its flight ended (its pop-up went early) still reports back.
    std::function<void()> done = std::move(m_onTweenComplete);
    m_onTweenComplete = nullptr;
    if (done) done();
    ItemWithAmountCell::OnDestroy();
}

#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/Event.h"
#include "meta/shop/ItemWithAmountCell.h"

// A card that flies out of an opened chest: the item with its amount. On the
// handler's move signal it waits its delay, shrinks away and reports back
// (or, told to stay, only waits).
class RewardCard : public ItemWithAmountCell {
public:
    RewardCard() = default;
    RewardCard(const RewardCard& other);

    virtual void ConfigureCard(const std::shared_ptr<const Balancy::Models::SmartObjects::ItemWithAmount>& entry,
                               float moveDelay, std::function<void()> onTweenComplete);
    virtual void OnMoveCard(bool destroyInstantly);

    float MoveDelay() const { return m_moveSequenceDelay; }

protected:
    void OnDestroy() override;

private:
    void Listen();

    float m_moveSequenceDelay = 0.0f;
    std::function<void()> m_onTweenComplete;
    engine::EventToken m_listening = 0;
    bool m_moving = false;
};

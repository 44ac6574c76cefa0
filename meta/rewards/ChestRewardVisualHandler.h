#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

namespace Balancy::Models::SmartObjects {
class ItemWithAmount;
}
namespace engine {
class Transform;
}

class PopUpUnlockChest;

// Shows a chest's opening: the chest pop-up with its model, which the player
// taps open; then the reward cards appear on the pop-up's spawn points, fly
// off (the last card first) and, once every card is gone, the pop-up closes
// and the chest's callback runs.
//
// A chest asked for while one is on screen waits for it and opens next: every
// caller hears back, once, in the order asked. A pop-up that goes away before
// its sequence ends still completes the chest; the handler going away (the
// process ending) completes nothing.
class ChestRewardVisualHandler : public engine::Behaviour {
public:
    using Entries = std::vector<std::shared_ptr<const Balancy::Models::SmartObjects::ItemWithAmount>>;
    using Callback = std::function<void()>;

    static constexpr const char* POPUP_TEMPLATE = "Prefabs/Popups/PopUp-UnlockChest";
    static constexpr const char* CARD_TEMPLATE = "Prefabs/Rewards/RewardCard";

    // Raised to every live card: fly off (and go) now, after its own delay.
    static inline engine::Event<bool> MoveCard;

    ChestRewardVisualHandler() = default;
    ChestRewardVisualHandler(const ChestRewardVisualHandler& other);

    void OpenChest(const Entries& items, Callback onComplete);

    void SetPopUpTemplate(std::string path) { m_popUpTemplate = std::move(path); }
    void SetCardTemplate(std::string path) { m_cardTemplate = std::move(path); }
    void SetDestroyCards(bool destroy) { m_destroyCards = destroy; }

    bool IsShowing() const { return m_showing; }
    size_t ChestsWaiting() const { return m_waiting.size(); }
    int32_t ActiveCards() const { return m_activeCards; }
    engine::Handle<PopUpUnlockChest> OpenPopUp() const { return m_popUp; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Begin(Entries items, Callback onComplete);
    void OnChestOpened();
    engine::Task DistributeCards();
    void Finish();

    std::string m_popUpTemplate = POPUP_TEMPLATE;
    std::string m_cardTemplate = CARD_TEMPLATE;
    Entries m_entries;
    std::vector<engine::Handle<engine::Transform>> m_spawnPoints;
    int32_t m_activeCards = 0;
    engine::Handle<PopUpUnlockChest> m_popUp;
    Callback m_onComplete;
    bool m_destroyCards = true;
    bool m_showing = false;
    bool m_distributing = false;
    // Counts the chests begun, so a card distribution knows whether its chest is still the one shown.
    uint64_t m_sequence = 0;
    std::deque<std::pair<Entries, Callback>> m_waiting;
};

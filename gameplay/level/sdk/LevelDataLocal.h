/*
 * Declares the scene component that serves level data from lists assigned to it, with one order
 * and one buffer shared by the lookups. Set-up assigns the lists and the buffer first and SetOrder
 * comes last, since that call caps the buffer against the list in use.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "gameplay/level/sdk/ILevelData.h"
#include "gameplay/level/sdk/SceneListData.h"

namespace VLGameplay {

// Level data held by the scene: a simple list (one scene a level) and a multi
// list (stages or chunks), used by the order that is set.
class LevelDataLocal : public engine::Behaviour, public ILevelData {
public:
    static constexpr const char* TypeName = "VLGameplay.LevelDataLocal";

    engine::Event<> LevelsUpdatedEvent;  // never raised

    std::vector<std::string> GetScenesInternal(int32_t level, int32_t stage) override;
    int32_t LoopedLevelBuffer() override { return m_loopedLevelBuffer; }
    int32_t GetLevelSizeInternal(int32_t level) override;
    std::optional<std::string> GetUniqueIdInternal(int32_t level, int32_t stage) override;
    void SetOrder(OrderType order) override;
    std::optional<GameRequests::Level> GetSeverLevelData(int32_t level, int32_t stage) override;
    int32_t GetLevelCount() override;
    void ApplyDataFilter(FilterByClientId filter) override;
    void ApplyStageFilter(FilterByClientId filter) override;
    // Handlers are held by the event of this component, and the token returned is valid for that
    // event alone.
    engine::EventToken AddLevelsUpdated(std::function<void()> handler) override {
        return LevelsUpdatedEvent.Subscribe(std::move(handler));
    }
    bool RemoveLevelsUpdated(engine::EventToken token) override { return LevelsUpdatedEvent.Unsubscribe(token); }
    std::shared_ptr<SerializableScriptableObject> GetLevelCustomDataAsset(int32_t level) override;

    // Scene set-up (the editor's fields).
    void SetLoopedLevelBuffer(int32_t buffer) { m_loopedLevelBuffer = buffer < 0 ? 0 : (buffer > 99999 ? 99999 : buffer); }
    // Replacing a list leaves the buffer alone; it is fitted to the new length at the next
    // SetOrder.
    void SetSimpleList(std::shared_ptr<SimpleSceneListData> list) { m_simpleList = std::move(list); }
    void SetMultiList(std::shared_ptr<MultiSceneListData> list) { m_multiList = std::move(list); }
    OrderType Order() const { return m_order; }

private:
    int32_t CountOfListInUse() const;

    // Kept within 0 to 99999 by its setter: -5 is stored as 0 and 120000 as 99999. SetOrder may
    // lower it further.
    int32_t m_loopedLevelBuffer = 0;
    // Either list may be null; the lookups test the one they need.
    std::shared_ptr<SimpleSceneListData> m_simpleList;
    std::shared_ptr<MultiSceneListData> m_multiList;
    int32_t m_randomSeedFudge = 0;  // not read
    // Until SetOrder is called the simple list is the one in use.
    OrderType m_order = OrderType::LEVELS;
};

}  // namespace VLGameplay

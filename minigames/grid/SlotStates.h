#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/statemachine/IState.h"
#include "core/statemachine/StateMachine.h"
#include "engine/math/Color.h"
#include "engine/scene/Handle.h"
#include "minigames/grid/Grid.h"

namespace engine {
class GameObject;
namespace UI {
class Image;
}
}  // namespace engine

namespace VLGrid {

using IState = ::IState;

// The core's machine over numbered states, stepped by its slot: Tick once a
// frame, FixedTick once a physics step. A state number outside the machine's
// range is refused with a warning and changes nothing.
class StateMachine : public ::StateMachine {
public:
    using ::StateMachine::StateMachine;
    void Tick() { Update(); }
    void FixedTick() { FixedUpdate(); }
};

class SlotWithStates;

// One state of a slot with states.
class SlotState : public engine::Behaviour, public IState {
public:
    void RegisterSlot(SlotWithStates* slot);

protected:
    engine::Handle<SlotWithStates> m_slot;
};

// A slot whose look and content follow a state machine built from its state components.
class SlotWithStates : public Slot {
public:
    void SetStates(std::vector<engine::Handle<SlotState>> states) { m_states = std::move(states); }
    void Configure(engine::Vector2Int coords) override;
    StateMachine* Machine() const { return m_stateMachine.get(); }

protected:
    void Update() override;
    void FixedUpdate() override;

    std::vector<engine::Handle<SlotState>> m_states;
    std::unique_ptr<StateMachine> m_stateMachine;
};

}  // namespace VLGrid

namespace VLGridSystem::Merge {

// Data of the state-slot merge grid: a merge level and its colour.
class SlotWithStatesElementData : public VLGrid::SlotElementData {
public:
    int32_t level = 0;
    engine::Color color = engine::Color::white();
};

// The slot of the state-slot merge grid: empty (state 0) or occupied (state 1).
class MergeSlotWithStates : public VLGrid::SlotWithStates {
public:
    static constexpr int32_t EMPTY_STATE = 0;
    static constexpr int32_t OCCUPIED_STATE = 1;

    void SetParts(engine::Handle<engine::GameObject> defaultObj, engine::Handle<engine::GameObject> highlightObj,
                  engine::Handle<engine::UI::Image> image);
    void OccupySlot(VLGrid::DataPtr data) override;
    void EmptySlot() override;
    bool IsEmpty() const override { return !m_data; }
    void UpdateHighlightState(bool canHighlight);
    bool IsHighlighted() const { return m_highlighted; }
    void OnEmptySlot();
    void OnOccupySlot();
    const std::shared_ptr<const SlotWithStatesElementData>& StateData() const { return m_data; }

private:
    engine::Handle<engine::GameObject> m_defaultObj;
    engine::Handle<engine::GameObject> m_highlightObj;
    engine::Handle<engine::UI::Image> m_image;
    std::shared_ptr<const SlotWithStatesElementData> m_data;
    bool m_highlighted = false;
};

class EmptyState : public VLGrid::SlotState {
public:
    void OnEnter() override;
    void OnUpdate() override {}
    void OnFixedUpdate() override {}
    void OnExit() override {}
};

class OccupiedState : public VLGrid::SlotState {
public:
    void OnEnter() override;
    void OnUpdate() override;
    void OnFixedUpdate() override {}
    void OnExit() override {}
};

}  // namespace VLGridSystem::Merge

// A state component prepared for elements; nothing creates it yet.
class IdleState : public VLGrid::SlotState {
public:
    void OnEnter() override {}
    void OnUpdate() override {}
    void OnFixedUpdate() override {}
    void OnExit() override {}

private:
    engine::Handle<VLGrid::SlotElement> m_element;
};

// States prepared for elements (each holds its element); nothing creates them yet.
template <int Tag>
class ElementState : public IState {
public:
    explicit ElementState(VLGrid::SlotElement* element) : m_element(element) {}
    void OnEnter() override {}
    void OnUpdate() override {}
    void OnFixedUpdate() override {}
    void OnExit() override {}

private:
    engine::Handle<VLGrid::SlotElement> m_element;
};
using DraggedState = ElementState<0>;
using MergeState = ElementState<1>;
namespace VLGridSystem::Merge {
using HiddenState = ElementState<2>;
}

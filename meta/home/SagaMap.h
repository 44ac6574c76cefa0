#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}
namespace engine::UI {
class Text;
}

// One stop of the level map: one child object per state, only the one of
// its state switched on, showing the level's number.
class SagaMapNode : public engine::Behaviour {
public:
    enum class NodeState {
        Active = 0,
        Disabled = 1,
        ActiveExtraHard = 2,
        DisabledExtraHard = 3,
        ActiveHard = 4,
        DisableHard = 5,
        Passed = 6,
    };
    static constexpr int kStateCount = 7;

    SagaMapNode() = default;
    SagaMapNode(const SagaMapNode&) = default;

    void SetStates(std::vector<engine::Handle<engine::GameObject>> states) { m_nodeStates = std::move(states); }
    void Setup(NodeState state, int32_t level);
    NodeState State() const { return m_state; }
    int32_t Level() const { return m_level; }

    // The state of the node for `level` with the player at `current`; hard
    // wins over extra hard.
    static NodeState StateFor(int32_t level, int32_t current, bool hard, bool extraHard);

private:
    std::vector<engine::Handle<engine::GameObject>> m_nodeStates;
    NodeState m_state = NodeState::Disabled;
    int32_t m_level = -1;
};

// The map of the coming levels: with n nodes, the first shows the furthest
// level (current + n - 1) and the last the current one.
class SagaMapWidget : public engine::Behaviour {
public:
    SagaMapWidget() = default;
    SagaMapWidget(const SagaMapWidget&) = default;

    void SetPipsParent(engine::Handle<engine::GameObject> parent) { m_pipsParent = parent; }
    // Shows the levels from the player's current level on.
    void Refresh();
    void ShowFrom(int32_t currentLevel);

protected:
    void Start() override { Refresh(); }

private:
    engine::Handle<engine::GameObject> m_pipsParent;
};

// Where a scroll view of the pip map comes to rest to bring the pip at
// sibling `sibling` into view: n pips, focus offset o (the map looks a few
// pips ahead). Returns the vertical normalised position (1 the top). A map
// too short to scroll stays at the top.
float SagaMapFocusPosition(int32_t pipCount, int32_t focusOffset, int32_t sibling);

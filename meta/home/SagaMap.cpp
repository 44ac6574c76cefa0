/*
 * Fills a row of level nodes so that the player's current level comes last and the levels ahead
 * stand before it. Refresh takes the current level from Vorlen and hands it to ShowFrom, which
 * gathers the nodes, asks LevelFacts how hard each level is and lets StateFor turn that into a
 * state. Setup then switches the node's state objects. A separate function works out the scroll
 * position for a pip.
 */
#include "meta/home/SagaMap.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIText.h"
#include "gameplay/hud/LevelFacts.h"
#include "presentation/vorlen/Vorlen.h"

SagaMapNode::NodeState SagaMapNode::StateFor(int32_t level, int32_t current, bool hard, bool extraHard) {
    // Hard is tested first, so a level flagged both ways gets the hard state.
    if (level == current) return hard ? NodeState::ActiveHard : extraHard ? NodeState::ActiveExtraHard : NodeState::Active;
    if (level < current) return NodeState::Passed;
    return hard ? NodeState::DisableHard : extraHard ? NodeState::DisabledExtraHard : NodeState::Disabled;
}

void SagaMapNode::Setup(NodeState state, int32_t level) {
    m_state = state;
    m_level = level;
    for (size_t i = 0; i < m_nodeStates.size(); ++i) {
        engine::GameObject* object = m_nodeStates[i].get();
        if (!object) continue;
        // The list index is matched against the enum value, so the state objects must be given in
        // NodeState order.
        const bool on = static_cast<int>(i) == static_cast<int>(state);
        object->SetActive(on);
        if (!on) continue;
        // Levels count from zero, so level 0 reads "1".
        if (engine::UI::Text* text = object->GetComponentInChildren<engine::UI::Text>(true).get())
            text->SetText(std::to_string(level + 1));
    }
}

void SagaMapWidget::Refresh() { ShowFrom(Vorlen::CurrentLevel()); }

void SagaMapWidget::ShowFrom(int32_t current) {
    engine::GameObject* parent = m_pipsParent ? m_pipsParent.get() : gameObject();
    if (!parent) return;
    std::vector<SagaMapNode*> nodes;
    engine::Transform* row = parent->transform();
    for (int32_t i = 0; i < row->childCount(); ++i)
        if (SagaMapNode* node = row->GetChild(i)->gameObject()->GetComponent<SagaMapNode>().get()) nodes.push_back(node);
    const int32_t n = static_cast<int32_t>(nodes.size());
    for (int32_t i = 0; i < n; ++i) {
        // With 5 nodes and current level 10, node 0 gets level 14 and node 4 gets level 10.
        const int32_t level = current + n - 1 - i;
        const LevelFacts::Difficulty difficulty = LevelFacts::DifficultyOf(level);
        nodes[static_cast<size_t>(i)]->Setup(
            SagaMapNode::StateFor(level, current, difficulty == LevelFacts::Difficulty::Hard,
                                  difficulty == LevelFacts::Difficulty::ExtraHard),
            level);
    }
}

float SagaMapFocusPosition(int32_t pipCount, int32_t focusOffset, int32_t sibling) {
    const int32_t span = pipCount + focusOffset - 1;
    // One pip (or an offset that eats the map) leaves nothing to scroll.
    if (span <= 0) return 1.0f;
    // With 10 pips, offset 2 and sibling 5, this is 7 / 11, and the result is about 0.36.
    const float a = static_cast<float>(pipCount + focusOffset - sibling) / static_cast<float>(span);
    return 1.0f - std::clamp(a, 0.0f, 1.0f);
}

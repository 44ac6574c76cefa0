/*
 * Drives a slot's look and content through a small state machine. A merge slot stores its data and
 * switches state; the entered state then calls back into the slot, which paints its image or
 * clears its data. Configure has to run before a slot is filled or emptied, because it builds the
 * machine those calls go through.
 */
#include "minigames/grid/SlotStates.h"

#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace VLGrid {

void SlotState::RegisterSlot(SlotWithStates* slot) { m_slot = slot; }

void SlotWithStates::Configure(engine::Vector2Int coords) {
    Slot::Configure(coords);
    m_stateMachine.reset();
    if (m_states.empty()) return;
    m_stateMachine = std::make_unique<StateMachine>(static_cast<int32_t>(m_states.size()));
    // The index in m_states is the state number, so a merge slot's list needs its empty state at 0
    // and its occupied state at 1. A null entry is skipped without shifting the numbers after it.
    for (size_t i = 0; i < m_states.size(); ++i) {
        if (!m_states[i]) continue;
        m_stateMachine->RegisterState(static_cast<int32_t>(i), static_cast<IState*>(m_states[i].get()));
        m_states[i]->RegisterSlot(this);
    }
    // Comes after the loop, so the first state already knows its slot when its code runs.
    m_stateMachine->SetState(0);
}

void SlotWithStates::Update() {
    if (!m_states.empty() && m_stateMachine) m_stateMachine->Tick();
}

void SlotWithStates::FixedUpdate() {
    if (!m_states.empty() && m_stateMachine) m_stateMachine->FixedTick();
}

}  // namespace VLGrid

namespace VLGridSystem::Merge {

void MergeSlotWithStates::SetParts(engine::Handle<engine::GameObject> defaultObj,
                                   engine::Handle<engine::GameObject> highlightObj,
                                   engine::Handle<engine::UI::Image> image) {
    m_defaultObj = defaultObj;
    m_highlightObj = highlightObj;
    m_image = image;
    UpdateHighlightState(false);
}

void MergeSlotWithStates::OccupySlot(VLGrid::DataPtr data) {
    auto typed = std::dynamic_pointer_cast<const SlotWithStatesElementData>(data);
    // Data of another kind is refused before anything changes; the slot keeps its content and
    // state.
    if (data && !typed) {
        engine::Log::Error("MergeSlotWithStates: the data is no state-slot element data");
        return;
    }
    // Stored before the state changes, because the occupied state reads the colour from m_data.
    m_data = typed;
    m_slotElementData = typed;
    if (m_stateMachine) m_stateMachine->SetState(OCCUPIED_STATE);
}

void MergeSlotWithStates::EmptySlot() {
    // The data is cleared by EmptyState::OnEnter through OnEmptySlot, not here.
    if (m_stateMachine) m_stateMachine->SetState(EMPTY_STATE);
}

void MergeSlotWithStates::UpdateHighlightState(bool canHighlight) {
    m_highlighted = canHighlight;
    if (m_highlightObj) m_highlightObj->SetActive(canHighlight);
    if (m_defaultObj) m_defaultObj->SetActive(!canHighlight);
}

void MergeSlotWithStates::OnEmptySlot() {
    if (m_image) m_image->SetColor(engine::Color::white());
    m_data = nullptr;
    m_slotElementData = nullptr;
}

void MergeSlotWithStates::OnOccupySlot() {
    if (m_image && m_data) m_image->SetColor(m_data->color);
}

namespace {
MergeSlotWithStates* MergeSlotOf(const engine::Handle<VLGrid::SlotWithStates>& slot) {
    auto* merge = dynamic_cast<MergeSlotWithStates*>(slot.get());
    if (!merge && slot) engine::Log::Error("Merge slot state: the slot is no merge slot with states");
    return merge;
}
}  // namespace

void EmptyState::OnEnter() {
    if (MergeSlotWithStates* slot = MergeSlotOf(m_slot)) slot->OnEmptySlot();
}

void OccupiedState::OnEnter() {
    if (MergeSlotWithStates* slot = MergeSlotOf(m_slot)) slot->OnOccupySlot();
}

void OccupiedState::OnUpdate() {
    // Repainting on each tick shows new data put into a slot that was already occupied, even if
    // its state is not entered again.
    if (MergeSlotWithStates* slot = MergeSlotOf(m_slot)) slot->OnOccupySlot();
}

}  // namespace VLGridSystem::Merge

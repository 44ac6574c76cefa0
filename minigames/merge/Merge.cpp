/*
 * Runs drag-and-merge play in two variants: one moves real elements between slots, the other moves
 * only data and shows a reusable fake element under the pointer. In both, a press takes the piece
 * out of its slot, drags move it smoothly and highlight slots, and a release places it, merges it
 * or cancels. A set m_draggedElement marks a piece in hand, so every way out of a gesture has to
 * clear it. The level factories supply the data a merge produces, and SetUp must first cast the
 * shared factory to the variant's own kind.
 */
#include "minigames/merge/Merge.h"

#include <cmath>

#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Graphic.h"

using engine::Handle;
using engine::Vector3;
using VLGridSystem::Merge::MergeSlotWithStates;
using VLGridSystem::Merge::SlotWithStatesElementData;

// Moves current towards target like a critically damped spring. The caller keeps velocity between
// calls, as each step starts from the speed the last one left.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the division below from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e to the power of -x. With smoothTime 0.02 and deltaTime 0.01, omega is 100, x
    // is 1 and exp is 1 / 2.715, about 0.368; going from 0 to 1 at rest, the step then ends at 1 -
    // 2 * 0.368, about 0.26.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;
    // No overshoot past the target.
    const Vector3 toTarget = target - current, toOutput = output - target;
    // A positive dot product means the output lies beyond the target as seen from the start.
    if (toTarget.x * toOutput.x + toTarget.y * toOutput.y + toTarget.z * toOutput.z > 0.0f) {
        output = target;
        // The output equals the target by now, so the velocity becomes zero either way; the test
        // only avoids dividing by a zero deltaTime.
        velocity = deltaTime > 0.0f ? (output - target) * (1.0f / deltaTime) : Vector3::zero();
    }
    return output;
}

namespace {
std::optional<MergeRules::Piece> PieceOf(const VLGrid::DataPtr& data) {
    // No piece stands for an empty slot in the rules.
    if (!data) return std::nullopt;
    if (auto merge = std::dynamic_pointer_cast<const MergeElementData>(data)) return MergeRules::Piece{merge->clientId, merge->level};
    if (auto state = std::dynamic_pointer_cast<const SlotWithStatesElementData>(data))
        return MergeRules::Piece{state->clientId, state->level};
    // Data that carries no level of its own counts as level 0.
    return MergeRules::Piece{data->clientId, 0};
}

// The slot under the piece in hand becomes the selected one; it lights up when the piece may go there.
template <class SlotT>
void Highlight(Handle<SlotT>& previous, Handle<SlotT>& selected, SlotT* slot, const VLGrid::DataPtr& inHand) {
    // Off the grid the last slot stays selected and keeps its highlight until another slot is
    // reached or CancelInput clears it.
    if (!slot) return;
    previous = selected;
    selected = slot;
    // The old slot goes dark before the new one is lit, because both are the same slot while the
    // pointer rests; the other order would switch off the light just set.
    if (previous) previous->UpdateHighlightState(false);
    const std::optional<MergeRules::Piece> piece = PieceOf(inHand);
    slot->UpdateHighlightState(piece && MergeRules::Highlights(PieceOf(slot->Data()), *piece));
}

bool Merges(VLGrid::Slot* slot, const VLGrid::DataPtr& inHand, bool sameKind) {
    const std::optional<MergeRules::Piece> piece = PieceOf(inHand);
    // The item controller passes true for sameKind and the state-slot controller false, so the two
    // variants apply different merge rules.
    return slot && piece && MergeRules::DropOnto(PieceOf(slot->Data()), *piece, sameKind) == MergeRules::Drop::Merge;
}
}  // namespace

// --- Factories ---------------------------------------------------------------------------

template <class Data>
void LevelFactory<Data>::SetData(int32_t index) {
    VLGrid::ElementFactory::SetData(index);
    m_mergeElementDatas.clear();
    if (!m_selectedData) return;
    for (const VLGrid::DataPtr& data : m_selectedData->dataList) {
        auto typed = std::dynamic_pointer_cast<const Data>(data);
        if (data && !typed) engine::Log::Error("Merge factory: an entry of another kind is left out");
        // A null is stored for a missing or foreign entry, which keeps the positions equal to
        // those in dataList; the lookups skip such nulls.
        m_mergeElementDatas.push_back(typed);
    }
}

template <class Data>
std::shared_ptr<const Data> LevelFactory<Data>::GetSlotElementData(int32_t level) const {
    // The first entry with this level wins, whatever its clientId; use the overload below when the
    // kind matters.
    for (const auto& data : m_mergeElementDatas)
        if (data && data->level == level) return data;
    return nullptr;
}

template <class Data>
std::shared_ptr<const Data> LevelFactory<Data>::GetSlotElementData(const std::string& clientId, int32_t level) const {
    for (const auto& data : m_mergeElementDatas)
        if (data && data->level == level && data->clientId == clientId) return data;
    return nullptr;
}

template <class Data>
std::shared_ptr<const Data> LevelFactory<Data>::GetNextElementData(const std::shared_ptr<const Data>& data) const {
    if (!data) return nullptr;
    // Both lists skip null entries together, so an index into levels fits entries too. If entry 1
    // of three is null, entry 2 sits at index 1 in both.
    std::vector<int32_t> levels;
    std::vector<std::shared_ptr<const Data>> entries;
    for (const auto& entry : m_mergeElementDatas) {
        if (!entry) continue;
        levels.push_back(entry->level);
        entries.push_back(entry);
    }
    std::optional<size_t> next = MergeRules::NextIndex(levels, data->level);
    // With no next level the same data comes back, so a merge at the top gives a piece of the same
    // level.
    return next ? entries[*next] : data;
}

// The template bodies live in this source file, so other sources can link only against the kinds
// instantiated here; a new data kind needs its own line.
template class LevelFactory<MergeElementData>;
template class LevelFactory<SlotWithStatesElementData>;

// --- Item variant ------------------------------------------------------------------------

void MergeElement::Configure(VLGrid::SlotWithItem* slot, VLGrid::DataPtr data, VLGrid::Grid* grid) {
    VLGrid::SlotElement::Configure(slot, std::move(data), grid);
    m_collider = GetComponent<engine::Collider>();
}

void MergeElement::OnPressed() {
    VLGrid::SlotElement::OnPressed();
    // With its collider off, the piece in hand cannot catch the ray meant for the grid beneath it.
    // Both ways of letting go switch it on again.
    if (m_collider) m_collider->SetEnabled(false);
}

void MergeElement::OnReleased(VLGrid::SlotWithItem* slot) {
    VLGrid::SlotElement::OnReleased(slot);
    if (m_collider) m_collider->SetEnabled(true);
}

void MergeElement::ReturnBackToPreviousSlot() {
    VLGrid::SlotElement::ReturnBackToPreviousSlot();
    if (m_collider) m_collider->SetEnabled(true);
    if (!m_baseSlot) return;
    // The parent is set before the tween starts, because the tween's goal is a position local to
    // the slot.
    transform()->SetParent(m_baseSlot->transform(), true);
    engine::tween::DOLocalMove(transform(), m_slotElementData ? m_slotElementData->m_positionOnSlot : Vector3::zero(), 1.0f);
}

void MergeElement::OnSpawnedAfterMerge() {
    // A merged piece appears at its resting place at once, while a returning one glides there over
    // a second.
    transform()->SetLocalPosition(m_slotElementData ? m_slotElementData->m_positionOnSlot : Vector3::zero());
}

void MergeSlot::SetParts(Handle<engine::GameObject> defaultObj, Handle<engine::GameObject> highlightObj) {
    m_defaultObj = defaultObj;
    m_highlightObj = highlightObj;
    UpdateHighlightState(false);
}

void MergeSlot::Configure(engine::Vector2Int coords) {
    VLGrid::SlotWithItem::Configure(coords);
    UpdateHighlightState(false);
}

void MergeSlot::OccupySlot(VLGrid::DataPtr data, Handle<VLGrid::SlotElement> element) {
    VLGrid::SlotWithItem::OccupySlot(std::move(data), element);
    UpdateHighlightState(false);
}

// Shows one of the two looks and hides the other, so they are not visible together.
void MergeSlot::UpdateHighlightState(bool canHighlight) {
    m_highlighted = canHighlight;
    if (m_highlightObj) m_highlightObj->SetActive(canHighlight);
    if (m_defaultObj) m_defaultObj->SetActive(!canHighlight);
}

void MergeController::SetUp() {
    if (m_setUp) return;
    // Set before the work, so a second call does not initialize the grid again, even if the
    // factory cast failed.
    m_setUp = true;
    m_mergeElementSpawner = Handle<MergeElementSpawner>(dynamic_cast<MergeElementSpawner*>(m_elementFactory.get()));
    if (!m_mergeElementSpawner) engine::Log::Error("MergeController: the factory is no merge element spawner");
    if (m_grid) m_grid->Initialize();
}

void MergeController::OnPressed(VLGrid::Slot* slot, Vector3) {
    if (!slot) return;
    engine::Log::Message("slot " + slot->gameObject()->name() + " is pressed");
    auto* merge = dynamic_cast<MergeSlot*>(slot);
    // A piece already in hand blocks a second pickup, which would otherwise overwrite the handle
    // and lose the first piece.
    if (!merge || merge->IsEmpty() || m_draggedElement) return;
    merge->UpdateHighlightState(false);
    m_selectedSlot = merge;
    m_draggedElement = Handle<MergeElement>(dynamic_cast<MergeElement*>(merge->GetSlotElement().get()));
    // An element of another kind cannot be dragged; it leaves here before its slot is emptied.
    if (!m_draggedElement) return;
    // The piece moves under the controller and is held by m_draggedElement before its slot is
    // emptied, so it no longer depends on the slot.
    m_draggedElement->transform()->SetParent(transform(), true);
    if (m_grid) m_grid->EmptySlot(merge->Coords());
    m_draggedElement->OnPressed();
}

void MergeController::OnDragged(VLGrid::Slot* slot, Vector3 position) {
    if (m_draggedElement) {
        const Vector3 current = m_draggedElement->transform()->position();
        // The piece moves in the x-z plane and keeps its height, held 0.5 ahead of the pointer in
        // z: a pointer at x 2, z 3 gives the target x 2, z 3.5.
        const Vector3 target{position.x, current.y, position.z + 0.5f};
        m_draggedElement->transform()->SetPosition(
            SmoothDamp(current, target, m_currentVelocity, 0.02f, engine::Time::deltaTime()));
        m_draggedElement->OnDragged();
    }
    HighlightSlot(slot);
}

void MergeController::HighlightSlot(VLGrid::Slot* slot) {
    // A slot of another kind casts to null, which Highlight ignores.
    if (m_draggedElement) Highlight(m_previousSlot, m_selectedSlot, dynamic_cast<MergeSlot*>(slot), m_draggedElement->Data());
}

bool MergeController::CanMerge(VLGrid::Slot* slot) const {
    return m_draggedElement && Merges(slot, m_draggedElement->Data(), true);
}

void MergeController::OnReleased(VLGrid::Slot* slot, Vector3) {
    auto* merge = dynamic_cast<MergeSlot*>(slot);
    if (merge) merge->UpdateHighlightState(false);
    if (!m_draggedElement || !merge) {
        // Also reached with nothing in hand, where it just clears a highlight.
        CancelInput();
        return;
    }
    m_selectedSlot = merge;
    if (merge->IsEmpty()) {
        merge->OccupySlot(m_draggedElement->Data(), Handle<VLGrid::SlotElement>(m_draggedElement.get()));
        m_draggedElement->transform()->SetParent(merge->transform(), false);
        m_draggedElement->OnReleased(merge);
        // Cleared once the slot holds the piece, so a later CancelInput cannot pull it back.
        m_draggedElement = nullptr;
    } else if (CanMerge(merge)) {
        Merge(merge);
    } else {
        CancelInput();
    }
}

// Replaces the slot's piece and the piece in hand with one of the next level. It needs both to
// exist, which OnReleased checks through CanMerge, and reads the data in hand before destroying
// the element that carries it.
void MergeController::Merge(MergeSlot* slot) {
    MergeEvents::SendMergeStart();
    auto inHand = std::dynamic_pointer_cast<const MergeElementData>(m_draggedElement->Data());
    std::shared_ptr<const MergeElementData> next =
        m_mergeElementSpawner ? m_mergeElementSpawner->GetNextElementData(inHand) : inHand;
    if (m_mergeVfx && slot->GetSlotElement()) {
        // The effect is parented to the old element just to take its place, then detached before
        // that element is destroyed; left attached, it would be destroyed with it.
        m_mergeVfx->transform()->SetParent(slot->GetSlotElement()->transform(), false);
        m_mergeVfx->transform()->SetLocalPosition(Vector3::zero());
        m_mergeVfx->SetActive(true);
        if (Handle<engine::ParticleSystem> particles = m_mergeVfx->GetComponent<engine::ParticleSystem>()) particles->Play();
        m_mergeVfx->transform()->SetParent(nullptr, true);
    }
    if (Handle<VLGrid::SlotElement> old = slot->GetSlotElement()) engine::Object::Destroy(old->gameObject());
    // The slot is emptied before the new piece moves in, so it does not keep a handle to the
    // destroyed element.
    if (m_grid) m_grid->EmptySlot(slot->Coords());
    engine::Object::Destroy(m_draggedElement->gameObject());
    m_draggedElement = nullptr;
    // Without next data or a template the slot stays empty, yet the completed event is still sent,
    // so listeners see a matching end for each start.
    if (next && !next->elementTemplate.empty()) {
        Handle<engine::GameObject> copy = engine::Object::Instantiate(next->elementTemplate, transform());
        Handle<MergeElement> element = copy ? copy->GetComponent<MergeElement>() : nullptr;
        if (element && m_grid) {
            element->Configure(slot, next, m_grid.get());
            m_grid->OccupySlot(slot->Coords(), Handle<VLGrid::SlotElement>(element.get()), next);
            // Comes after Configure, since the resting place is read from the element's data.
            element->OnSpawnedAfterMerge();
        }
    }
    MergeEvents::SendMergeCompleted();
}

void MergeController::CancelInput() {
    if (m_selectedSlot) m_selectedSlot->UpdateHighlightState(false);
    // The element finds its own way back through its base slot, so the controller need not
    // remember where it was picked up.
    if (m_draggedElement) m_draggedElement->ReturnBackToPreviousSlot();
    m_draggedElement = nullptr;
}

// --- State-slot variant ------------------------------------------------------------------

namespace VLGridSystem::Merge {
void FakeMergeElement::Configure(VLGrid::DataPtr data, VLGrid::Grid* grid) {
    auto typed = std::dynamic_pointer_cast<const SlotWithStatesElementData>(data);
    VLGrid::SlotElement::Configure(data, grid);
    // The base class takes data of any kind; only data with a colour repaints the image, otherwise
    // the last colour stays.
    if (typed && m_image) m_image->SetColor(typed->color);
}
}  // namespace VLGridSystem::Merge

void SlotWithStatesGridController::SetUp() {
    if (m_setUp) return;
    m_setUp = true;
    m_mergeElementSpawner =
        Handle<SlotWithStatesElementFactory>(dynamic_cast<SlotWithStatesElementFactory*>(m_elementFactory.get()));
    if (!m_mergeElementSpawner) engine::Log::Error("SlotWithStatesGridController: the factory is of another kind");
    if (m_grid) m_grid->Initialize();
    // The fake element stays hidden until a pickup shows it.
    if (m_fakeMergeElement) m_fakeMergeElement->gameObject()->SetActive(false);
}

void SlotWithStatesGridController::OnPressed(VLGrid::Slot* slot, Vector3) {
    if (!slot) return;
    engine::Log::Message("slot " + slot->gameObject()->name() + " is pressed");
    auto* merge = dynamic_cast<MergeSlotWithStates*>(slot);
    if (!merge || merge->IsEmpty() || !m_fakeMergeElement || m_draggedElement) return;
    merge->UpdateHighlightState(false);
    m_selectedSlot = merge;
    // Kept apart from m_selectedSlot, which follows the highlight during the drag; CancelInput
    // needs the slot of origin.
    m_pickedSlot = merge;
    // The fake element takes over the data before the slot is emptied below, because emptying
    // clears the slot's own pointer to it.
    m_fakeMergeElement->Configure(merge->Data(), m_grid.get());
    m_draggedElement = Handle<VLGrid::SlotElement>(m_fakeMergeElement.get());
    m_fakeMergeElement->gameObject()->SetActive(true);
    m_fakeMergeElement->transform()->SetPosition(merge->transform()->position());
    // The fake element is reused, so speed left from the last drag must not carry into this one.
    m_currentVelocity = Vector3::zero();
    if (m_grid) m_grid->EmptySlot(merge->Coords());
    m_fakeMergeElement->OnPressed();
}

void SlotWithStatesGridController::OnDragged(VLGrid::Slot* slot, Vector3 position) {
    if (m_draggedElement && m_fakeMergeElement) {
        engine::Transform* t = m_fakeMergeElement->transform();
        // The fake element moves on its own rectangle, which shares the grid's frame.
        const Vector3 current = t->localPosition();
        const Vector3 offset = m_grid ? m_grid->transform()->localPosition() : Vector3::zero();
        // The pointer position is relative to the grid, so the grid's offset is added back: (10,
        // 20) with the grid at (100, -50) gives (110, -30).
        const Vector3 target{position.x + offset.x, position.y + offset.y, current.z};
        t->SetLocalPosition(SmoothDamp(current, target, m_currentVelocity, 0.02f, engine::Time::deltaTime()));
        m_fakeMergeElement->OnDragged();
    }
    HighlightSlot(slot);
}

void SlotWithStatesGridController::HighlightSlot(VLGrid::Slot* slot) {
    if (m_draggedElement)
        Highlight(m_previousSlot, m_selectedSlot, dynamic_cast<MergeSlotWithStates*>(slot), m_draggedElement->Data());
}

bool SlotWithStatesGridController::CanMerge(VLGrid::Slot* slot) const {
    return m_draggedElement && Merges(slot, m_draggedElement->Data(), false);
}

void SlotWithStatesGridController::OnReleased(VLGrid::Slot* slot, Vector3) {
    auto* merge = dynamic_cast<MergeSlotWithStates*>(slot);
    if (merge) merge->UpdateHighlightState(false);
    if (!m_draggedElement || !merge) {
        CancelInput();
        return;
    }
    // Held in a local pointer, because m_draggedElement is cleared on some paths below.
    VLGrid::DataPtr data = m_draggedElement->Data();
    if (m_fakeMergeElement) m_fakeMergeElement->gameObject()->SetActive(false);
    m_selectedSlot = merge;
    if (merge->IsEmpty()) {
        merge->OccupySlot(data);
        m_draggedElement = nullptr;
        // Forgetting the origin completes the move; otherwise a later cancel could put the piece
        // there again.
        m_pickedSlot = nullptr;
    } else if (CanMerge(merge)) {
        MergeEvents::SendMergeStart();
        auto inHand = std::dynamic_pointer_cast<const SlotWithStatesElementData>(data);
        std::shared_ptr<const SlotWithStatesElementData> next =
            m_mergeElementSpawner ? m_mergeElementSpawner->GetNextElementData(inHand) : inHand;
        engine::Log::Message("dragged element data level = " + std::to_string(inHand ? inHand->level : 0) +
                             " | next data = " + std::to_string(next ? next->level : 0));
        // The new data replaces the old in place, so the slot is not emptied first; the origin was
        // already emptied at pickup.
        merge->OccupySlot(next);
        m_draggedElement = nullptr;
        m_pickedSlot = nullptr;
        MergeEvents::SendMergeCompleted();
    } else {
        CancelInput();
    }
}

void SlotWithStatesGridController::CancelInput() {
    if (m_selectedSlot) m_selectedSlot->UpdateHighlightState(false);
    // The data in hand goes back where it was picked up.
    if (m_draggedElement && m_pickedSlot) m_pickedSlot->OccupySlot(m_draggedElement->Data());
    // Hidden here as well, since a release off the grid comes straight to CancelInput without
    // passing OnReleased.
    if (m_fakeMergeElement) m_fakeMergeElement->gameObject()->SetActive(false);
    m_draggedElement = nullptr;
    m_pickedSlot = nullptr;
}

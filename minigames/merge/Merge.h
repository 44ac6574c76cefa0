/*
 * Declares two merge boards built on VLGrid: one moves MergeElement objects between MergeSlots,
 * the other works on slots that carry states and is given a FakeMergeElement. Each has a
 * controller that receives press, drag and release calls for a slot and a position. Between those
 * calls the controller keeps the piece in hand, the slots involved and a smoothing velocity, so
 * one gesture is spread over several calls that share these fields. Both variants find their
 * pieces by level through the same LevelFactory template.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Event.h"
#include "minigames/grid/Grid.h"
#include "minigames/grid/GridInput.h"
#include "minigames/grid/SlotStates.h"
#include "minigames/merge/MergeRules.h"

namespace engine {
class GameObject;
class Collider;
class ParticleSystem;
namespace UI {
class Graphic;
}
}  // namespace engine

// Both events are inline statics, one instance for the whole program, so subscriptions are shared
// by all boards and outlast any one controller. ResetForTests clears them so that one test's
// subscribers do not hear the next test's merges.
struct MergeEvents {
    static inline engine::Event<> MergeStart;
    static inline engine::Event<> MergeCompleted;
    static void SendMergeStart() { MergeStart.Invoke(); }
    static void SendMergeCompleted() { MergeCompleted.Invoke(); }
    static void ResetForTests() {
        MergeStart.Clear();
        MergeCompleted.Clear();
    }
};

// Critically damped smoothing of a point toward a target (velocity kept by the caller).
engine::Vector3 SmoothDamp(engine::Vector3 current, engine::Vector3 target, engine::Vector3& velocity,
                           float smoothTime, float deltaTime);

// --- The item variant --------------------------------------------------------------------

class MergeElementData : public VLGrid::SlotElementData {
public:
    int32_t level = 0;
    engine::Vector3 rotation;
    engine::Vector2Int size{1, 1};
};

class MergeElement : public VLGrid::SlotElement {
public:
    // Overriding one Configure overload hides the base class's others, so the using line below
    // keeps them callable on a MergeElement.
    void Configure(VLGrid::SlotWithItem* slot, VLGrid::DataPtr data, VLGrid::Grid* grid) override;
    using VLGrid::SlotElement::Configure;
    void OnPressed() override;
    // Overrides the base hook with nothing, so a drag notification leaves the element itself as it
    // is.
    void OnDragged() override {}
    void OnReleased(VLGrid::SlotWithItem* slot) override;
    void ReturnBackToPreviousSlot() override;
    void OnSpawnedAfterMerge();
    engine::Vector2Int PositionOnGrid() const { return m_positionOnGrid; }
    int32_t Level() const { return m_level; }

private:
    engine::Handle<engine::Collider> m_collider;
    engine::Vector2Int m_positionOnGrid;
    int32_t m_level = 0;
    engine::Vector3 m_sizeOffset;
};

class MergeSlot : public VLGrid::SlotWithItem {
public:
    void SetParts(engine::Handle<engine::GameObject> defaultObj, engine::Handle<engine::GameObject> highlightObj);
    void Configure(engine::Vector2Int coords) override;
    // Replaces just the overload that takes both data and element; the using line below brings
    // back the others, which this name would hide.
    void OccupySlot(VLGrid::DataPtr data, engine::Handle<VLGrid::SlotElement> element) override;
    using VLGrid::SlotWithItem::OccupySlot;
    void UpdateHighlightState(bool canHighlight);
    bool IsHighlighted() const { return m_highlighted; }

private:
    engine::Handle<engine::GameObject> m_defaultObj;
    engine::Handle<engine::GameObject> m_highlightObj;
    bool m_highlighted = false;
};

// The factories of both variants: catalogue 0's entries by level.
template <class Data>
class LevelFactory : public VLGrid::ElementFactory {
public:
    void SetData(int32_t index) override;
    // Entries go out as shared pointers to const: a holder may keep one after the factory is gone,
    // but cannot change it for the others who share it.
    std::shared_ptr<const Data> GetSlotElementData(int32_t level) const;
    std::shared_ptr<const Data> GetSlotElementData(const std::string& clientId, int32_t level) const;
    std::shared_ptr<const Data> GetNextElementData(const std::shared_ptr<const Data>& data) const;
    // Returns a reference to the factory's own vector, so it must not be kept longer than the
    // factory.
    const std::vector<std::shared_ptr<const Data>>& Entries() const { return m_mergeElementDatas; }

private:
    std::vector<std::shared_ptr<const Data>> m_mergeElementDatas;
};
using MergeElementSpawner = LevelFactory<MergeElementData>;
using SlotWithStatesElementFactory = LevelFactory<VLGridSystem::Merge::SlotWithStatesElementData>;

class MergeController : public VLGrid::BaseGridController {
public:
    void SetMergeVfx(engine::Handle<engine::GameObject> vfx) { m_mergeVfx = vfx; }
    void OnPressed(VLGrid::Slot* slot, engine::Vector3 position) override;
    void OnDragged(VLGrid::Slot* slot, engine::Vector3 position) override;
    void OnReleased(VLGrid::Slot* slot, engine::Vector3 position) override;
    void CancelInput() override;
    // A Reset through the base class changes nothing here: the dragged element, the slots and the
    // velocity keep their values.
    void Reset() override {}
    bool CanMerge(VLGrid::Slot* slot) const;
    void HighlightSlot(VLGrid::Slot* slot);
    engine::Handle<MergeElement> DraggedElement() const { return m_draggedElement; }
    // Public, so it can be reached by a direct call as well as through Start, which does nothing
    // but forward to it.
    void SetUp();

protected:
    void Start() override { SetUp(); }

private:
    void Merge(MergeSlot* slot);
    engine::Handle<engine::GameObject> m_mergeVfx;
    engine::Handle<MergeElementSpawner> m_mergeElementSpawner;
    engine::Handle<MergeElement> m_draggedElement;
    engine::Handle<MergeSlot> m_previousSlot;
    engine::Handle<MergeSlot> m_selectedSlot;
    // SmoothDamp updates the velocity by reference and needs it back on the next step, so it has
    // to live here; a local would start each step from rest.
    engine::Vector3 m_currentVelocity;
    bool m_setUp = false;
};

// --- The state-slot variant --------------------------------------------------------------

namespace VLGridSystem::Merge {

class FakeMergeElement : public VLGrid::SlotElement {
public:
    void SetImage(engine::Handle<engine::UI::Graphic> image) { m_image = image; }
    // Takes data and grid but no slot, unlike the override in MergeElement.
    void Configure(VLGrid::DataPtr data, VLGrid::Grid* grid) override;
    using VLGrid::SlotElement::Configure;
    void OnDragged() override {}

private:
    engine::Handle<engine::UI::Graphic> m_image;
};

}  // namespace VLGridSystem::Merge

class SlotWithStatesGridController : public VLGrid::BaseGridController {
public:
    void SetFakeElement(engine::Handle<VLGridSystem::Merge::FakeMergeElement> fake) { m_fakeMergeElement = fake; }
    void OnPressed(VLGrid::Slot* slot, engine::Vector3 position) override;
    void OnDragged(VLGrid::Slot* slot, engine::Vector3 position) override;
    void OnReleased(VLGrid::Slot* slot, engine::Vector3 position) override;
    void CancelInput() override;
    void Reset() override {}
    bool CanMerge(VLGrid::Slot* slot) const;
    void HighlightSlot(VLGrid::Slot* slot);
    // Derived from the handle, with no flag of its own, so clearing m_draggedElement is enough to
    // end the hold.
    bool Holding() const { return m_draggedElement.get() != nullptr; }
    void SetUp();

protected:
    void Start() override { SetUp(); }

private:
    engine::Handle<VLGridSystem::Merge::FakeMergeElement> m_fakeMergeElement;
    engine::Handle<SlotWithStatesElementFactory> m_mergeElementSpawner;
    engine::Handle<VLGrid::SlotElement> m_draggedElement;
    engine::Handle<VLGridSystem::Merge::MergeSlotWithStates> m_previousSlot;
    engine::Handle<VLGridSystem::Merge::MergeSlotWithStates> m_selectedSlot;
    // Where the data in hand came from, so a cancel puts it back.
    engine::Handle<VLGridSystem::Merge::MergeSlotWithStates> m_pickedSlot;
    engine::Vector3 m_currentVelocity;
    bool m_setUp = false;
};

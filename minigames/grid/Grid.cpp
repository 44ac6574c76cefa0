/*
 * Builds a grid of slot objects from a template, finds slots by cell or by position, and puts
 * element data and element objects into them. Initialize clears the old slots and then fills
 * m_slots[column][row], which the lookups read; a cell there may hold an empty handle. An element
 * and its slot refer to each other, but the two sides are set by separate calls, so code that
 * moves an element must update both. The catalogues and the factory at the end supply the element
 * data.
 */
#include "minigames/grid/Grid.h"

#include <algorithm>
#include <cmath>

#include "core/grid/GridAxisSwitcher.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "minigames/grid/SlotStates.h"

namespace VLGrid {

using engine::Handle;
using engine::Vector2Int;
using engine::Vector3;

// A linear scan that skips null entries; if two entries share an id, the earlier one wins.
DataPtr ElementFactoryData::operator[](const std::string& clientId) const {
    for (const DataPtr& data : dataList)
        if (data && data->clientId == clientId) return data;
    return nullptr;
}

// Lists each id once, in order of first appearance: entries a, b, a give a, b.
std::vector<std::string> ElementFactoryData::GetClientID() const {
    std::vector<std::string> ids;
    for (const DataPtr& data : dataList)
        if (data && std::find(ids.begin(), ids.end(), data->clientId) == ids.end()) ids.push_back(data->clientId);
    return ids;
}

// An element held before is only forgotten: it isn't destroyed, and its own m_baseSlot still names
// this slot.
void SlotWithItem::OccupySlot(DataPtr data, Handle<SlotElement> element) {
    m_slotElementData = std::move(data);
    m_element = element;
}

void SlotWithItem::EmptySlot() {
    m_element = nullptr;
    m_slotElementData = nullptr;
}

// Sets only the element's side; Grid::OccupySlot also records the element in the slot. Without a
// slot the parent and position stay as they were.
void SlotElement::Configure(SlotWithItem* slot, DataPtr data, Grid* grid) {
    m_slotElementData = std::move(data);
    m_grid = grid;
    m_baseSlot = slot;
    if (!slot) return;
    // Parent first, because the local position that follows is relative to the slot.
    transform()->SetParent(slot->transform(), false);
    transform()->SetLocalPosition(m_slotElementData ? m_slotElementData->m_positionOnSlot : Vector3::zero());
}

void SlotElement::Configure(DataPtr data, Grid* grid) {
    m_slotElementData = std::move(data);
    m_grid = grid;
}

void SlotElement::Configure(Grid* grid) { m_grid = grid; }

// Lifts the element but doesn't tell the slot, which goes on holding it until someone empties it.
// A release or a return must come before the next press, since a second press would overwrite
// m_previousSlot with the empty base slot.
void SlotElement::OnPressed() {
    m_previousSlot = m_baseSlot;
    m_baseSlot = nullptr;
}

// Changes neither the parent nor the new slot's content; the position is relative to whichever
// parent the element has now.
void SlotElement::OnReleased(SlotWithItem* slot) {
    transform()->SetLocalPosition(m_slotElementData ? m_slotElementData->m_positionOnSlot : Vector3::zero());
    m_baseSlot = slot;
    m_previousSlot = nullptr;
}

// Undoes OnPressed and, unlike OnReleased, also occupies the slot again. It relies on a press
// before it: with no previous slot remembered, the element ends up without a base slot.
void SlotElement::ReturnBackToPreviousSlot() {
    m_baseSlot = m_previousSlot;
    m_previousSlot = nullptr;
    if (m_baseSlot) m_baseSlot->OccupySlot(m_slotElementData, Handle<SlotElement>(this));
}

void Grid::Initialize() {
    ClearGrid();
    LayOut();
}

void Grid::ClearGrid() {
    if (m_laidOut) {
        for (auto& column : m_slots) {
            for (Handle<Slot>& slot : column) {
                if (slot) engine::Object::DestroyImmediate(slot->gameObject());
                slot = nullptr;
            }
        }
        // The array keeps its size with empty handles, ready for LayOut to refill.
        return;
    }
    // Slots left under the grid by an earlier set-up.
    for (int32_t i = transform()->childCount() - 1; i >= 0; --i) {
        // Goes from the last child down, because destroying one at once shifts the indices of
        // those after it.
        engine::Transform* child = transform()->GetChild(i);
        if (child && child->GetComponent<Slot>()) engine::Object::DestroyImmediate(child->gameObject());
    }
}

void Grid::LayOut() {
    // Negative counts become 0; cast to size_t unclamped, -1 would ask for an enormous array.
    const int32_t columns = std::max(Columns(), 0), rows = std::max(Rows(), 0);
    m_slots.resize(static_cast<size_t>(columns));
    for (auto& column : m_slots) column.resize(static_cast<size_t>(rows));
    // Set before the template check, so a grid without a template still counts as laid out, with
    // an empty handle in each cell.
    m_laidOut = true;
    if (!engine::Templates::IsRegistered(m_gridData.slotTemplate)) {
        if (columns > 0 && rows > 0) engine::Log::Error("Grid: no slot template " + m_gridData.slotTemplate);
        return;
    }
    for (int32_t i = 0; i < columns; ++i) {
        for (int32_t j = 0; j < rows; ++j) {
            Handle<engine::GameObject> copy = engine::Object::Instantiate(m_gridData.slotTemplate, transform());
            Handle<Slot> slot = copy ? copy->GetComponent<Slot>() : nullptr;
            if (!slot) {
                engine::Log::Error("Grid: the slot template " + m_gridData.slotTemplate + " has no slot");
                if (copy) engine::Object::DestroyImmediate(copy.get());
                // The cell keeps an empty handle and the rest of the grid is still built, so code
                // walking m_slots must test each handle.
                continue;
            }
            copy->SetName("Slot " + std::to_string(i) + "," + std::to_string(j));
            copy->transform()->SetLocalPosition(m_gridData.GetSlotLocalPosition(i, j));
            slot->Configure({i, j});
            m_slots[static_cast<size_t>(i)][static_cast<size_t>(j)] = slot;
        }
    }
}

float Grid::GetSpacedColumns() const {
    // One spacing is counted per column, not per gap: size 2, spacing 0.5 and 4 columns give 2.5 *
    // 4 = 10.
    return (m_gridData.slotSpacing + static_cast<float>(m_gridData.slotSize.x)) * static_cast<float>(Columns());
}

float Grid::GetGetSpacedRows() const {
    return (m_gridData.slotSpacing + static_cast<float>(m_gridData.slotSize.y)) * static_cast<float>(Rows());
}

Handle<Slot> Grid::GetSlot(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= Columns() || y >= Rows() || !m_laidOut) return nullptr;
    // SetGridData can change the counts without resizing m_slots, so the array's real size is
    // checked as well.
    if (static_cast<size_t>(x) >= m_slots.size() || static_cast<size_t>(y) >= m_slots[static_cast<size_t>(x)].size())
        return nullptr;
    return m_slots[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

std::optional<Vector2Int> Grid::CellUnder(float a, float b, float spanX, float spanY) const {
    // An empty layout (or one without extent) has no cell under any point.
    if (Columns() <= 0 || Rows() <= 0 || !(spanX > 0.0f) || !(spanY > 0.0f)) return std::nullopt;
    // Positions are measured from the grid's centre. With a span of 10 and 4 columns, a = 1 gives
    // (0.1 + 0.5) * 4 = 2.4, so column 2; a = 5 gives 4, which the clamp below brings back to
    // column 3.
    const float fx = std::floor((a / spanX + 0.5f) * static_cast<float>(Columns()));
    const float fy = std::floor((b / spanY + 0.5f) * static_cast<float>(Rows()));
    // Must come before the casts, as converting NaN or infinity to an integer is undefined.
    if (!std::isfinite(fx) || !std::isfinite(fy)) return std::nullopt;
    const int32_t column = static_cast<int32_t>(std::clamp(fx, 0.0f, static_cast<float>(Columns() - 1)));
    const int32_t row = static_cast<int32_t>(std::clamp(fy, 0.0f, static_cast<float>(Rows() - 1)));
    return Vector2Int{column, row};
}

Handle<Slot> Grid::GetSlot(Vector3 localPosition) const {
    const Vector3 plane = GridAxisSwitcher::GetSwitchedInputPos(m_gridData.axisCombination, localPosition);
    std::optional<Vector2Int> cell = CellUnder(plane.x, plane.y, GetSpacedColumns(), GetGetSpacedRows());
    if (!cell) return nullptr;
    Handle<Slot> slot = GetSlot(cell->x, cell->y);
    if (!slot) return nullptr;
    // CellUnder clamps outside points to an edge cell, so this distance test is what rejects them.
    // The reach is a circle, not the whole cell: with size 2 and spacing 0.5 it is 1.25, and a
    // point 1 off in both directions lies about 1.41 away and finds nothing.
    const float reach = (m_gridData.slotSpacing + static_cast<float>(m_gridData.slotSize.x)) / 2.0f;
    if (Vector3::Distance(slot->transform()->localPosition(), localPosition) > reach) return nullptr;
    return slot;
}

// The {-1, -1} for a miss is out of range for GetSlot, so passing it on to OccupySlot or EmptySlot
// does nothing.
Vector2Int Grid::GetCoord(Vector3 localPosition) const {
    Handle<Slot> slot = GetSlot(localPosition);
    return slot ? slot->Coords() : Vector2Int{-1, -1};
}

void Grid::OccupySlot(Vector2Int coord, DataPtr data) {
    Handle<Slot> slot = GetSlot(coord);
    if (!slot) return;
    // A slot with an item would store the data yet still report itself empty, since its IsEmpty
    // looks only at the element.
    if (!dynamic_cast<SlotWithStates*>(slot.get())) {
        engine::Log::Error("Grid: OccupySlot with data only needs a slot with states");
        return;
    }
    slot->OccupySlot(std::move(data));
}

void Grid::OccupySlot(Vector2Int coord, Handle<SlotElement> element, DataPtr data) {
    Handle<Slot> slot = GetSlot(coord);
    if (!slot) return;
    auto* withItem = dynamic_cast<SlotWithItem*>(slot.get());
    if (!withItem) {
        engine::Log::Error("Grid: OccupySlot with an element needs a slot with an item");
        return;
    }
    // Must run before the next line moves data away. A null element is accepted, but the slot then
    // has data and still counts as empty.
    if (element) element->Configure(withItem, data, this);
    withItem->OccupySlot(std::move(data), element);
}

void Grid::EmptySlot(Vector2Int coord) {
    if (Handle<Slot> slot = GetSlot(coord)) slot->EmptySlot();
}

// Cells without a slot object appear neither here nor among the occupied slots, so the two lists
// together can be shorter than columns * rows.
std::vector<Handle<Slot>> Grid::GetEmptySlots() const {
    std::vector<Handle<Slot>> out;
    for (const auto& column : m_slots)
        for (const Handle<Slot>& slot : column)
            if (slot && slot->IsEmpty()) out.push_back(slot);
    return out;
}

std::vector<Handle<Slot>> Grid::GetAllOccupiedSlots() const {
    std::vector<Handle<Slot>> out;
    for (const auto& column : m_slots)
        for (const Handle<Slot>& slot : column)
            if (slot && !slot->IsEmpty()) out.push_back(slot);
    return out;
}

std::vector<Handle<SlotElement>> Grid::GetAllElements() const {
    std::vector<Handle<SlotElement>> out;
    for (const Handle<Slot>& slot : GetAllOccupiedSlots())
        if (auto* withItem = dynamic_cast<SlotWithItem*>(slot.get()))
            if (withItem->GetSlotElement()) out.push_back(withItem->GetSlotElement());
    return out;
}

// Empties the slots only; for slots with items, the element objects themselves are not destroyed.
void Grid::ClearElements() {
    for (const auto& column : m_slots)
        for (const Handle<Slot>& slot : column)
            if (slot) slot->EmptySlot();
}

Handle<SlotElement> Grid::GetElement(int32_t x, int32_t y) const {
    // dynamic_cast of a null pointer is null, so the one test below covers both a missing slot and
    // a slot of another kind.
    auto* withItem = dynamic_cast<SlotWithItem*>(GetSlot(x, y).get());
    return withItem ? withItem->GetSlotElement() : nullptr;
}

Handle<SlotElement> Grid::GetElement(Vector3 localPosition) const {
    if (!HasSlotItem()) return nullptr;
    // The element of the slot under the position: the same cell lookup as GetSlot.
    auto* withItem = dynamic_cast<SlotWithItem*>(GetSlot(localPosition).get());
    return withItem ? withItem->GetSlotElement() : nullptr;
}

bool Grid::HasSlotItem() const {
    // Worked out once and kept, even when false because the template wasn't registered yet. Set
    // the grid data and register the template before the first call.
    if (!m_hasSlotItem) {
        const std::string& path = m_gridData.slotTemplate;
        Handle<engine::GameObject> object = engine::Templates::IsRegistered(path) ? engine::Templates::Load(path) : nullptr;
        m_hasSlotItem = object && object->GetComponent<SlotWithItem>();
    }
    return *m_hasSlotItem;
}

// Cells without a slot don't count as empty, so a grid with no slots at all reports full.
bool Grid::IsGridFull() const {
    for (const auto& column : m_slots)
        for (const Handle<Slot>& slot : column)
            if (slot && slot->IsEmpty()) return false;
    return true;
}

void ElementFactory::SetFactoryData(std::vector<std::shared_ptr<ElementFactoryData>> data) {
    m_factoryData = std::move(data);
    // Selects the first catalogue, or none when the list is empty, so no selection from the old
    // list survives.
    SetData(0);
}

void ElementFactory::SetData(int32_t index) {
    m_selectedData = index >= 0 && static_cast<size_t>(index) < m_factoryData.size()
                         ? m_factoryData[static_cast<size_t>(index)]
                         : nullptr;
}

// No selected catalogue and an unknown id both give null and the same log line; GetElement turns
// that null into an empty path.
DataPtr ElementFactory::GetSlotElementData(const std::string& clientId) const {
    DataPtr data = m_selectedData ? (*m_selectedData)[clientId] : nullptr;
    if (!data) engine::Log::Message("SlotElementData is null");
    return data;
}

}  // namespace VLGrid

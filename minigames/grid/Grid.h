#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/grid/GridData.h"
#include "engine/math/Math.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

// The slot-grid framework of the grid mini-games: a grid of slot objects on a
// plane, element data from catalogues, and the element objects that sit in slots.
namespace VLGrid {

class Grid;
class SlotWithItem;
class SlotElement;

// What an element of one kind is; shared, read-only.
class SlotElementData {
public:
    virtual ~SlotElementData() = default;
    std::string clientId;
    engine::Vector3 m_positionOnSlot;
    std::string elementTemplate;  // template path of the element object
};
using DataPtr = std::shared_ptr<const SlotElementData>;

// One catalogue of element data.
class ElementFactoryData {
public:
    std::string m_clientId;
    std::vector<DataPtr> dataList;

    const std::string& ClientId() const { return m_clientId; }
    DataPtr operator[](const std::string& clientId) const;
    DataPtr operator[](size_t index) const { return index < dataList.size() ? dataList[index] : nullptr; }
    int32_t Count() const { return static_cast<int32_t>(dataList.size()); }
    std::vector<std::string> GetClientID() const;
    const std::vector<DataPtr>& GetAllData() const { return dataList; }
};

// One cell of a grid.
class Slot : public engine::Behaviour {
public:
    virtual void Configure(engine::Vector2Int coords) { m_coords = coords; }
    virtual void OccupySlot(DataPtr data) { m_slotElementData = std::move(data); }
    virtual void EmptySlot() = 0;
    virtual bool IsEmpty() const = 0;

    engine::Vector2Int Coords() const { return m_coords; }
    const DataPtr& Data() const { return m_slotElementData; }
    bool IsActive() const { return m_isActive; }

protected:
    engine::Vector2Int m_coords;
    DataPtr m_slotElementData;
    bool m_isActive = true;
};

// A slot that also holds one element object; empty exactly when it holds none.
class SlotWithItem : public Slot {
public:
    using Slot::OccupySlot;
    virtual void OccupySlot(DataPtr data, engine::Handle<SlotElement> element);
    void EmptySlot() override;
    bool IsEmpty() const override { return !m_element; }
    engine::Handle<SlotElement> GetSlotElement() const { return m_element; }

protected:
    engine::Handle<SlotElement> m_element;
};

// The visible piece in a slot with an item.
class SlotElement : public engine::Behaviour {
public:
    virtual void Configure(SlotWithItem* slot, DataPtr data, Grid* grid);
    virtual void Configure(DataPtr data, Grid* grid);
    virtual void Configure(Grid* grid);
    virtual void OnPressed();
    virtual void OnDragged() = 0;
    virtual void OnReleased(SlotWithItem* slot);
    virtual void ReturnBackToPreviousSlot();

    const DataPtr& Data() const { return m_slotElementData; }
    engine::Handle<SlotWithItem> BaseSlot() const { return m_baseSlot; }
    engine::Handle<SlotWithItem> PreviousSlot() const { return m_previousSlot; }

protected:
    std::vector<engine::Vector2Int> m_occupiedSlots;
    DataPtr m_slotElementData;
    engine::Handle<SlotWithItem> m_baseSlot;
    engine::Handle<SlotWithItem> m_previousSlot;
    engine::Handle<Grid> m_grid;
};

// Lays one slot object per cell out on the layout's plane.
class Grid : public engine::Behaviour {
public:
    void SetGridData(GridData data) { m_gridData = std::move(data); }
    const GridData& GetGridData() const { return m_gridData; }

    void Initialize();
    void ClearGrid();

    int32_t Columns() const { return m_gridData.column; }
    int32_t Rows() const { return m_gridData.row; }
    // The slot array, slots[column][row].
    std::vector<std::vector<engine::Handle<Slot>>>& Slots() { return m_slots; }
    bool IsLaidOut() const { return m_laidOut; }

    float GetSpacing() const { return m_gridData.slotSpacing; }
    float GetSpacedColumns() const;
    float GetGetSpacedRows() const;

    engine::Handle<Slot> GetSlot(int32_t x, int32_t y) const;
    engine::Handle<Slot> GetSlot(engine::Vector2Int c) const { return GetSlot(c.x, c.y); }
    engine::Handle<Slot> operator()(int32_t x, int32_t y) const { return GetSlot(x, y); }
    // The slot under a grid-local position, none when no slot centre is close enough.
    engine::Handle<Slot> GetSlot(engine::Vector3 localPosition) const;
    engine::Vector2Int GetCoord(engine::Vector3 localPosition) const;

    // For grids of slots with states; a slot of another kind is refused with an error line.
    void OccupySlot(engine::Vector2Int coord, DataPtr data);
    // For grids of slots with items; a slot of another kind is refused with an error line.
    void OccupySlot(engine::Vector2Int coord, engine::Handle<SlotElement> element, DataPtr data);
    void EmptySlot(engine::Vector2Int coord);

    std::vector<engine::Handle<Slot>> GetEmptySlots() const;
    std::vector<engine::Handle<Slot>> GetAllEmptySlots() const { return GetEmptySlots(); }
    std::vector<engine::Handle<Slot>> GetAllOccupiedSlots() const;
    std::vector<engine::Handle<SlotElement>> GetAllElements() const;
    void ClearElements();
    engine::Handle<SlotElement> GetElement(int32_t x, int32_t y) const;
    engine::Handle<SlotElement> GetElement(engine::Vector3 localPosition) const;
    bool HasSlotItem() const;
    bool IsGridFull() const;

private:
    void LayOut();
    std::optional<engine::Vector2Int> CellUnder(float a, float b, float spanX, float spanY) const;

    GridData m_gridData;
    std::vector<std::vector<engine::Handle<Slot>>> m_slots;
    bool m_laidOut = false;
    mutable std::optional<bool> m_hasSlotItem;
};

// Hands out element data from its catalogues.
class ElementFactory : public engine::Behaviour {
public:
    void SetFactoryData(std::vector<std::shared_ptr<ElementFactoryData>> data);
    virtual void SetData(int32_t index);
    const std::shared_ptr<ElementFactoryData>& SelectedData() const { return m_selectedData; }
    DataPtr GetSlotElementData(const std::string& clientId) const;
    static std::string GetElement(const DataPtr& data) { return data ? data->elementTemplate : std::string(); }
    std::string GetElement(const std::string& clientId) const { return GetElement(GetSlotElementData(clientId)); }

protected:
    std::vector<std::shared_ptr<ElementFactoryData>> m_factoryData;
    std::shared_ptr<ElementFactoryData> m_selectedData;
};

}  // namespace VLGrid

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/grid/AxisCombination.h"
#include "core/json/JsonValue.h"
#include "engine/math/Math.h"

namespace VLGrid {

struct SlotSize {
    int32_t x = 1;
    int32_t y = 1;
};

// Layout of a rectangular grid of equal slots in one scene plane; authored,
// read-only at run time. Asset fields (JSON): "axisCombination" (0-2 or
// "XY"/"XZ"/"YZ"), "row", "column", "slotSpacing", "slotSize" {"x","y"},
// "startPosition" {"x","y"}, "slot" (template path of the slot object).
class GridData {
public:
    AxisCombination axisCombination = AxisCombination::XY;
    int32_t row = 0;
    int32_t column = 0;
    float slotSpacing = 0.0f;
    SlotSize slotSize{1, 1};
    engine::Vector2 startPosition;  // authored only; the layout does not use it
    std::string slotTemplate;       // copied by the grid mini-games for each slot

    // Fields present in the asset replace the defaults; false for a non-table.
    bool FromJson(const ZUDiru::Utils::JsonValue& json);
    // The asset at a content path; an error line and nullopt when missing or unreadable.
    static std::optional<GridData> Load(const std::string& path);

    // Grid-plane centre of the slot in column i and row j (from 0):
    // u = (i - column/2)(slotSpacing + slotSize.x) + slotSize.x/2, likewise v with rows.
    engine::Vector2 GetSlotPlanePosition(int32_t i, int32_t j) const;
    // The same centre as a local 3D position on the grid's plane.
    engine::Vector3 GetSlotLocalPosition(int32_t i, int32_t j) const;
};

}  // namespace VLGrid

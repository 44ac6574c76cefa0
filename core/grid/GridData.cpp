/*
 * Reads a grid layout from a JSON asset and works out where its slots sit. Load fetches and
 * decodes the text, then FromJson overwrites the defaults with the fields it finds. The position
 * functions use the loaded numbers: one computes a slot's centre in grid axes, the other places
 * that point on the scene plane through GridAxisSwitcher.
 */
#include "core/grid/GridData.h"

#include "core/debug/Debugger.h"
#include "core/grid/GridAxisSwitcher.h"
#include "core/json/JsonSerializer.h"
#include "engine/scene/Resources.h"

using ZUDiru::Utils::JsonValue;

namespace VLGrid {

namespace {

// Each component falls back on its own, so an object with only "x" keeps the old y.
engine::Vector2 ReadVector2(const JsonValue& json, engine::Vector2 fallback) {
    const JsonValue* x = json.Find("x");
    const JsonValue* y = json.Find("y");
    return {x ? x->ToFloat(fallback.x) : fallback.x, y ? y->ToFloat(fallback.y) : fallback.y};
}

// Returns false and leaves the axis untouched for an unknown name or a value that is neither text
// nor number.
bool ReadAxis(const JsonValue& json, AxisCombination& axis) {
    if (const std::string* name = json.AsString()) {
        if (*name == "XY") axis = AxisCombination::XY;
        else if (*name == "XZ") axis = AxisCombination::XZ;
        else if (*name == "YZ") axis = AxisCombination::YZ;
        else return false;
        return true;
    }
    if (!json.IsNumber()) return false;
    // The number is not limited to 0-2: a 7 is stored as it is, and GridAxisSwitcher then answers
    // the origin for every slot.
    axis = static_cast<AxisCombination>(json.ToInt32(0));
    return true;
}

}  // namespace

bool GridData::FromJson(const JsonValue& json) {
    if (!json.IsTable()) return false;
    // The result is ignored on purpose of the flow here: an unreadable axis keeps its current
    // value and does not fail the whole layout.
    if (const JsonValue* v = json.Find("axisCombination")) ReadAxis(*v, axisCombination);
    if (const JsonValue* v = json.Find("row")) row = v->ToInt32(row);
    if (const JsonValue* v = json.Find("column")) column = v->ToInt32(column);
    if (const JsonValue* v = json.Find("slotSpacing")) slotSpacing = v->ToFloat(slotSpacing);
    if (const JsonValue* v = json.Find("slotSize")) {
        if (const JsonValue* x = v->Find("x")) slotSize.x = x->ToInt32(slotSize.x);
        if (const JsonValue* y = v->Find("y")) slotSize.y = y->ToInt32(slotSize.y);
    }
    if (const JsonValue* v = json.Find("startPosition")) startPosition = ReadVector2(*v, startPosition);
    if (const JsonValue* v = json.Find("slot")) slotTemplate = v->GetString(slotTemplate);
    return true;
}

std::optional<GridData> GridData::Load(const std::string& path) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        ZUDiru::Debugging::Debugger::Error("Grid layout " + path + " was not found.");
        return std::nullopt;
    }
    bool success = false;
    JsonValue json = ZUDiru::Utils::JsonSerializer::JsonDecode(*text, success);
    // Starts from the defaults, so an asset with an empty table still loads, as a grid of 0 rows
    // and 0 columns.
    GridData data;
    // The decode result is tested first, so FromJson never sees the value of a failed decode.
    if (!success || !data.FromJson(json)) {
        ZUDiru::Debugging::Debugger::Error("Grid layout " + path + " could not be read.");
        return std::nullopt;
    }
    return data;
}

engine::Vector2 GridData::GetSlotPlanePosition(int32_t i, int32_t j) const {
    const float sizeX = static_cast<float>(slotSize.x);
    const float sizeY = static_cast<float>(slotSize.y);
    // The count is halved as a float so that odd counts centre properly: 3 columns of size 1
    // without spacing give -1, 0 and 1. Indexes are not checked, so column 3 would give 2, just
    // past the grid.
    const float u = (static_cast<float>(i) - static_cast<float>(column) / 2.0f) * (slotSpacing + sizeX) + sizeX / 2.0f;
    const float v = (static_cast<float>(j) - static_cast<float>(row) / 2.0f) * (slotSpacing + sizeY) + sizeY / 2.0f;
    return {u, v};
}

engine::Vector3 GridData::GetSlotLocalPosition(int32_t i, int32_t j) const {
    return GridAxisSwitcher::GetSwitchedAxisPos(axisCombination, GetSlotPlanePosition(i, j));
}

}  // namespace VLGrid

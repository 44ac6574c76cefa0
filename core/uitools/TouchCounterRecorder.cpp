/*
 * Turns presses into per-cell counts in a flat byte array and encodes that array as Base64. Update
 * polls the pointer and goes through RecordMousePress, while UpdateCounter takes page positions;
 * both scale pixels to cells and end in Count. The array is empty until StartHeatMap, ResetHeatMap
 * or SetRecordGridSize sizes it, and Count drops presses before that.
 */
#include "core/uitools/TouchCounterRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "platform/encoding/Base64.h"

void TouchCounterRecorder::FreshCounters() {
    // A side below 1 is taken as 1, so there is at least one cell. The default 5 x 10 grid gives
    // 50 bytes.
    const int32_t columns = std::max(m_recordGridSize.x, 1);
    const int32_t rows = std::max(m_recordGridSize.y, 1);
    m_gridCounterData.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
}

void TouchCounterRecorder::StartHeatMap(bool isHTML) {
    m_isHTML = isHTML;
    FreshCounters();
    m_startedHeatMap = true;
}

void TouchCounterRecorder::ResetHeatMap() {
    // m_isHTML is left alone, so the source of presses chosen in StartHeatMap still holds after a
    // reset.
    FreshCounters();
    m_startedHeatMap = true;
    m_base64.clear();
}

void TouchCounterRecorder::StopHeatMap() { m_startedHeatMap = false; }

void TouchCounterRecorder::SetRecordGridSize(engine::Vector2Int size) {
    m_recordGridSize = {std::max(size.x, 1), std::max(size.y, 1)};
    // The old counts were laid out for the old number of columns and would fall into other cells
    // under the new one.
    FreshCounters();
}

void TouchCounterRecorder::Count(float column, float row) {
    const float columns = static_cast<float>(m_recordGridSize.x);
    const float rows = static_cast<float>(m_recordGridSize.y);
    // Outside the grid on either axis (or not a number, or a screen without
    // area): not counted.
    if (!(column >= 0.0f && column < columns && row >= 0.0f && row < rows)) return;
    // Row by row: with 5 columns, column 3 of row 2 is 5 * 2 + 3 = 13.
    const size_t index = static_cast<size_t>(m_recordGridSize.x) * static_cast<size_t>(row) + static_cast<size_t>(column);
    if (index >= m_gridCounterData.size()) return;
    uint8_t& counter = m_gridCounterData[index];
    if (counter < kMaxCount) ++counter;
}

void TouchCounterRecorder::RecordMousePress(float x, float y) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (!(w > 0.0f && h > 0.0f)) return;
    const float rows = static_cast<float>(m_recordGridSize.y);
    const float columns = static_cast<float>(m_recordGridSize.x);
    // The subtraction turns the bottom-left origin into row 0 at the top. On a 320 x 640 screen
    // with the 5 x 10 grid, a press at (160, 600) gives column floor(2.5) = 2 and row floor(0.625)
    // = 0; y = 0 gives row 10, which Count rejects.
    Count(std::floor((columns / w) * x), std::floor((h - y) * (rows / h)));
}

void TouchCounterRecorder::UpdateCounter(float x, float y) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (w > 0.0f && h > 0.0f) {
        const float rows = static_cast<float>(m_recordGridSize.y);
        const float columns = static_cast<float>(m_recordGridSize.x);
        Count(std::floor((columns / w) * x), std::floor((rows / h) * y));
    }
    RefreshBase64();
}

void TouchCounterRecorder::RefreshBase64() {
    m_base64 = platform::Base64::Encode(platform::ByteView(m_gridCounterData.data(), m_gridCounterData.size()));
}

// The reference is to the member itself, so a later refresh or reset changes the text the caller
// holds.
const std::string& TouchCounterRecorder::GetBase64() {
    RefreshBase64();
    return m_base64;
}

int32_t TouchCounterRecorder::CounterAt(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= m_recordGridSize.x || row >= m_recordGridSize.y) return 0;
    const size_t index = static_cast<size_t>(m_recordGridSize.x) * static_cast<size_t>(row) + static_cast<size_t>(column);
    return index < m_gridCounterData.size() ? m_gridCounterData[index] : 0;
}

void TouchCounterRecorder::Update() {
    if (!m_startedHeatMap || m_isHTML) return;
    if (!engine::Input::GetPointerDown(0)) return;
    const engine::Vector2 at = engine::Input::PointerPosition(0);
    RecordMousePress(at.x, at.y);
    RefreshBase64();
}

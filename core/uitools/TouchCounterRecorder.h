#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/Behaviour.h"

// A tap heat map for play tests: the screen is cut into a grid of columns x
// rows and every press counts in its cell. The counters are one byte per
// cell, row by row with row 0 at the top, and read out as Base64.
//
// A counter stops at 255 rather than wrapping to 0. A press outside the screen
// (outside the grid on either axis, the bottom edge y = 0 included) is not
// counted, so it never lands in a neighbouring row.
class TouchCounterRecorder : public engine::Behaviour {
public:
    static constexpr uint8_t kMaxCount = 255;

    TouchCounterRecorder() = default;
    TouchCounterRecorder(const TouchCounterRecorder&) = default;

    // A fresh map (all 0), recording on; isHTML: presses come from UpdateCounter, not the pointer.
    void StartHeatMap(bool isHTML);
    // A fresh map, recording on, the Base64 text emptied.
    void ResetHeatMap();
    // Recording off; the counters stay.
    void StopHeatMap();
    // A press at screen pixel (x, y), origin at the bottom left.
    void RecordMousePress(float x, float y);
    // A press at page position (x, y), origin at the top left; refreshes the Base64 text.
    void UpdateCounter(float x, float y);
    // The counters as standard Base64 text (refreshed now).
    const std::string& GetBase64();

    // The authoring change of the grid: each side at least 1; the counters are reset.
    void SetRecordGridSize(engine::Vector2Int size);
    engine::Vector2Int recordGridSize() const { return m_recordGridSize; }

    bool isRecording() const { return m_startedHeatMap; }
    bool isHTML() const { return m_isHTML; }
    const std::string& base64() const { return m_base64; }
    const std::vector<uint8_t>& counters() const { return m_gridCounterData; }
    // The counter of a cell; 0 outside the grid.
    int32_t CounterAt(int32_t column, int32_t row) const;

    // Display settings for authoring tools.
    bool enableDebug() const { return m_enableDebug; }
    void SetEnableDebug(bool value) { m_enableDebug = value; }
    engine::Color cellColor() const { return m_cellColor; }
    void SetCellColor(engine::Color value) { m_cellColor = value; }
    float fontSizeFactor() const { return m_fontSizeFactor; }
    void SetFontSizeFactor(float value) { m_fontSizeFactor = value; }

protected:
    void Update() override;

private:
    void FreshCounters();
    void Count(float column, float row);
    void RefreshBase64();

    engine::Vector2Int m_recordGridSize{5, 10};
    bool m_enableDebug = true;
    engine::Color m_cellColor = engine::Color::white();
    float m_fontSizeFactor = 0.5f;
    std::string m_base64;
    std::vector<uint8_t> m_gridCounterData;
    bool m_startedHeatMap = false;
    bool m_isHTML = false;
};

/*
 * Keeps how much of one paintable is painted, whether it is finished, and its id. Setters pass
 * each change to SetField under the field's name, and Fields presents the same names to a visitor
 * together with the setters.
 */
#pragma once

#include "settings/profiles/Record.h"

namespace Balancy::Data::VLBrushvale {

// The player's progress on one paintable of a decoration room.
class PaintableProfileData : public Record<PaintableProfileData> {
public:
    static constexpr std::string_view kTypeName = "VLBrushvale.PaintableProfileData";

    int32_t AmountPainted() const { return m_amountPainted; }
    // No range is applied here, so the caller must pass the new total, not an increase.
    void SetAmountPainted(int32_t value) { SetField(m_amountPainted, value, "AmountPainted"); }
    bool IsComplete() const { return m_isComplete; }
    // Independent of AmountPainted; the caller sets both.
    void SetIsComplete(bool value) { SetField(m_isComplete, value, "IsComplete"); }
    const Text& PaintableID() const { return m_paintableID; }
    void SetPaintableID(Text value) { SetField(m_paintableID, std::move(value), "PaintableID"); }

    template <class V>
    void Fields(V& v) {
        v.Value("AmountPainted", m_amountPainted, &PaintableProfileData::SetAmountPainted);
        v.Value("IsComplete", m_isComplete, &PaintableProfileData::SetIsComplete);
        v.Value("PaintableID", m_paintableID, &PaintableProfileData::SetPaintableID);
    }

private:
    int32_t m_amountPainted = 0;
    bool m_isComplete = false;
    Text m_paintableID;
};

}  // namespace Balancy::Data::VLBrushvale

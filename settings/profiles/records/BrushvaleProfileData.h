/*
 * Keeps one room's progress as a list of paintable records, the room's id and a completion flag.
 * The id and the flag change through setters that pass the field's name to SetField, while the
 * list is handed out by reference and edited in place. Fields presents all three to a visitor.
 */
#pragma once

#include "settings/profiles/Record.h"
#include "settings/profiles/records/PaintableProfileData.h"

namespace Balancy::Data::VLBrushvale {

// The player's progress in one decoration room.
class BrushvaleProfileData : public Record<BrushvaleProfileData> {
public:
    static constexpr std::string_view kTypeName = "VLBrushvale.BrushvaleProfileData";

    ProfileList<std::shared_ptr<PaintableProfileData>>& PaintableProfileDatas() { return m_paintableProfileDatas; }
    const ProfileList<std::shared_ptr<PaintableProfileData>>& PaintableProfileDatas() const {
        return m_paintableProfileDatas;
    }
    // The room's id.
    const Text& BrushvaleID() const { return m_brushvaleID; }
    void SetBrushvaleID(Text value) { SetField(m_brushvaleID, std::move(value), "BrushvaleID"); }
    bool IsComplete() const { return m_isComplete; }
    void SetIsComplete(bool value) { SetField(m_isComplete, value, "IsComplete"); }

    // The names here match those in the setters; rename a field in both places.
    template <class V>
    void Fields(V& v) {
        v.List("PaintableProfileDatas", m_paintableProfileDatas);
        v.Value("BrushvaleID", m_brushvaleID, &BrushvaleProfileData::SetBrushvaleID);
        v.Value("IsComplete", m_isComplete, &BrushvaleProfileData::SetIsComplete);
    }

private:
    ProfileList<std::shared_ptr<PaintableProfileData>> m_paintableProfileDatas;
    Text m_brushvaleID;
    // Stored on its own: nothing in this class works it out from the paintables.
    bool m_isComplete = false;
};

}  // namespace Balancy::Data::VLBrushvale

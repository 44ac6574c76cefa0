/*
 * Holds a shared UserBrushvaleData record as a root and shows it to a visitor through Fields.
 */
#pragma once

#include "settings/profiles/Record.h"
#include "settings/profiles/records/UserBrushvaleData.h"

namespace Balancy::Data {

// The root of the decoration progress.
class VLBrushvaleData : public Record<VLBrushvaleData, ParentBaseData> {
public:
    static constexpr std::string_view kTypeName = "VLBrushvaleData";

    const std::shared_ptr<VLBrushvale::UserBrushvaleData>& UserBrushvaleData() const { return m_userBrushvaleData; }

    template <class V>
    void Fields(V& v) {
        // No setter goes along here, as the class has none: callers can change the record but not
        // swap it.
        v.Record("UserBrushvaleData", m_userBrushvaleData);
    }

private:
    std::shared_ptr<VLBrushvale::UserBrushvaleData> m_userBrushvaleData;
};

}  // namespace Balancy::Data

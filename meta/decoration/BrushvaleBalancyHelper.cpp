/*
 * Finds or creates the profile records of rooms and paintables, and works out the active room's
 * painted percentage from them. The lookups scan the profile's lists by id and append a record
 * when none matches, so even a read can change the profile. A paintable lookup goes through the
 * room lookup first and therefore may add both.
 */
#include "meta/decoration/BrushvaleBalancyHelper.h"

#include <cmath>
#include <cstdint>

#include "meta/decoration/BrushvaleManager.h"
#include "settings/models/brushvale/BrushvaleData.h"
#include "settings/profiles/UserProfile.h"
#include "settings/profiles/records/VLBrushvaleData.h"

namespace BrushvaleBalancyHelper {

using Balancy::Data::VLBrushvale::BrushvaleProfileData;
using Balancy::Data::VLBrushvale::PaintableProfileData;

namespace {

// A record whose id is unset matches nothing, not even an empty id.
bool SameId(const Balancy::Data::Text& stored, const std::string& id) { return stored && *stored == id; }

}  // namespace

std::shared_ptr<BrushvaleProfileData> GetBrushvaleDataForId(const std::string& id) {
    auto root = UserProfile::Get<Balancy::Data::VLBrushvaleData>();
    if (!root || !root->UserBrushvaleData()) return nullptr;
    auto& rooms = root->UserBrushvaleData()->BrushvaleProfileDatas();
    for (const auto& room : rooms) {
        if (room && SameId(room->BrushvaleID(), id)) return room;
    }
    auto room = BrushvaleProfileData::Instantiate();
    room->SetIsComplete(false);
    room->SetBrushvaleID(id);
    rooms.Add(room);
    return room;
}

std::shared_ptr<PaintableProfileData> GetPaintableDataForId(const std::string& brushvaleId,
                                                            const std::string& paintableID) {
    auto room = GetBrushvaleDataForId(brushvaleId);
    if (!room) return nullptr;
    auto& paintables = room->PaintableProfileDatas();
    for (const auto& paintable : paintables) {
        if (paintable && SameId(paintable->PaintableID(), paintableID)) return paintable;
    }
    auto paintable = CreateNewPaintableData(paintableID);
    paintables.Add(paintable);
    return paintable;
}

// Only builds the record; GetPaintableDataForId is what adds it to the room's list, and a caller
// using this directly has to store the result itself.
std::shared_ptr<PaintableProfileData> CreateNewPaintableData(const std::string& id) {
    auto paintable = PaintableProfileData::Instantiate();
    paintable->SetAmountPainted(0);
    paintable->SetIsComplete(false);
    paintable->SetPaintableID(id);
    return paintable;
}

// Asking about an unknown room adds an incomplete record for it and returns false.
bool IsBrushvaleProfileComplete(const std::string& id) {
    auto room = GetBrushvaleDataForId(id);
    return room && room->IsComplete();
}

int GetCurrentBrushvaleProgress() {
    BrushvaleManager* manager = BrushvaleManager::Instance();
    if (!manager) return 0;
    const auto rooms = manager->GetOrderedBrushvaleSettings();
    const int active = manager->ActiveBrushvaleIndex();
    // The last position in the count has no progress of its own and reads as 0.
    if (manager->BrushvaleCount() == active + 1) return 0;
    if (active < 0 || static_cast<size_t>(active) >= rooms.size() || !rooms[static_cast<size_t>(active)]) return 0;
    const auto& room = rooms[static_cast<size_t>(active)];
    // A finished room reports 100 from its own flag, without summing its paintables.
    if (IsBrushvaleProfileComplete(room->BrushvaleID())) return 100;
    int64_t total = 0;
    int64_t painted = 0;
    for (const auto& entry : room->PaintableConfiguration()) {
        if (!entry) continue;
        total += entry->PaintableCost();
        if (auto record = GetPaintableDataForId(room->BrushvaleID(), entry->PaintableID())) {
            painted += record->AmountPainted();
        }
    }
    // A room with no entries or only free ones would otherwise divide by zero.
    if (total == 0) return 0;
    // Costs of 60 and 40 with 30 and 5 painted give 35 of 100, so 35; 1 of 8 is 12.5 and gives 12.
    const float percent = static_cast<float>(painted) / static_cast<float>(total) * 100.0f;
    // Halves go to the even neighbour (the default rounding mode).
    return static_cast<int>(std::nearbyint(percent));
}

}  // namespace BrushvaleBalancyHelper

#pragma once

#include <memory>
#include <string>

namespace Balancy::Data::VLBrushvale {
class BrushvaleProfileData;
class PaintableProfileData;
}  // namespace Balancy::Data::VLBrushvale

// The player's decoration progress in the LiveOps profile. A lookup of a room
// or paintable that has no record yet adds a fresh one, so the profile grows
// by what is asked. Before the profile is loaded there are no records (null).
namespace BrushvaleBalancyHelper {

std::shared_ptr<Balancy::Data::VLBrushvale::BrushvaleProfileData> GetBrushvaleDataForId(const std::string& id);
std::shared_ptr<Balancy::Data::VLBrushvale::PaintableProfileData> GetPaintableDataForId(
    const std::string& brushvaleId, const std::string& paintableID);
std::shared_ptr<Balancy::Data::VLBrushvale::PaintableProfileData> CreateNewPaintableData(const std::string& id);
bool IsBrushvaleProfileComplete(const std::string& id);
// How far the active room is painted, 0 to 100.
int GetCurrentBrushvaleProgress();

}  // namespace BrushvaleBalancyHelper

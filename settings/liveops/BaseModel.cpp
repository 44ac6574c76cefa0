/*
 * Loads a model by letting the subclass read its fields first, then reporting the names left
 * unread.
 */
#include "settings/liveops/BaseModel.h"

#include "settings/liveops/ModelReader.h"

namespace Balancy::Models {

BaseModel::~BaseModel() = default;

void BaseModel::Load(const ModelReader& reader) {
    ReadFields(reader);
    for (const std::string& name : reader.UnreadFields()) reader.Report("unknown field \"" + name + "\"");
}

}  // namespace Balancy::Models

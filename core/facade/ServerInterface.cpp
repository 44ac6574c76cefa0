#include "core/facade/ServerInterface.h"

#include "core/save/BucketBase.h"

namespace ZUDiru {

ServerInterface::~ServerInterface() = default;

std::vector<std::shared_ptr<SaveData::BucketBase>> ServerInterface::GetServerBuckets() { return {}; }

}  // namespace ZUDiru

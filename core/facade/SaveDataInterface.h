#pragma once

#include "core/save/SaveDataManager.h"

namespace ZUDiru::Interface {

// The game's save-data plug-in: it hands the store the game's own buckets.
class SaveDataInterface : public SaveData::SaveDataManager::IDelegate {
public:
    ~SaveDataInterface() override;

    void CreateProjectBuckets(SaveData::BucketList& bucketsToAdd) override = 0;
};

}  // namespace ZUDiru::Interface

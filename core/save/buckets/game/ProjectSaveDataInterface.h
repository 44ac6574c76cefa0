#pragma once

#include "core/facade/SaveDataInterface.h"
#include "engine/scene/Behaviour.h"

// The game's save-data plug-in: its own buckets, after the SDK's.
class ProjectSaveDataInterface : public engine::Behaviour, public ZUDiru::Interface::SaveDataInterface {
public:
    // Appends, in this order: the level map, the data sheets, the shop, the
    // level flow, the boosters and the reward chests.
    void CreateProjectBuckets(ZUDiru::SaveData::BucketList& bucketsToAdd) override;
};

#pragma once

#include <cstdint>
#include <string>

namespace VLGameCore::Interface {

// A source of rewards unlocked one after another as the player progresses.
class IProgressRewardable {
public:
    virtual ~IProgressRewardable() = default;

    virtual bool HasUnlockedAllProgressRewardItems() = 0;
    // Client id of the next item to unlock; empty when there is none.
    virtual std::string GetNextProgressRewardUnlock() = 0;
    virtual void UnlockItemWithClientId(const std::string& clientID, bool equip) = 0;
    virtual void SkipItemWithClientId(const std::string& clientID) = 0;
    virtual int32_t GetCurrentOrderedUnlockIndex() = 0;
};

}  // namespace VLGameCore::Interface

#pragma once

#include <memory>

#include "platform/liveops/SmartObjects.h"

namespace Balancy {

// The game's listener of the LiveOps store: one engine-log line per callback.
class MyStoreEvents : public platform::liveops::IStoreEvents {
public:
    void OnStoreResourcesMultiplierChanged(float multiplier) override;
    void OnStoreUpdated(std::shared_ptr<const platform::liveops::StoreConfigInfo> store) override;
    void OnStorePageUpdated(std::shared_ptr<const platform::liveops::StoreConfigInfo> store,
                            std::shared_ptr<const platform::liveops::StorePageInfo> page) override;
};

}  // namespace Balancy

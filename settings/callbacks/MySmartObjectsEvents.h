#pragma once

#include <memory>
#include <string>

#include "engine/runtime/Event.h"
#include "platform/liveops/SmartObjects.h"

namespace platform::liveops {
class LiveOpsClient;
}

namespace Balancy {

// The game's listener of the player's LiveOps objects: one engine-log line
// per callback; five callbacks are passed on as the static events below. A
// profile conflict is solved in favour of the device's copy, and said so in
// the log.
class MySmartObjectsEvents : public platform::liveops::ISmartObjectsEvents {
public:
    using OfferPtr = std::shared_ptr<const platform::liveops::OfferInfo>;
    using OfferGroupPtr = std::shared_ptr<const platform::liveops::OfferGroupInfo>;

    static inline engine::Event<OfferPtr> OnNewOfferActivatedEvent;
    static inline engine::Event<OfferGroupPtr> OnNewOfferGroupActivatedEvent;
    static inline engine::Event<OfferGroupPtr> OnOfferGroupDeactivatedEvent;
    static inline engine::Event<OfferPtr, bool> OnOfferDeactivatedEvent;
    // Raised at each initialisation of the player's objects; the profile loaders start on it.
    static inline engine::Event<> OnSmartObjectsInitializedEvent;

    // The client asked to solve conflicts; the process client by default.
    MySmartObjectsEvents();
    explicit MySmartObjectsEvents(platform::liveops::LiveOpsClient& client);

    void OnSystemProfileConflictAppeared() override;
    void OnNewOfferActivated(OfferPtr offer) override;
    void OnNewOfferGroupActivated(OfferGroupPtr group) override;
    void OnOfferDeactivated(OfferPtr offer, bool wasPurchased) override;
    void OnOfferGroupDeactivated(OfferGroupPtr group, bool wasPurchased) override;
    void OnNewEventActivated(std::shared_ptr<const platform::liveops::GameEventInfo> event) override;
    void OnEventDeactivated(std::shared_ptr<const platform::liveops::GameEventInfo> event) override;
    void OnOfferPurchased(OfferPtr offer) override;
    void OnOfferGroupPurchased(OfferGroupPtr group,
                               std::shared_ptr<const platform::liveops::StoreItemInfo> storeItem) override;
    void OnOfferFailedToPurchase(OfferPtr offer, const std::string& error) override;
    void OnStoreItemFailedToPurchase(std::shared_ptr<const platform::liveops::StoreItemInfo> storeItem,
                                     const std::string& error) override;
    void OnSegmentUpdated(std::shared_ptr<const platform::liveops::SegmentInfo> segment) override;
    void OnUserProfilesLoaded() override;
    void OnSmartObjectsInitialized() override;
    void OnAbTestStarted(std::shared_ptr<const platform::liveops::AbTestInfo> test) override;
    void OnAbTestEnded(std::shared_ptr<const platform::liveops::AbTestInfo> test) override;

    // Drops every handler of the static events (tests).
    static void ResetForTests();

private:
    platform::liveops::LiveOpsClient& m_client;
};

}  // namespace Balancy

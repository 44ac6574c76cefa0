/*
 * Defines the small info structs and the two listener interfaces that carry news of offers,
 * events, segments, A/B tests and the store. Callbacks hand over shared pointers to const info, so
 * a listener may keep an object after the call but not alter it. The callbacks are pure virtual,
 * so a concrete listener has to implement them all, even those it ignores.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::liveops {

// What the client reports about the player's LiveOps objects. Names are the
// objects' display (localised) names; an absent object is a null pointer.

struct StoreItemInfo {
    std::string name;
};

struct OfferInfo {
    std::string name;
    // Empty means no price was given, which differs from a price of 0.
    std::optional<float> priceUsd;
    std::optional<int32_t> discount;
};

struct OfferGroupInfo {
    std::string name;
};

struct GameEventInfo {
    std::string name;
};

struct SegmentInfo {
    std::string name;
    // Has three states: in, out, or not stated.
    std::optional<bool> isIn;
};

// AbTest has optional names but these are plain strings, so an absent name has to become some
// text, even an empty one.
struct AbTestInfo {
    std::string testName;
    std::string variantName;
};

struct StoreConfigInfo {
    std::string id;
};

struct StorePageInfo {
    std::string name;
};

// Listener of the player's objects, in the client's slot order.
class ISmartObjectsEvents {
public:
    virtual ~ISmartObjectsEvents() = default;

    virtual void OnSystemProfileConflictAppeared() = 0;
    virtual void OnNewOfferActivated(std::shared_ptr<const OfferInfo> offer) = 0;
    virtual void OnNewOfferGroupActivated(std::shared_ptr<const OfferGroupInfo> group) = 0;
    virtual void OnOfferDeactivated(std::shared_ptr<const OfferInfo> offer, bool wasPurchased) = 0;
    virtual void OnOfferGroupDeactivated(std::shared_ptr<const OfferGroupInfo> group, bool wasPurchased) = 0;
    virtual void OnNewEventActivated(std::shared_ptr<const GameEventInfo> event) = 0;
    virtual void OnEventDeactivated(std::shared_ptr<const GameEventInfo> event) = 0;
    virtual void OnOfferPurchased(std::shared_ptr<const OfferInfo> offer) = 0;
    // Either pointer may be null on its own, so each needs its own check.
    virtual void OnOfferGroupPurchased(std::shared_ptr<const OfferGroupInfo> group,
                                       std::shared_ptr<const StoreItemInfo> storeItem) = 0;
    virtual void OnOfferFailedToPurchase(std::shared_ptr<const OfferInfo> offer, const std::string& error) = 0;
    virtual void OnStoreItemFailedToPurchase(std::shared_ptr<const StoreItemInfo> storeItem,
                                             const std::string& error) = 0;
    virtual void OnSegmentUpdated(std::shared_ptr<const SegmentInfo> segment) = 0;
    virtual void OnUserProfilesLoaded() = 0;
    // By the client's contract this follows progress 3 at start and comes again after
    // RestartUserProfile, so a listener must accept repeats.
    virtual void OnSmartObjectsInitialized() = 0;
    virtual void OnAbTestStarted(std::shared_ptr<const AbTestInfo> test) = 0;
    virtual void OnAbTestEnded(std::shared_ptr<const AbTestInfo> test) = 0;
};

// Listener of the LiveOps store, in the client's slot order.
class IStoreEvents {
public:
    virtual ~IStoreEvents() = default;

    virtual void OnStoreResourcesMultiplierChanged(float multiplier) = 0;
    virtual void OnStoreUpdated(std::shared_ptr<const StoreConfigInfo> store) = 0;
    // StorePageInfo holds only a name, so the store argument tells which store the page belongs
    // to.
    virtual void OnStorePageUpdated(std::shared_ptr<const StoreConfigInfo> store,
                                    std::shared_ptr<const StorePageInfo> page) = 0;
};

} // namespace platform::liveops

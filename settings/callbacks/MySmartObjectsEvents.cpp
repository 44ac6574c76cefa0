/*
 * Receives the live-ops callbacks, writes a log line for each and passes five of them on through
 * events that other code can subscribe to. The profile conflict is the one callback answered with
 * a call into the client. Objects may arrive null, and the small text helpers turn them into empty
 * text so the line can still be built. Where an object is passed on, the log line comes first,
 * because the pointer is then moved into the event.
 */
#include "settings/callbacks/MySmartObjectsEvents.h"

#include <optional>
#include <utility>

#include "core/utils/TextFormat.h"
#include "engine/runtime/Log.h"
#include "platform/liveops/LiveOpsClient.h"

namespace Balancy {

using platform::liveops::LiveOpsClient;

namespace {

// Solving a conflict with version type 1 keeps the device's copy.
constexpr int32_t kLocalVersion = 1;

// Gives empty text for a null object, so callers need not check the pointer. T must have a name
// member.
template <class T>
std::string NameOf(const std::shared_ptr<const T>& object) {
    return object ? object->name : std::string();
}

std::string Flag(bool value) { return value ? "True" : "False"; }

// Three outcomes: True, False, or empty text when the value is unknown. An optional holding false
// prints False.
std::string Flag(const std::optional<bool>& value) { return value ? Flag(*value) : std::string(); }

// An empty optional prints nothing, which keeps a missing price apart from a price of 0.
template <class T>
std::string Number(const std::optional<T>& value) {
    return value ? ZUDiru::Utils::TextFormat::ToString(ZUDiru::Utils::FormatArg(*value)) : std::string();
}

void Line(const std::string& text) { engine::Log::Message(text); }

}  // namespace

// Uses the shared client; the other constructor lets the caller supply one.
MySmartObjectsEvents::MySmartObjectsEvents() : MySmartObjectsEvents(LiveOpsClient::Instance()) {}

MySmartObjectsEvents::MySmartObjectsEvents(LiveOpsClient& client) : m_client(client) {}

void MySmartObjectsEvents::OnSystemProfileConflictAppeared() {
    Line("=> OnSystemProfileConflictAppeared");
    // The device's copy always wins; the service's differing copy is dropped, so say so.
    engine::Log::Warning("LiveOps profile conflict: keeping the device's copy of the profile");
    m_client.SolveProfileConflict(kLocalVersion);
}

void MySmartObjectsEvents::OnNewOfferActivated(OfferPtr offer) {
    // Both stay empty for a null offer, so nothing follows "Price = " and "Discount = ". The event
    // is still raised, with a null pointer, and subscribers must expect that.
    std::optional<float> price;
    std::optional<int32_t> discount;
    if (offer) {
        price = offer->priceUsd;
        discount = offer->discount;
    }
    Line("=> OnNewOfferActivated: " + NameOf(offer) + " ; Price = " + Number(price) + " ; Discount = " +
         Number(discount));
    // The move must follow the last read of offer; done earlier, it would leave the log line
    // without a name.
    OnNewOfferActivatedEvent.Invoke(std::move(offer));
}

void MySmartObjectsEvents::OnNewOfferGroupActivated(OfferGroupPtr group) {
    Line("=> OnNewOfferGroupActivated: " + NameOf(group));
    OnNewOfferGroupActivatedEvent.Invoke(std::move(group));
}

void MySmartObjectsEvents::OnOfferDeactivated(OfferPtr offer, bool wasPurchased) {
    Line("=> OnOfferDeactivated: " + NameOf(offer) + " ; wasPurchased = " + Flag(wasPurchased));
    OnOfferDeactivatedEvent.Invoke(std::move(offer), wasPurchased);
}

void MySmartObjectsEvents::OnOfferGroupDeactivated(OfferGroupPtr group, bool wasPurchased) {
    Line("=> OnOfferGroupDeactivated: " + NameOf(group) + " ; wasPurchased = " + Flag(wasPurchased));
    // Subscribers get only the group; wasPurchased goes to the log alone, unlike the event for a
    // single offer.
    OnOfferGroupDeactivatedEvent.Invoke(std::move(group));
}

// Game events are only logged; no event is raised for subscribers.
void MySmartObjectsEvents::OnNewEventActivated(std::shared_ptr<const platform::liveops::GameEventInfo> event) {
    Line("=> OnNewEventActivated: " + NameOf(event));
}

void MySmartObjectsEvents::OnEventDeactivated(std::shared_ptr<const platform::liveops::GameEventInfo> event) {
    Line("=> OnEventDeactivated: " + NameOf(event));
}

void MySmartObjectsEvents::OnOfferPurchased(OfferPtr offer) { Line("=> OnOfferPurchased: " + NameOf(offer)); }

void MySmartObjectsEvents::OnOfferGroupPurchased(OfferGroupPtr group,
                                                 std::shared_ptr<const platform::liveops::StoreItemInfo> storeItem) {
    Line("=> OnOfferGroupPurchased: " + NameOf(group) + " : storeItem = " + NameOf(storeItem));
}

void MySmartObjectsEvents::OnOfferFailedToPurchase(OfferPtr offer, const std::string& error) {
    Line("=> OnOfferFailedToPurchase: " + NameOf(offer) + " ; Error = " + error);
}

void MySmartObjectsEvents::OnStoreItemFailedToPurchase(
    std::shared_ptr<const platform::liveops::StoreItemInfo> storeItem, const std::string& error) {
    Line("=> OnOfferFailedToPurchase: " + NameOf(storeItem) + " ; Error = " + error);
}

void MySmartObjectsEvents::OnSegmentUpdated(std::shared_ptr<const platform::liveops::SegmentInfo> segment) {
    // A null segment gives nullopt, so IsIn prints as empty rather than False.
    Line("=> OnSegmentUpdated: " + NameOf(segment) + " ; IsIn = " + Flag(segment ? segment->isIn : std::nullopt));
}

void MySmartObjectsEvents::OnUserProfilesLoaded() { Line("=> OnUserProfilesLoaded()"); }

void MySmartObjectsEvents::OnSmartObjectsInitialized() {
    Line("=> OnSmartObjectsInitialized:  You can now make purchase, request all GameEvents, GameOffers, A/B Tests, "
         "etc...");
    OnSmartObjectsInitializedEvent.Invoke();
}

void MySmartObjectsEvents::OnAbTestStarted(std::shared_ptr<const platform::liveops::AbTestInfo> test) {
    // The texts used here are testName and variantName, which NameOf does not read, so null is
    // handled in place.
    Line("=> OnAbTestStarted: " + (test ? test->testName : std::string()) + " ; Variant = " +
         (test ? test->variantName : std::string()));
}

void MySmartObjectsEvents::OnAbTestEnded(std::shared_ptr<const platform::liveops::AbTestInfo> test) {
    Line("=> OnAbTestEnded: " + (test ? test->testName : std::string()));
}

// Clears each of the five events raised above. An event added later has to be cleared here too, or
// its subscribers carry over from one test to the next.
void MySmartObjectsEvents::ResetForTests() {
    OnNewOfferActivatedEvent.Clear();
    OnNewOfferGroupActivatedEvent.Clear();
    OnOfferGroupDeactivatedEvent.Clear();
    OnOfferDeactivatedEvent.Clear();
    OnSmartObjectsInitializedEvent.Clear();
}

}  // namespace Balancy

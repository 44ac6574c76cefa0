/*
 * Turns the type name written in a document into a fresh, empty model object. A constant table
 * pairs each listed model class's own kTypeName with a function that makes one instance of that
 * class; Create walks the table for a matching name and calls its function, and TypeNames lists
 * the names in table order. ModelStore::AddDocument depends on this: it passes an entry's "$type"
 * text to Create, then sets the id and loads the fields itself. The table is constant and nothing
 * here changes at run time, so lookups share no mutable state and need no set-up call first.
 */
#include "settings/liveops/ModelFactory.h"

#include <algorithm>
#include <array>

#include "settings/models/BoosterData.h"
#include "settings/models/LeagueData.h"
#include "settings/models/LevelCompleteRewardSettings.h"
#include "settings/models/VorlenItem.h"
#include "settings/models/VorlenStoreItem.h"
#include "settings/models/brushvale/BrushvaleData.h"
#include "settings/models/brushvale/BrushvaleSettings.h"
#include "settings/models/brushvale/PaintableData.h"
#include "settings/models/datasheets/QualityDataSheetSettings.h"
#include "settings/models/gameplay/AdSettings.h"
#include "settings/models/gameplay/Boosters.h"
#include "settings/models/gameplay/ChestReward.h"
#include "settings/models/gameplay/ContinueSettings.h"
#include "settings/models/gameplay/FTUE.h"
#include "settings/models/gameplay/RewardSettings.h"
#include "settings/models/inventory/Currency.h"
#include "settings/models/inventory/GameItem.h"
#include "settings/models/leaderboard/LeagueSettings.h"
#include "settings/models/leaderboard/Settings.h"
#include "settings/models/levels/Level.h"
#include "settings/models/levels/LevelOrder.h"
#include "settings/models/reward/RewardOrder.h"
#include "settings/models/settings/ads/Ads.h"
#include "settings/models/settings/ads/AdsBreakPopup.h"
#include "settings/models/settings/ads/AdsGeneral.h"
#include "settings/models/settings/ads/AdsInterstitial.h"
#include "settings/models/settings/ads/AdsInterstitialLocation.h"
#include "settings/models/settings/ads/AdsInterstitialSplashSettings.h"
#include "settings/models/settings/ads/AdsPlacementProviderWaterfall.h"
#include "settings/models/settings/ads/AdsPlayerAdScore.h"
#include "settings/models/settings/ads/AdsRewardAdBlockerSettings.h"
#include "settings/models/settings/ads/AdsRewardAds.h"
#include "settings/models/settings/ads/AdsScoreCoeficient.h"
#include "settings/models/settings/game/Audio.h"
#include "settings/models/settings/game/AudioGeneral.h"
#include "settings/models/settings/game/Connectivity.h"
#include "settings/models/settings/game/ForceConnectionPopup.h"
#include "settings/models/settings/game/GameCore.h"
#include "settings/models/settings/game/GameCoreGeneral.h"
#include "settings/models/settings/game/Rating.h"
#include "settings/models/settings/game/RatingGeneral.h"
#include "settings/models/settings/game/Survey.h"
#include "settings/models/settings/game/SurveyGeneral.h"
#include "settings/models/settings/game/XPromo.h"
#include "settings/models/settings/game/XPromoGeneral.h"
#include "settings/models/settings/mediation/AdsIronsourceAPSPlatform.h"
#include "settings/models/settings/mediation/AdsIronsourceAPSSettings.h"
#include "settings/models/settings/mediation/AdsIronsourceGeneral.h"
#include "settings/models/settings/mediation/AdsMAXPlatformAdUnity.h"
#include "settings/models/settings/mediation/AdsMAXWaterfallData.h"
#include "settings/models/settings/mediation/AdsMAXWaterfallPlatform.h"
#include "settings/models/settings/mediation/AdsMediatorIronsource.h"
#include "settings/models/settings/mediation/AdsMediatorMAX.h"
#include "settings/models/settings/mediation/AdsOstrel.h"
#include "settings/models/settings/mediation/AdsOstrelGeneral.h"
#include "settings/models/settings/services/Analytics.h"
#include "settings/models/settings/services/AnalyticsGeneral.h"
#include "settings/models/settings/services/AppsFlyer.h"
#include "settings/models/settings/services/AppsFlyerCustomEvents.h"
#include "settings/models/settings/services/AppsFlyerGeneral.h"
#include "settings/models/settings/services/GDPR.h"
#include "settings/models/settings/services/Huq.h"
#include "settings/models/settings/services/HuqGeneral.h"
#include "settings/models/settings/services/IDFA.h"
#include "settings/models/settings/services/PushNotifications.h"
#include "settings/models/settings/services/PushNotificationsGeneral.h"
#include "settings/models/settings/services/PushNotificationsMessage.h"
#include "settings/models/settings/services/UserConsentForms.h"
#include "settings/models/smartobjects/GameStore.h"
#include "settings/models/smartobjects/ImageReference.h"
#include "settings/models/smartobjects/InAppProduct.h"
#include "settings/models/smartobjects/Item.h"
#include "settings/models/smartobjects/ItemWithAmount.h"
#include "settings/models/smartobjects/Price.h"
#include "settings/models/smartobjects/Reward.h"
#include "settings/models/smartobjects/StoreItem.h"
#include "settings/models/smartobjects/StorePage.h"
#include "settings/models/smartobjects/StoreSlot.h"
#include "settings/models/store/Product.h"
#include "settings/models/store/ProductRestore.h"

namespace Balancy {

namespace {

// One row of the table. It is made of a view and a plain function pointer so that a row can be a
// compile-time constant; a std::function or std::string member would need run-time construction
// and could not take its place so simply. To make a new model class loadable, include its header
// above and add an Entry line for it to kKinds. Without that line Create returns null for its
// name, and ModelStore reports its entries as an unknown type and leaves them out.
struct Kind {
    // Does not own its text. Because the table is constexpr, the characters have to live in static
    // storage, as the literal handed to BALANCY_MODEL does, so copies of this view stay valid for
    // the whole run.
    std::string_view typeName;
    // Gives a new object at each call, owned by the returned pointer alone. Must not be null,
    // since Create calls it without a check.
    std::shared_ptr<Models::BaseModel> (*create)();
};

// Builds the row for T at compile time. T needs a static constexpr kTypeName, a default
// constructor and public derivation from BaseModel, otherwise the table does not compile. A class
// deriving from another model needs its own kTypeName, which BALANCY_DERIVED_MODEL declares; if it
// only inherited the base's, two rows would carry the same name and Create would reach just the
// earlier one.
template <class T>
constexpr Kind Entry() {
    // The lambda captures nothing, which is what lets it convert to the plain function pointer in
    // Kind; T is fixed by the template instead. The pointer is converted to BaseModel inside the
    // lambda because the function pointer type demands exactly that return type. The control block
    // made by make_shared still remembers T, so the right destructor runs when the last owner lets
    // go.
    return Kind{T::kTypeName, [] { return std::shared_ptr<Models::BaseModel>(std::make_shared<T>()); }};
}

// Every model type of the schema, the client library's own first.
constexpr auto kKinds = std::to_array<Kind>({
        Entry<Balancy::Models::SmartObjects::ImageReference>(),
        Entry<Balancy::Models::SmartObjects::Item>(),
        Entry<Balancy::Models::SmartObjects::InAppProduct>(),
        Entry<Balancy::Models::SmartObjects::ItemWithAmount>(),
        Entry<Balancy::Models::SmartObjects::Reward>(),
        Entry<Balancy::Models::SmartObjects::Price>(),
        Entry<Balancy::Models::SmartObjects::StoreItem>(),
        Entry<Balancy::Models::SmartObjects::StoreSlot>(),
        Entry<Balancy::Models::SmartObjects::StorePage>(),
        Entry<Balancy::Models::SmartObjects::GameStore>(),
        Entry<Balancy::Models::LevelCompleteRewardSettings>(),
        Entry<Balancy::Models::BoosterData>(),
        Entry<Balancy::Models::LeagueData>(),
        Entry<Balancy::Models::VorlenItem>(),
        Entry<Balancy::Models::VorlenStoreItem>(),
        Entry<Balancy::Models::Gameplay::ChestReward>(),
        Entry<Balancy::Models::Gameplay::RewardSettings>(),
        Entry<Balancy::Models::Gameplay::ContinueSettings>(),
        Entry<Balancy::Models::Gameplay::FTUE>(),
        Entry<Balancy::Models::Gameplay::Boosters>(),
        Entry<Balancy::Models::Gameplay::AdSettings>(),
        Entry<Balancy::Models::VLBrushvale::PaintableData>(),
        Entry<Balancy::Models::VLBrushvale::BrushvaleData>(),
        Entry<Balancy::Models::VLBrushvale::BrushvaleSettings>(),
        Entry<Balancy::Models::LevelDataManager::Level>(),
        Entry<Balancy::Models::LevelDataManager::LevelOrder>(),
        Entry<Balancy::Models::VLLeaderboard::Settings>(),
        Entry<Balancy::Models::VLLeaderboard::LeagueSettings>(),
        Entry<Balancy::Models::Inventory::Currency>(),
        Entry<Balancy::Models::Inventory::GameItem>(),
        Entry<Balancy::Models::Store::ProductRestore>(),
        Entry<Balancy::Models::Store::Product>(),
        Entry<Balancy::Models::VLDataSheets::QualityDataSheetSettings>(),
        Entry<Balancy::Models::VLReward::RewardOrder>(),
        Entry<Balancy::Models::Settings::Core::Ads>(),
        Entry<Balancy::Models::Settings::Core::AdsGeneral>(),
        Entry<Balancy::Models::Settings::Core::AdsInterstitial>(),
        Entry<Balancy::Models::Settings::Core::AdsInterstitialLocation>(),
        Entry<Balancy::Models::Settings::Core::AdsInterstitialSplashSettings>(),
        Entry<Balancy::Models::Settings::Core::AdsBreakPopup>(),
        Entry<Balancy::Models::Settings::Core::AdsPlacementProviderWaterfall>(),
        Entry<Balancy::Models::Settings::Core::AdsRewardAds>(),
        Entry<Balancy::Models::Settings::Core::AdsRewardAdBlockerSettings>(),
        Entry<Balancy::Models::Settings::Core::AdsPlayerAdScore>(),
        Entry<Balancy::Models::Settings::Core::AdsScoreCoeficient>(),
        Entry<Balancy::Models::Settings::Core::AdsOstrel>(),
        Entry<Balancy::Models::Settings::Core::AdsOstrelGeneral>(),
        Entry<Balancy::Models::Settings::Core::AdsMediatorIronsource>(),
        Entry<Balancy::Models::Settings::Core::AdsIronsourceGeneral>(),
        Entry<Balancy::Models::Settings::Core::AdsIronsourceAPSSettings>(),
        Entry<Balancy::Models::Settings::Core::AdsIronsourceAPSPlatform>(),
        Entry<Balancy::Models::Settings::Core::AdsMediatorMAX>(),
        Entry<Balancy::Models::Settings::Core::AdsMAXWaterfallData>(),
        Entry<Balancy::Models::Settings::Core::AdsMAXWaterfallPlatform>(),
        Entry<Balancy::Models::Settings::Core::AdsMAXPlatformAdUnity>(),
        Entry<Balancy::Models::Settings::Core::Analytics>(),
        Entry<Balancy::Models::Settings::Core::AnalyticsGeneral>(),
        Entry<Balancy::Models::Settings::Core::AppsFlyer>(),
        Entry<Balancy::Models::Settings::Core::AppsFlyerGeneral>(),
        Entry<Balancy::Models::Settings::Core::AppsFlyerCustomEvents>(),
        Entry<Balancy::Models::Settings::Core::UserConsentForms>(),
        Entry<Balancy::Models::Settings::Core::GDPR>(),
        Entry<Balancy::Models::Settings::Core::IDFA>(),
        Entry<Balancy::Models::Settings::Core::Huq>(),
        Entry<Balancy::Models::Settings::Core::HuqGeneral>(),
        Entry<Balancy::Models::Settings::Core::PushNotifications>(),
        Entry<Balancy::Models::Settings::Core::PushNotificationsGeneral>(),
        Entry<Balancy::Models::Settings::Core::PushNotificationsMessage>(),
        Entry<Balancy::Models::Settings::Core::Audio>(),
        Entry<Balancy::Models::Settings::Core::AudioGeneral>(),
        Entry<Balancy::Models::Settings::Core::Connectivity>(),
        Entry<Balancy::Models::Settings::Core::ForceConnectionPopup>(),
        Entry<Balancy::Models::Settings::Core::GameCore>(),
        Entry<Balancy::Models::Settings::Core::GameCoreGeneral>(),
        Entry<Balancy::Models::Settings::Core::Rating>(),
        Entry<Balancy::Models::Settings::Core::RatingGeneral>(),
        Entry<Balancy::Models::Settings::Core::Survey>(),
        Entry<Balancy::Models::Settings::Core::SurveyGeneral>(),
        Entry<Balancy::Models::Settings::Core::XPromo>(),
        Entry<Balancy::Models::Settings::Core::XPromoGeneral>(),
});

}  // namespace

// Compares the name with one row after another and makes the model of the first match. The
// comparison is exact, so a name that differs in case or has a trailing space is unknown. The
// model comes back with its members at their defaults and without an id from here: the caller sets
// the id and loads the fields, as ModelStore::AddDocument does. The pointer is to a non-const
// model for that reason, and the store keeps it as const afterwards.
std::shared_ptr<Models::BaseModel> ModelFactory::Create(std::string_view typeName) {
    // A linear scan, run once for each document entry that has a valid "$type" and "$id". The cost
    // grows with entries times rows, and the order of rows matters only if two were to share a
    // name.
    for (const Kind& kind : kKinds) {
        if (kind.typeName == typeName) return kind.create();
    }
    // Null is the ordinary answer for an unknown name, not an exception, so a document naming a
    // type this program lacks loses just those entries. Callers must test the result before using
    // it.
    return nullptr;
}

// Builds a new vector at each call, in the order of the table. The vector belongs to the caller,
// while the views in it point at the static type names and outlive it. No model is created on the
// way.
std::vector<std::string_view> ModelFactory::TypeNames() {
    std::vector<std::string_view> names;
    for (const Kind& kind : kKinds) names.push_back(kind.typeName);
    return names;
}

}  // namespace Balancy

/*
 * Builds the whole settings tree in one pass: a static getter hands over each LiveOps model, Adapt
 * wraps it in a new section adapter, and the matching setter stores the result. Nulls are not
 * filtered here, because Adapt makes the adapter either way and leaves an absent model to that
 * adapter's constructor. No section reads another, so the order of the lines carries no meaning.
 */
#include "settings/adapters/BalancySettingsAdapter.h"

#include "settings/adapters/AdapterSupport.h"
#include "settings/adapters/ads/AdsAdapter.h"
#include "settings/adapters/game/AudioAdapter.h"
#include "settings/adapters/game/ConnectivityAdapter.h"
#include "settings/adapters/game/GameCoreAdapter.h"
#include "settings/adapters/game/RatingAdapter.h"
#include "settings/adapters/game/SurveyAdapter.h"
#include "settings/adapters/game/XPromoAdapter.h"
#include "settings/adapters/mediation/AdsMediatorIronsourceAdapter.h"
#include "settings/adapters/mediation/AdsMediatorMAXAdapter.h"
#include "settings/adapters/mediation/AdsMediatorOstrelAdapter.h"
#include "settings/adapters/services/AnalyticsAdapter.h"
#include "settings/adapters/services/AppsFlyerAdapter.h"
#include "settings/adapters/services/HuqAdapter.h"
#include "settings/adapters/services/PushNotificationsAdapter.h"
#include "settings/adapters/services/UserConsentFormsAdapter.h"
#include "settings/liveops/DataEditor.h"

namespace VLGameSettings {

using namespace Adapters;
using Models = Balancy::DataEditor::Settings::Core;

// Construct this once the LiveOps models are loaded: a getter that yields null now leaves its
// section on defaults for the life of the tree, and a model that arrives later is seen only by a
// newly built tree.
BalancySettingsAdapter::BalancySettingsAdapter() {
    SetAds(Adapt<AdsAdapter>(Models::Ads()));
    SetAdsMediatorOstrel(Adapt<AdsMediatorOstrelAdapter>(Models::AdsOstrel()));
    SetAdSettingsIronSource(Adapt<AdsMediatorIronsourceAdapter>(Models::AdsMediatorIronsource()));
    SetAdsMediatorMAX(Adapt<AdsMediatorMAXAdapter>(Models::AdsMediatorMAX()));
    SetAudio(Adapt<AudioAdapter>(Models::Audio()));
    SetAnalytics(Adapt<AnalyticsAdapter>(Models::Analytics()));
    SetAppsFlyer(Adapt<AppsFlyerAdapter>(Models::AppsFlyer()));
    SetConnectivity(Adapt<ConnectivityAdapter>(Models::Connectivity()));
    SetGameCore(Adapt<GameCoreAdapter>(Models::GameCore()));
    SetUserConsentForms(Adapt<UserConsentFormsAdapter>(Models::UserConsentForms()));
    SetPushNotifications(Adapt<PushNotificationsAdapter>(Models::PushNotifications()));
    SetRating(Adapt<RatingAdapter>(Models::Rating()));
    SetSurvey(Adapt<SurveyAdapter>(Models::Survey()));
    SetHuq(Adapt<HuqAdapter>(Models::Huq()));
    SetXPromo(Adapt<XPromoAdapter>(Models::XPromo()));
}

}  // namespace VLGameSettings

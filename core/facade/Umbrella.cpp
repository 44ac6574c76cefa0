/*
 * Keeps the process-wide access objects in one function-local static and lends out raw pointers to
 * them. Start-up code fills the slots through the Initialise and Publish functions, which leave a
 * filled slot alone, and the getters just read them. ReleaseAll empties every slot, after which
 * each can be filled again. A pointer from a getter may dangle after that, so callers should fetch
 * it when needed rather than keep it.
 */
#include "core/facade/Umbrella.h"

#include <memory>
#include <utility>

#include "core/facade/AdsAccess.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/GameCoreAccess.h"
#include "core/settings/GameSettingsAccess.h"

namespace ZUDiru {

namespace {

// One slot per service group, where null means not published. The unique_ptr slots need complete
// types to delete their objects, which is why the access headers are included above.
struct Instance {
    std::unique_ptr<Umbrella::AdsAccess> ads;
    std::unique_ptr<Umbrella::AnalyticsAccess> analytics;
    std::unique_ptr<Umbrella::CoreAccess> core;
    std::unique_ptr<Umbrella::GameCoreAccess> gameCore;
    std::unique_ptr<Umbrella::GameSettingsAccess> gameSettings;
    // Incomplete here: shared_ptr keeps the deleter of the folder that made them.
    std::shared_ptr<Umbrella::AudioAccess> audio;
    std::shared_ptr<Umbrella::HapticsAccess> haptics;
    std::shared_ptr<Umbrella::LocalisationAccess> localisation;
    std::shared_ptr<Umbrella::RatingAccess> rating;
};

// Built on the first call, so it also works when called from another static's constructor. Objects
// not released by then are destroyed at process exit.
Instance& TheInstance() {
    static Instance instance;
    return instance;
}

}  // namespace

// This getter and those below lend the pointer without sharing ownership, even for the groups held
// by shared_ptr.
Umbrella::AdsAccess* Umbrella::Ads() { return TheInstance().ads.get(); }
Umbrella::AnalyticsAccess* Umbrella::Analytics() { return TheInstance().analytics.get(); }
Umbrella::CoreAccess* Umbrella::Core() { return TheInstance().core.get(); }
Umbrella::GameCoreAccess* Umbrella::GameCore() { return TheInstance().gameCore.get(); }
Umbrella::GameSettingsAccess* Umbrella::GameSettings() { return TheInstance().gameSettings.get(); }
Umbrella::AudioAccess* Umbrella::Audio() { return TheInstance().audio.get(); }
Umbrella::HapticsAccess* Umbrella::Haptics() { return TheInstance().haptics.get(); }
Umbrella::LocalisationAccess* Umbrella::Localisation() { return TheInstance().localisation.get(); }
Umbrella::RatingAccess* Umbrella::Rating() { return TheInstance().rating.get(); }

// When the slot is taken, the handed-in pointer is simply let go on return, which destroys the new
// access object if nobody else holds it. The other Publish functions work the same way.
void Umbrella::PublishAudioAccess(std::shared_ptr<AudioAccess> access) {
    if (!TheInstance().audio) TheInstance().audio = std::move(access);
}
void Umbrella::PublishHapticsAccess(std::shared_ptr<HapticsAccess> access) {
    if (!TheInstance().haptics) TheInstance().haptics = std::move(access);
}
void Umbrella::PublishLocalisationAccess(std::shared_ptr<LocalisationAccess> access) {
    if (!TheInstance().localisation) TheInstance().localisation = std::move(access);
}
void Umbrella::PublishRatingAccess(std::shared_ptr<RatingAccess> access) {
    if (!TheInstance().rating) TheInstance().rating = std::move(access);
}

// The handle itself is not checked, so even an empty one fills the slot and makes later calls do
// nothing until ReleaseAll.
void Umbrella::InitialiseAdsUmbrella(engine::Handle<VLAds::Ads::AdsManager> adsManager) {
    if (TheInstance().ads) return;
    TheInstance().ads = std::make_unique<AdsAccess>(std::move(adsManager));
}

void Umbrella::InitialiseAnalyticsUmbrella(VLAnalytics::Analytics::AnalyticsManager* analyticsManager) {
    // AnalyticsAccess is built from a reference, so a null pointer must be stopped before it is
    // dereferenced. The slot then stays empty, and a later call with a real manager can still fill
    // it.
    if (TheInstance().analytics || !analyticsManager) return;
    TheInstance().analytics = std::make_unique<AnalyticsAccess>(*analyticsManager);
}

void Umbrella::InitialiseCoreUmbrella(CoreRequests::CoreRequestsHandler* coreRequestsHandler,
                                      SaveData::SaveDataManager* saveDataManager, EventsQueue* eventsQueue,
                                      Stats::UseStatsManager* useStatsManager,
                                      engine::Handle<Utils::DeviceSettingsManager> deviceSettingsManager,
                                      Utils::LocalPushNotificationManager* localPushNotificationManager,
                                      UI::CoreUI* coreUI, Network::NetworkSettingsManager* networkSettingsManager,
                                      engine::Handle<Input::VLInputController> inputController,
                                      IDFA::VLIDFAManager* idfaManager, engine::Handle<ServerInterface> playerServer) {
    // Tested before the handles are moved from, so a repeated call builds nothing and leaves the
    // first object as it was.
    if (TheInstance().core) return;
    // None of the services is checked here; whatever is null at this point is passed on to
    // CoreAccess as null.
    TheInstance().core = std::make_unique<CoreAccess>(
        coreRequestsHandler, saveDataManager, eventsQueue, useStatsManager, std::move(deviceSettingsManager),
        localPushNotificationManager, coreUI, networkSettingsManager, std::move(inputController), idfaManager,
        std::move(playerServer));
}

// Null services are accepted, since GameCoreAccess guards its calls. They are fixed at this first
// call, though: a tracker created afterwards is not picked up, so the services must exist before
// this runs.
void Umbrella::InitialiseGameCoreUmbrella(VLGameCore::LoadGame::VLLoadManager* loadManager,
                                          VLGameCore::Progress::ProgressManager* progressManager,
                                          VLGameCore::Bank::BaseBank* baseBank) {
    if (TheInstance().gameCore) return;
    TheInstance().gameCore = std::make_unique<GameCoreAccess>(loadManager, progressManager, baseBank);
}

void Umbrella::InitialiseGameSettingsUmbrella(VLGameSettings::GameSettingsManager* gameSettingsManager) {
    if (TheInstance().gameSettings) return;
    TheInstance().gameSettings = std::make_unique<GameSettingsAccess>(gameSettingsManager);
}

// Each reset clears its slot before destroying the object, so a destructor that asks for its own
// group gets null, while groups further down the list are still available. For the first four,
// reset only drops this reference, and another holder of the shared_ptr would keep the object
// alive.
void Umbrella::ReleaseAll() {
    Instance& instance = TheInstance();
    instance.audio.reset();
    instance.haptics.reset();
    instance.localisation.reset();
    instance.rating.reset();
    instance.ads.reset();
    instance.analytics.reset();
    instance.core.reset();
    instance.gameCore.reset();
    instance.gameSettings.reset();
}

// Emptying the slots lets the next test publish its own objects, which would otherwise lose to the
// first ones.
void Umbrella::ResetForTests() { ReleaseAll(); }

}  // namespace ZUDiru

#pragma once

#include <memory>

#include "engine/scene/Handle.h"

namespace ZUDiru {
class EventsQueue;
class ServerInterface;
namespace SaveData {
class SaveDataManager;
}
namespace CoreRequests {
class CoreRequestsHandler;
}
namespace Stats {
class UseStatsManager;
}
namespace Utils {
class DeviceSettingsManager;
class LocalPushNotificationManager;
}  // namespace Utils
namespace UI {
class CoreUI;
}
namespace Network {
class NetworkSettingsManager;
}
namespace Input {
class VLInputController;
}
namespace IDFA {
class VLIDFAManager;
}
}  // namespace ZUDiru

namespace VLAds::Ads {
class AdsManager;
}

namespace VLAnalytics::Analytics {
class AnalyticsManager;
}

namespace VLGameSettings {
class GameSettingsManager;
}

namespace VLGameCore {
namespace LoadGame {
class VLLoadManager;
}
namespace Progress {
class ProgressManager;
}
namespace Bank {
class BaseBank;
}
}  // namespace VLGameCore

namespace ZUDiru {

// The one door to the SDK's services: one access object per service group,
// each absent until the start-up step that creates its service has published
// it. The first initialisation of a group wins for the process. The services
// stay owned by the start-up object. Main thread only.
//
// The access classes are defined in core/CoreAccess.h, core/AdsAccess.h and
// core/GameCoreAccess.h.
class Umbrella {
public:
    class AdsAccess;
    class AnalyticsAccess;
    class CoreAccess;
    class GameCoreAccess;
    class GameSettingsAccess;
    // Defined with their services in presentation/.
    class AudioAccess;
    class HapticsAccess;
    class LocalisationAccess;
    class RatingAccess;

    Umbrella() = delete;

    // Null until published.
    static AdsAccess* Ads();
    static AnalyticsAccess* Analytics();
    static CoreAccess* Core();
    static GameCoreAccess* GameCore();
    static GameSettingsAccess* GameSettings();
    static AudioAccess* Audio();
    static HapticsAccess* Haptics();
    static LocalisationAccess* Localisation();
    static RatingAccess* Rating();

    // Publishing of the access objects defined above core: their services'
    // initialisers build the access object and hand it in here. The first one wins.
    static void PublishAudioAccess(std::shared_ptr<AudioAccess> access);
    static void PublishHapticsAccess(std::shared_ptr<HapticsAccess> access);
    static void PublishLocalisationAccess(std::shared_ptr<LocalisationAccess> access);
    static void PublishRatingAccess(std::shared_ptr<RatingAccess> access);

    static void InitialiseAdsUmbrella(engine::Handle<VLAds::Ads::AdsManager> adsManager);
    // A null hub publishes nothing.
    static void InitialiseAnalyticsUmbrella(VLAnalytics::Analytics::AnalyticsManager* analyticsManager);
    static void InitialiseCoreUmbrella(CoreRequests::CoreRequestsHandler* coreRequestsHandler,
                                       SaveData::SaveDataManager* saveDataManager, EventsQueue* eventsQueue,
                                       Stats::UseStatsManager* useStatsManager,
                                       engine::Handle<Utils::DeviceSettingsManager> deviceSettingsManager,
                                       Utils::LocalPushNotificationManager* localPushNotificationManager,
                                       UI::CoreUI* coreUI, Network::NetworkSettingsManager* networkSettingsManager,
                                       engine::Handle<Input::VLInputController> inputController,
                                       IDFA::VLIDFAManager* idfaManager, engine::Handle<ServerInterface> playerServer);
    static void InitialiseGameCoreUmbrella(VLGameCore::LoadGame::VLLoadManager* loadManager,
                                           VLGameCore::Progress::ProgressManager* progressManager,
                                           VLGameCore::Bank::BaseBank* baseBank);
    // A null manager still publishes an access object; it answers neutral values.
    static void InitialiseGameSettingsUmbrella(VLGameSettings::GameSettingsManager* gameSettingsManager);

    // Drops every access object. The start-up object calls it when it goes,
    // so nothing keeps pointing at its services.
    static void ReleaseAll();
    static void ResetForTests();
};

}  // namespace ZUDiru

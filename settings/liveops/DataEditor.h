#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/liveops/ModelStore.h"
#include "settings/models/brushvale/BrushvaleData.h"
#include "settings/models/brushvale/BrushvaleSettings.h"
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
#include "settings/models/settings/game/Audio.h"
#include "settings/models/settings/game/Connectivity.h"
#include "settings/models/settings/game/GameCore.h"
#include "settings/models/settings/game/Rating.h"
#include "settings/models/settings/game/Survey.h"
#include "settings/models/settings/game/XPromo.h"
#include "settings/models/settings/mediation/AdsMediatorIronsource.h"
#include "settings/models/settings/mediation/AdsMediatorMAX.h"
#include "settings/models/settings/mediation/AdsOstrel.h"
#include "settings/models/settings/services/Analytics.h"
#include "settings/models/settings/services/AppsFlyer.h"
#include "settings/models/settings/services/Huq.h"
#include "settings/models/settings/services/PushNotifications.h"
#include "settings/models/settings/services/UserConsentForms.h"
#include "settings/models/smartobjects/GameStore.h"
#include "settings/models/store/Product.h"
#include "settings/models/store/ProductRestore.h"

namespace platform::liveops {
class LiveOpsClient;
}

namespace Balancy {

template <class T>
using ModelPtr = std::shared_ptr<const T>;
template <class T>
using ModelList = std::vector<std::shared_ptr<const T>>;

// The game's LiveOps schema: typed static access to the models, by section.
// The sections are filled each time the client asks for the models to be
// prepared (at start and when downloaded documents change) and replaced as a
// whole; a singleton is null until then and when the data hold no model of
// its type. Lists are copies: a caller keeps what it read. Main thread only.
class DataEditor {
public:
    class Gameplay {
    public:
        static ModelPtr<Models::Gameplay::ChestReward> ChestReward();
        static ModelPtr<Models::Gameplay::RewardSettings> RewardSettings();
        static ModelPtr<Models::Gameplay::ContinueSettings> ContinueSettings();
        static ModelPtr<Models::Gameplay::FTUE> FTUE();
        static ModelPtr<Models::Gameplay::Boosters> Boosters();
        static ModelPtr<Models::Gameplay::AdSettings> AdSettings();
    };
    class VLBrushvale {
    public:
        static ModelList<Models::VLBrushvale::BrushvaleData> BrushvaleData();
        static ModelPtr<Models::VLBrushvale::BrushvaleSettings> BrushvaleSettings();
    };
    class LevelDataManager {
    public:
        static ModelList<Models::LevelDataManager::Level> Levels();
        static ModelPtr<Models::LevelDataManager::LevelOrder> LevelOrder();
    };
    class VLLeaderboard {
    public:
        static ModelPtr<Models::VLLeaderboard::Settings> Settings();
        static ModelPtr<Models::VLLeaderboard::LeagueSettings> LeagueSettings();
    };
    class Inventory {
    public:
        static ModelList<Models::Inventory::Currency> Currencies();
        static ModelList<Models::Inventory::GameItem> GameItems();
    };
    class Store {
    public:
        static ModelList<Models::Store::ProductRestore> ProductRestores();
        static ModelList<Models::Store::Product> Products();
    };
    class VLDataSheets {
    public:
        static ModelPtr<Models::VLDataSheets::QualityDataSheetSettings> QualityDataSheetSettings();
    };
    class VLReward {
    public:
        static ModelPtr<Models::VLReward::RewardOrder> RewardOrder();
    };
    class Settings {
    public:
        class Core {
        public:
            static ModelPtr<Models::Settings::Core::AdsMediatorMAX> AdsMediatorMAX();
            static ModelPtr<Models::Settings::Core::AdsMediatorIronsource> AdsMediatorIronsource();
            static ModelPtr<Models::Settings::Core::AdsOstrel> AdsOstrel();
            static ModelPtr<Models::Settings::Core::Analytics> Analytics();
            static ModelPtr<Models::Settings::Core::Audio> Audio();
            static ModelPtr<Models::Settings::Core::PushNotifications> PushNotifications();
            static ModelPtr<Models::Settings::Core::Connectivity> Connectivity();
            static ModelPtr<Models::Settings::Core::GameCore> GameCore();
            static ModelPtr<Models::Settings::Core::Rating> Rating();
            static ModelPtr<Models::Settings::Core::AppsFlyer> AppsFlyer();
            static ModelPtr<Models::Settings::Core::XPromo> XPromo();
            static ModelPtr<Models::Settings::Core::Huq> Huq();
            static ModelPtr<Models::Settings::Core::Survey> Survey();
            static ModelPtr<Models::Settings::Core::UserConsentForms> UserConsentForms();
            static ModelPtr<Models::Settings::Core::Ads> Ads();
        };
    };

    // The client library's own default store (pages and slots); null without one.
    static ModelPtr<Models::SmartObjects::GameStore> DefaultStore();

    // The profile hooks of the client's storage; Init registers those set.
    struct ProfileHooks {
        std::function<void(const std::string& userId)> completeUserChange;
        std::function<void(const std::string& userId, std::function<void()> done)> resetAllProfiles;
        std::function<void(const std::string& userId, bool skipServerLoading)> preload;
        // The last step of preparing the models: an old offline profile moves over.
        std::function<void()> migrateOfflineProfile;
    };
    static void SetProfileHooks(ProfileHooks hooks);

    // Registers the storage hooks with the client (the process client by default).
    static void Init();
    static void Init(platform::liveops::LiveOpsClient& client);

    // The preparation hook: parses the client's documents into a new model
    // store, makes it the one references resolve against, fills the sections.
    static void PrepareModelsAndData();
    // Fills the sections from the current store.
    static void PrepareGeneratedData();

    // The model with that id when it is a T; null for an empty id, an id not in the data, another type.
    template <class T>
    static ModelPtr<T> GetModelByUnnyId(const std::string& id) {
        return ModelLookup::Find<T>(id);
    }

    // The documents of the schema, in the order they are parsed.
    static const std::vector<std::string>& DocumentNames();
    // A document the game can use: JSON {"models": [...]} holding at least one
    // model of each type the game needs from that document (RequiredTypes).
    static bool IsValidDocument(const std::string& name, const std::string& text);
    // The "$type"s a document must hold: the singletons the game reads from it,
    // and the lists it cannot play without (levels, currencies).
    static const std::vector<std::string>& RequiredTypes(const std::string& name);

    // Back to nothing prepared, no client, no hooks (tests).
    static void ResetForTests();
};

}  // namespace Balancy

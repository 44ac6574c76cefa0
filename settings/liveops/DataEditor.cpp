/*
 * Keeps the current LiveOps models in one immutable Sections object and serves them through static
 * getters. Init records the client and registers a hook; when the client calls it,
 * PrepareModelsAndData parses the documents into a model store, makes that store current, and
 * PrepareGeneratedData builds new Sections from it. IsValidDocument judges a single document's
 * text on its own, without touching this state. The client pointer, the profile hooks and the
 * current Sections live in function-local statics, so SetProfileHooks has to run before Init for
 * its hooks to reach the client.
 */
#include "settings/liveops/DataEditor.h"

#include <map>
#include <set>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/json/JsonSerializer.h"
#include "platform/liveops/LiveOpsClient.h"

namespace Balancy {

using ZUDiru::Debugging::Debugger;
namespace Core = Models::Settings::Core;

namespace {

// One filling of the sections, replaced as a whole.
struct Sections {
    // The pointers start null and the lists empty, so a default-built Sections stands for nothing
    // loaded. A new field also needs a line in PrepareGeneratedData, or it stays that way.
    ModelPtr<Models::Gameplay::ChestReward> chestReward;
    ModelPtr<Models::Gameplay::RewardSettings> rewardSettings;
    ModelPtr<Models::Gameplay::ContinueSettings> continueSettings;
    ModelPtr<Models::Gameplay::FTUE> ftue;
    ModelPtr<Models::Gameplay::Boosters> boosters;
    ModelPtr<Models::Gameplay::AdSettings> adSettings;
    // Lists hold shared pointers, so a getter's copy duplicates the pointers and not the models.
    ModelList<Models::VLBrushvale::BrushvaleData> brushvaleData;
    ModelPtr<Models::VLBrushvale::BrushvaleSettings> brushvaleSettings;
    ModelList<Models::LevelDataManager::Level> levels;
    ModelPtr<Models::LevelDataManager::LevelOrder> levelOrder;
    ModelPtr<Models::VLLeaderboard::Settings> leaderboardSettings;
    ModelPtr<Models::VLLeaderboard::LeagueSettings> leagueSettings;
    ModelList<Models::Inventory::Currency> currencies;
    ModelList<Models::Inventory::GameItem> gameItems;
    ModelList<Models::Store::ProductRestore> productRestores;
    ModelList<Models::Store::Product> products;
    ModelPtr<Models::VLDataSheets::QualityDataSheetSettings> qualityDataSheetSettings;
    ModelPtr<Models::VLReward::RewardOrder> rewardOrder;
    ModelPtr<Core::AdsMediatorMAX> adsMediatorMAX;
    ModelPtr<Core::AdsMediatorIronsource> adsMediatorIronsource;
    ModelPtr<Core::AdsOstrel> adsOstrel;
    ModelPtr<Core::Analytics> analytics;
    ModelPtr<Core::Audio> audio;
    ModelPtr<Core::PushNotifications> pushNotifications;
    ModelPtr<Core::Connectivity> connectivity;
    ModelPtr<Core::GameCore> gameCore;
    ModelPtr<Core::Rating> rating;
    ModelPtr<Core::AppsFlyer> appsFlyer;
    ModelPtr<Core::XPromo> xPromo;
    ModelPtr<Core::Huq> huq;
    ModelPtr<Core::Survey> survey;
    ModelPtr<Core::UserConsentForms> userConsentForms;
    ModelPtr<Core::Ads> ads;
    ModelPtr<Models::SmartObjects::GameStore> defaultStore;
};

// Returns the holder by reference so that a new filling can be assigned to it. It starts with an
// empty Sections instead of null, which lets getters run before anything is prepared.
std::shared_ptr<const Sections>& Current() {
    static std::shared_ptr<const Sections> sections = std::make_shared<const Sections>();
    return sections;
}

// Dereferences without a check, so Current must never be set to null. The reference is good only
// until the next filling; the getters copy their field out at once.
const Sections& Read() { return *Current(); }

// Null until Init. The pointer does not own the client, which must therefore outlive later calls
// to PrepareModelsAndData.
platform::liveops::LiveOpsClient*& Client() {
    static platform::liveops::LiveOpsClient* client = nullptr;
    return client;
}

// Holds the hooks between SetProfileHooks and their two uses: Init copies three of them to the
// client, while migrateOfflineProfile is looked up at each preparation.
DataEditor::ProfileHooks& Hooks() {
    static DataEditor::ProfileHooks hooks;
    return hooks;
}

// The one model of a type; a second one is reported and ignored.
template <class T>
ModelPtr<T> One(const ModelStore& store) {
    // Only a warning: the model is still returned, so duplicates do not empty the section.
    if (store.CountOfType(T::kTypeName) > 1)
        Debugger::Warning("LiveOps data: more than one " + std::string(T::kTypeName) + "; the first is used",
                          SharedSystems::SERVER);
    return store.Singleton<T>();
}

}  // namespace

// Defines one getter that returns a copy of a Sections field. For example, the arguments Gameplay,
// a type, FTUE and ftue give DataEditor::Gameplay::FTUE() returning Read().ftue. The type must not
// contain a bare comma, since the preprocessor would split it into two arguments.
#define BALANCY_SECTION_GETTER(Section, Type, Name, field) \
    Type DataEditor::Section::Name() { return Read().field; }

// Each use must match a getter declared in the header. The return type stands before the qualified
// name, so it is looked up in namespace Balancy: there Core means the alias above, not the nested
// class DataEditor::Settings::Core.
BALANCY_SECTION_GETTER(Gameplay, ModelPtr<Models::Gameplay::ChestReward>, ChestReward, chestReward)
BALANCY_SECTION_GETTER(Gameplay, ModelPtr<Models::Gameplay::RewardSettings>, RewardSettings, rewardSettings)
BALANCY_SECTION_GETTER(Gameplay, ModelPtr<Models::Gameplay::ContinueSettings>, ContinueSettings, continueSettings)
BALANCY_SECTION_GETTER(Gameplay, ModelPtr<Models::Gameplay::FTUE>, FTUE, ftue)
BALANCY_SECTION_GETTER(Gameplay, ModelPtr<Models::Gameplay::Boosters>, Boosters, boosters)
BALANCY_SECTION_GETTER(Gameplay, ModelPtr<Models::Gameplay::AdSettings>, AdSettings, adSettings)
BALANCY_SECTION_GETTER(VLBrushvale, ModelList<Models::VLBrushvale::BrushvaleData>, BrushvaleData, brushvaleData)
BALANCY_SECTION_GETTER(VLBrushvale, ModelPtr<Models::VLBrushvale::BrushvaleSettings>, BrushvaleSettings,
                       brushvaleSettings)
BALANCY_SECTION_GETTER(LevelDataManager, ModelList<Models::LevelDataManager::Level>, Levels, levels)
BALANCY_SECTION_GETTER(LevelDataManager, ModelPtr<Models::LevelDataManager::LevelOrder>, LevelOrder, levelOrder)
BALANCY_SECTION_GETTER(VLLeaderboard, ModelPtr<Models::VLLeaderboard::Settings>, Settings, leaderboardSettings)
BALANCY_SECTION_GETTER(VLLeaderboard, ModelPtr<Models::VLLeaderboard::LeagueSettings>, LeagueSettings,
                       leagueSettings)
BALANCY_SECTION_GETTER(Inventory, ModelList<Models::Inventory::Currency>, Currencies, currencies)
BALANCY_SECTION_GETTER(Inventory, ModelList<Models::Inventory::GameItem>, GameItems, gameItems)
BALANCY_SECTION_GETTER(Store, ModelList<Models::Store::ProductRestore>, ProductRestores, productRestores)
BALANCY_SECTION_GETTER(Store, ModelList<Models::Store::Product>, Products, products)
BALANCY_SECTION_GETTER(VLDataSheets, ModelPtr<Models::VLDataSheets::QualityDataSheetSettings>,
                       QualityDataSheetSettings, qualityDataSheetSettings)
BALANCY_SECTION_GETTER(VLReward, ModelPtr<Models::VLReward::RewardOrder>, RewardOrder, rewardOrder)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::AdsMediatorMAX>, AdsMediatorMAX, adsMediatorMAX)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::AdsMediatorIronsource>, AdsMediatorIronsource,
                       adsMediatorIronsource)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::AdsOstrel>, AdsOstrel, adsOstrel)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::Analytics>, Analytics, analytics)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::Audio>, Audio, audio)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::PushNotifications>, PushNotifications, pushNotifications)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::Connectivity>, Connectivity, connectivity)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::GameCore>, GameCore, gameCore)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::Rating>, Rating, rating)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::AppsFlyer>, AppsFlyer, appsFlyer)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::XPromo>, XPromo, xPromo)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::Huq>, Huq, huq)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::Survey>, Survey, survey)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::UserConsentForms>, UserConsentForms, userConsentForms)
BALANCY_SECTION_GETTER(Settings::Core, ModelPtr<Core::Ads>, Ads, ads)

#undef BALANCY_SECTION_GETTER

ModelPtr<Models::SmartObjects::GameStore> DataEditor::DefaultStore() { return Read().defaultStore; }

// Replaces the whole set, so a hook left empty in the new one clears the earlier one.
void DataEditor::SetProfileHooks(ProfileHooks hooks) { Hooks() = std::move(hooks); }

void DataEditor::Init() { Init(platform::liveops::LiveOpsClient::Instance()); }

// Parses nothing itself: the sections stay as they are until the client calls prepareModels.
void DataEditor::Init(platform::liveops::LiveOpsClient& client) {
    Client() = &client;
    platform::liveops::StorageHooks hooks;
    hooks.prepareModels = [] { PrepareModelsAndData(); };
    // These three are copied now, so a later SetProfileHooks does not change them in the client
    // until Init runs again.
    hooks.completeUserChange = Hooks().completeUserChange;
    hooks.resetAllProfiles = Hooks().resetAllProfiles;
    hooks.preload = Hooks().preload;
    client.SetStorageHooks(std::move(hooks));
}

// PrepareModelsAndData asks the client for documents by these names, so a document not listed here
// is never parsed.
const std::vector<std::string>& DataEditor::DocumentNames() {
    static const std::vector<std::string> kNames = {"Gameplay",      "VLBrushvale", "LevelDataManager",
                                                    "VLLeaderboard", "Inventory",   "Store",
                                                    "VLDataSheets",  "VLReward",    "Settings.Core"};
    return kNames;
}

// The keys must equal entries of DocumentNames, and the types must equal the "$type" text in the
// data letter for letter. A misspelt type would make IsValidDocument reject every document of that
// name.
const std::vector<std::string>& DataEditor::RequiredTypes(const std::string& name) {
    static const std::map<std::string, std::vector<std::string>> kRequired = {
        {"Gameplay",
         {"Gameplay.ChestReward", "Gameplay.RewardSettings", "Gameplay.ContinueSettings", "Gameplay.FTUE",
          "Gameplay.Boosters", "Gameplay.AdSettings"}},
        {"VLBrushvale", {"VLBrushvale.BrushvaleSettings"}},
        {"LevelDataManager", {"LevelDataManager.LevelOrder", "LevelDataManager.Level"}},
        {"Inventory", {"Inventory.Currency"}},
        {"VLDataSheets", {"VLDataSheets.QualityDataSheetSettings"}},
        {"VLReward", {"VLReward.RewardOrder"}},
        {"Settings.Core",
         {"Settings.Core.AdsMediatorMAX", "Settings.Core.AdsMediatorIronsource", "Settings.Core.AdsOstrel",
          "Settings.Core.Analytics", "Settings.Core.Audio", "Settings.Core.PushNotifications",
          "Settings.Core.Connectivity", "Settings.Core.GameCore", "Settings.Core.Rating", "Settings.Core.AppsFlyer",
          "Settings.Core.XPromo", "Settings.Core.Huq", "Settings.Core.Survey", "Settings.Core.UserConsentForms",
          "Settings.Core.Ads"}},
    };
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<std::string> kNone;
    const auto found = kRequired.find(name);
    // VLLeaderboard and Store have no row, so they get the empty list and need only a readable
    // "models" list to be valid.
    return found == kRequired.end() ? kNone : found->second;
}

bool DataEditor::IsValidDocument(const std::string& name, const std::string& text) {
    bool parsed = false;
    const auto root = ZUDiru::Utils::JsonSerializer::JsonDecode(text, parsed);
    // Text that does not parse, a missing "models" and a "models" that is not a list all end as a
    // null list, so the single check below covers them.
    const auto* models = parsed ? root.Find("models") : nullptr;
    const auto* list = models ? models->AsList() : nullptr;
    if (!list) return false;
    // A set that parses but lacks what the game reads would empty its settings and content.
    std::set<std::string> types;
    // Collects the distinct types present. Several models of one type count once here; One warns
    // about surplus singletons later.
    for (const auto& model : *list) {
        const auto* type = model.Find("$type");
        // An entry without a string "$type" adds nothing, but does not reject the document by
        // itself.
        if (const std::string* typeName = type ? type->AsString() : nullptr) types.insert(*typeName);
    }
    // A LevelDataManager document with a hundred Level models but no LevelOrder is refused, for
    // instance. The check stops at the first missing type, so a refused document logs one warning
    // even if it lacks several.
    for (const std::string& required : RequiredTypes(name)) {
        if (types.count(required) == 0) {
            Debugger::Warning("LiveOps data: the " + name + " document has no " + required + " model",
                              SharedSystems::SERVER);
            return false;
        }
    }
    return true;
}

// The order matters: the store is made current before the sections are filled from it, and the
// migration hook runs last so that it can already read the new models.
void DataEditor::PrepareModelsAndData() {
    ModelStore::Documents documents;
    // Without a client the document list stays empty, and the steps below still run and replace
    // the earlier store and sections.
    if (platform::liveops::LiveOpsClient* client = Client()) {
        for (const std::string& name : DocumentNames()) {
            // A document the client does not have is skipped. With seven of the nine present, the
            // log line below says 7 documents.
            if (auto text = client->Document(name)) documents.emplace_back(name, std::move(*text));
        }
    }
    auto store = ModelStore::Parse(documents);
    // Has to come before SetCurrent, because the store is moved away there.
    Debugger::Log("LiveOps data: " + std::to_string(store->Count()) + " models from " +
                      std::to_string(documents.size()) + " documents",
                  SharedSystems::SERVER);
    ModelStore::SetCurrent(std::move(store));
    PrepareGeneratedData();
    // Read from Hooks at this moment, so unlike the other three hooks it may be set after Init.
    if (Hooks().migrateOfflineProfile) Hooks().migrateOfflineProfile();
}

// Can also be called alone to rebuild the sections from the store already in use.
void DataEditor::PrepareGeneratedData() {
    auto current = ModelStore::Current();
    // With no current store, one parsed from no documents stands in, so the code below needs no
    // null check. It is used only here and is not made current.
    if (!current) current = ModelStore::Parse({});
    const ModelStore& store = *current;
    // Filled aside while the getters still serve the earlier sections, so no reader sees a
    // half-filled set.
    auto s = std::make_shared<Sections>();
    s->chestReward = One<Models::Gameplay::ChestReward>(store);
    s->rewardSettings = One<Models::Gameplay::RewardSettings>(store);
    s->continueSettings = One<Models::Gameplay::ContinueSettings>(store);
    s->ftue = One<Models::Gameplay::FTUE>(store);
    s->boosters = One<Models::Gameplay::Boosters>(store);
    s->adSettings = One<Models::Gameplay::AdSettings>(store);
    // Lists take all models of their type, so they skip the duplicate check that One makes.
    s->brushvaleData = store.List<Models::VLBrushvale::BrushvaleData>();
    s->brushvaleSettings = One<Models::VLBrushvale::BrushvaleSettings>(store);
    s->levels = store.List<Models::LevelDataManager::Level>();
    s->levelOrder = One<Models::LevelDataManager::LevelOrder>(store);
    s->leaderboardSettings = One<Models::VLLeaderboard::Settings>(store);
    s->leagueSettings = One<Models::VLLeaderboard::LeagueSettings>(store);
    s->currencies = store.List<Models::Inventory::Currency>();
    s->gameItems = store.List<Models::Inventory::GameItem>();
    s->productRestores = store.List<Models::Store::ProductRestore>();
    s->products = store.List<Models::Store::Product>();
    s->qualityDataSheetSettings = One<Models::VLDataSheets::QualityDataSheetSettings>(store);
    s->rewardOrder = One<Models::VLReward::RewardOrder>(store);
    s->adsMediatorMAX = One<Core::AdsMediatorMAX>(store);
    s->adsMediatorIronsource = One<Core::AdsMediatorIronsource>(store);
    s->adsOstrel = One<Core::AdsOstrel>(store);
    s->analytics = One<Core::Analytics>(store);
    s->audio = One<Core::Audio>(store);
    s->pushNotifications = One<Core::PushNotifications>(store);
    s->connectivity = One<Core::Connectivity>(store);
    s->gameCore = One<Core::GameCore>(store);
    s->rating = One<Core::Rating>(store);
    s->appsFlyer = One<Core::AppsFlyer>(store);
    s->xPromo = One<Core::XPromo>(store);
    s->huq = One<Core::Huq>(store);
    s->survey = One<Core::Survey>(store);
    s->userConsentForms = One<Core::UserConsentForms>(store);
    s->ads = One<Core::Ads>(store);
    // No document is required to hold this type, so valid data can still leave the default store
    // null.
    s->defaultStore = One<Models::SmartObjects::GameStore>(store);
    // Publishes the filling in one assignment. Models that callers took from the earlier one stay
    // alive through their own shared pointers.
    Current() = std::move(s);
}

// Puts a fresh empty Sections in place instead of null, because Read dereferences it unchecked.
// Storage hooks already handed to a client are not withdrawn here.
void DataEditor::ResetForTests() {
    Current() = std::make_shared<const Sections>();
    ModelStore::SetCurrent(nullptr);
    Client() = nullptr;
    Hooks() = {};
}

}  // namespace Balancy

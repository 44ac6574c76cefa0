/*
 * Starts the LiveOps client, supplies the player and install ids, and turns the client's callbacks
 * into the game's loading milestones. Initialise connects the listeners and profile records before
 * it hands over the configuration; OnReady and OnUserProfileLoaded then set one flag each, in
 * either order, and TryFinishLoading announces completion once both are set. A profile that needs
 * a reset leaves that path: StartReset runs a coroutine that restarts the profile, and
 * OnProfileReset stores the version that marks it as belonging to this install.
 */
#include "settings/server/BalancyServerInterface.h"

#include <utility>

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/CoreEvents.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/stats/UseStatsManager.h"
#include "core/time/TimeUtils.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/Crypto.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "platform/encoding/Hash.h"
#include "platform/liveops/HttpFetcher.h"
#include "platform/liveops/LiveOpsClient.h"
#include "platform/store/Prefs.h"
#include "platform/system/Reachability.h"
#include "settings/callbacks/MySmartObjectsEvents.h"
#include "settings/callbacks/MyStoreEvents.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/Main.h"
#include "settings/profiles/UserProfile.h"
#include "settings/profiles/UserProfileHooks.h"
#include "settings/profiles/records/ProfileData.h"
#include "settings/server/ABAnalytics.h"
#include "settings/server/BalancyBootstrapEvents.h"
#include "settings/server/BalancyGameSettingsSource.h"
#include "settings/profiles/ProfileDefaults.h"
#include "settings/profiles/ProfileRoots.h"

using platform::liveops::LiveOpsClient;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Fallback for an empty address in the desktop settings. It must be set before Initialise, which
// reads it once.
std::string& DefaultContentAddress() {
    static std::string address;
    return address;
}

// One HTTP client for the document downloads, kept for the process.
std::shared_ptr<platform::HttpClient> ContentHttpClient() {
    static std::shared_ptr<platform::HttpClient> client = platform::liveops::MakeWorkerThreadHttpClient();
    return client;
}

}  // namespace

void BalancyServerInterface::SetDefaultContentAddress(std::string address) {
    DefaultContentAddress() = std::move(address);
}

BalancyServerInterface::BalancyServerInterface() = default;

BalancyServerInterface::~BalancyServerInterface() { UserProfile::OnUserProfileLoaded.Unsubscribe(m_profileLoadedToken); }

void BalancyServerInterface::OnDestroy() {
    UserProfile::OnUserProfileLoaded.Unsubscribe(m_profileLoadedToken);
    // The destructor unsubscribes as well; zero leaves it no old token to pass.
    m_profileLoadedToken = 0;
}

std::string BalancyServerInterface::BalancyUserID() { return LiveOpsClient::Instance().ProfileId(); }

bool BalancyServerInterface::HasPlayer() { return !LiveOpsClient::Instance().ProfileId().empty(); }

// Identity.

std::optional<std::string> BalancyServerInterface::PreviousOrrinId() const {
    // A missing store or key gives nullopt and a stored empty text gives an empty string.
    // GetPlayerID and OnReady treat both as no earlier id.
    std::shared_ptr<platform::IPreferenceStore> prefs = platform::Prefs::Store();
    if (!prefs || !prefs->HasKey(ORRIN_PLAYER_ID)) return std::nullopt;
    return prefs->GetString(ORRIN_PLAYER_ID);
}

std::shared_ptr<Balancy::Data::ProfileData> BalancyServerInterface::CoreProfile() const {
    return UserProfile::Get<Balancy::Data::ProfileData>();
}

// The order of the sources is the rule: an id kept in the preferences wins, then the one in the
// core record. Only then is a new id made, and it goes into that record so that later calls return
// the same one.
std::string BalancyServerInterface::GetPlayerID() {
    if (std::optional<std::string> previous = PreviousOrrinId(); previous && !previous->empty()) return *previous;
    std::shared_ptr<Balancy::Data::ProfileData> profile = CoreProfile();
    // Without the core record no id is made or stored.
    const std::shared_ptr<Balancy::Data::ZUDiruData> core = profile ? profile->CoreData() : nullptr;
    if (!core) return UNKNOWN_USER_ID;
    const Balancy::Data::Text& stored = core->VorlenPlayerId();
    if (stored && !stored->empty()) return *stored;
    const std::string profileId = LiveOpsClient::Instance().ProfileId();
    // An id is permanent once stored, so none is built on an empty or offline profile id; a later
    // call tries again when the real one is known.
    if (!profileId.empty() && profileId != BALANCY_OFFLINE_USER_ID) {
        std::string id = MakePlayerId(profileId);
        if (!id.empty()) {
            core->SetVorlenPlayerId(id);
            return id;
        }
    }
    // A stored text can only be empty at this point and is returned as it is; UNKNOWN_USER_ID is
    // for a record with no text at all.
    return stored ? *stored : std::string(UNKNOWN_USER_ID);
}

std::string BalancyServerInterface::MakePlayerId(const std::string& profileId) {
    platform::Bytes bytes = platform::RandomBytes(16);
    // An empty result tells GetPlayerID to store nothing.
    if (bytes.size() != 16) return {};
    // The low four bits stay random and the high four become 4: 0xAB turns into 0x4B.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // The low six bits stay random and the top two become binary 10: 0xFF turns into 0xBF.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1
    const std::string hex = platform::Hash::ToHex(bytes);
    const std::string guid = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                             hex.substr(16, 4) + "-" + hex.substr(20, 12);
    // The first 23 characters are the groups of 8, 4, 4 and 4 digits with the three dashes between
    // them. The final dash and 12 digits are left out, so 20 hex digits, or 80 of the 128 bits, go
    // into the id, and six of those are the fixed bits set above.
    return PLAYER_ID_PREFIX + guid.substr(0, 23) + "_B_" + profileId;
}

std::string BalancyServerInterface::GetInstallID() {
    std::shared_ptr<platform::IPreferenceStore> prefs = platform::Prefs::Store();
    if (!prefs) return {};
    std::string stored = prefs->GetString(INSTALL_ID);
    if (!stored.empty()) return stored;
    std::string id = MakeInstallId(ZUDiru::Utils::TimeUtils::GetEpochTimeMills());
    if (id.empty()) return {};
    prefs->SetString(INSTALL_ID, id);
    // Saved before the id is handed out, so that a sudden end of the run does not give the same
    // install a second id.
    prefs->Save();
    return id;
}

std::string BalancyServerInterface::MakeInstallId(int64_t epochMilliseconds) {
    // 128 bits from the system's strong generator: two installs never share an id.
    const platform::Bytes random = platform::RandomBytes(16);
    if (random.size() != 16) {
        Debugger::Error("No random bytes for the install id; it is made at the next request");
        return {};
    }
    return ZUDiru::Utils::Crypto::GetHMAC(std::to_string(epochMilliseconds), platform::Hash::ToHex(random));
}

int32_t BalancyServerInterface::GetPlatform() {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::IPhonePlayer: return 8;
        case engine::RuntimePlatform::Android: return 7;
        default: return 1;
    }
}

// Start-up.

void BalancyServerInterface::Initialise(ZUDiru::ServerInterface& serverInterface,
                                        engine::Handle<ZUDiru::Utils::DeviceSettingsManager> deviceSettingsManager) {
    (void)serverInterface;
    (void)deviceSettingsManager;
    // A second call must not set up the client again. The same flag tells the pause and quit
    // handlers that there is something to flush.
    if (m_initialised) return;
    m_initialised = true;
    LiveOpsClient& client = LiveOpsClient::Instance();
    // Listeners, hooks and the profile registration all come before Main::Init, so a callback
    // raised during the start already finds its receivers.
    client.SetListeners(std::make_shared<Balancy::MySmartObjectsEvents>(client),
                        std::make_shared<Balancy::MyStoreEvents>());
    Balancy::UserProfileHooks::Install();
    RegisterProfileDatas();

    platform::liveops::Config config;
    config.gameId = m_gameId;
    config.publicKey = m_publicKey;
    config.environment = ENVIRONMENT_PRODUCTION;
    m_environment = ENVIRONMENT_PRODUCTION;
    s_environment = ENVIRONMENT_PRODUCTION;
    config.offlineMode = false;
    config.autoLogin = true;
    config.preInit = 2;
    config.platform = GetPlatform();
    config.updatePeriodSeconds = UPDATE_PERIOD_SECONDS;
    config.updateType = 1;
    // The callbacks capture a handle and not the bare pointer, because the client belongs to the
    // process and can call after this object is gone; get() then gives null and the call is
    // dropped.
    engine::Handle<BalancyServerInterface> self(this);
    config.onProgress = [self](platform::liveops::LoadingStatus status) {
        if (BalancyServerInterface* server = self.get()) server->OnProgress(status);
    };
    config.onContentUpdated = [self](int32_t updated) {
        if (BalancyServerInterface* server = self.get()) server->OnContentUpdated(updated);
    };
    config.onReady = [self](const platform::liveops::ReadyResponse& response) {
        if (BalancyServerInterface* server = self.get()) server->OnReady(response);
    };
    config.contentFolder = m_desktop.contentFolder;
    config.dataFolder = m_desktop.dataFolder;
    // The desktop address wins over the default. With neither, no fetcher is set here.
    config.contentAddress = m_desktop.contentAddress.empty() ? DefaultContentAddress() : m_desktop.contentAddress;
    if (!config.contentAddress.empty())
        client.SetFetcher(platform::liveops::MakeHttpFetcher(ContentHttpClient(), m_desktop.downloadTimeoutSeconds,
                                                             config.maxDocumentBytes));
    config.downloadTimeoutSeconds = m_desktop.downloadTimeoutSeconds;
    config.country = m_desktop.country;
    // The configuration is moved away here, so whatever reads it, such as the fetcher with its
    // document size limit, has to come earlier.
    Balancy::Main::Init(client, std::move(config));
}

void BalancyServerInterface::RegisterProfileDatas() {
    UserProfile::Register<Balancy::Data::ProfileData>();
    // Registering again replaces the old subscription, so one record is not handled twice.
    UserProfile::OnUserProfileLoaded.Unsubscribe(m_profileLoadedToken);
    engine::Handle<BalancyServerInterface> self(this);
    m_profileLoadedToken =
        UserProfile::OnUserProfileLoaded.Subscribe([self](std::shared_ptr<Balancy::Data::ParentBaseData> record) {
            if (BalancyServerInterface* server = self.get()) server->OnUserProfileLoaded(record);
        });
}

void BalancyServerInterface::DoOnApplicationPause(bool isPaused) {
    // A mobile system may end a paused app without a further call, so data is flushed on the way
    // into the pause; a resume needs nothing.
    if (isPaused && m_initialised) LiveOpsClient::Instance().Flush();
}

void BalancyServerInterface::DoOnApplicationQuit() {
    if (m_initialised) LiveOpsClient::Instance().Flush();
}

void BalancyServerInterface::OnProgress(platform::liveops::LoadingStatus status) {
    engine::Log::Message("***=> STATUS " + std::string(platform::liveops::LoadingStatusName(status)));
    const int32_t value = static_cast<int32_t>(status);
    // The event promises 0 to 3, so a status outside that range is logged but not raised.
    if (value < 0 || value > 3) return;
    BalancyBootstrapEvents::SendLoadingInternalStatus(value);
}

void BalancyServerInterface::OnContentUpdated(int32_t updatedDocuments) {
    // A periodic refresh renews neither the settings tree nor a milestone.
    engine::Log::Message("Content Updated " + std::to_string(updatedDocuments));
}

void BalancyServerInterface::OnReady(const platform::liveops::ReadyResponse& response) {
    engine::Log::Message(std::string("Balancy Init Complete: ") + TrueFalse(response.success) +
                         ", deploy version = " + std::to_string(response.deployVersion));
    s_deployVersion = response.deployVersion;
    if (!response.success) {
        // No documents, no player: announcing them would start the game's systems on nothing.
        Debugger::Error("LiveOps did not start (" + response.error + "); no LiveOps milestones this run");
        return;
    }
    LiveOpsClient& client = LiveOpsClient::Instance();
    const std::optional<std::string> previous = PreviousOrrinId();
    // A new LiveOps user is not enough: with an earlier id in the preferences the player is
    // already known and counts as updated, not created.
    if ((!previous || previous->empty()) && client.IsNewUser()) {
        CoreEvents::SendPlayerCreated();
        SendPlayerCreatedEvent();
    } else {
        CoreEvents::SendPlayerUpdated();
    }
    if (platform::Reachability::IsInternetReachable()) {
        // Preparing must precede the event, as it sets the flag that the source's own handler
        // clears during the event. The other way round the tree would be built twice and the flag
        // would stay set, so the next update would be skipped.
        BalancyGameSettingsSource::PrepareActiveForUpdate();
        VLGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
        if (ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics()) {
            ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
            ZUDiru::Stats::UseStatsManager* stats = core ? core->GetUseStats() : nullptr;
            analytics->AddEvent(VLAnalytics::Analytics::GameSettingsReceivedSchema(
                0.0f, stats ? stats->GetNumberOfBoots() : 0));
        }
    }
    m_documentsReady = true;
    // This half's own milestone goes out before the joint one that TryFinishLoading may raise.
    BalancyBootstrapEvents::SendDocumentsLoaded();
    TryFinishLoading();
}

void BalancyServerInterface::SendPlayerCreatedEvent() {
    ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics();
    if (!analytics) return;
    // Stays empty when there is no core record yet, so that "unknown" is not reported as false.
    std::optional<bool> reinstall;
    if (std::shared_ptr<Balancy::Data::ProfileData> profile = CoreProfile())
        if (profile->CoreData()) reinstall = profile->CoreData()->Installed();
    const std::string country = LiveOpsClient::Instance().Country();
    analytics->AddEvent(VLAnalytics::Analytics::PlayerCreatedSchema(country, {}, reinstall));
}

// The profile.

void BalancyServerInterface::OnUserProfileLoaded(const std::shared_ptr<Balancy::Data::ParentBaseData>& record) {
    engine::Log::Message("USER PROFILE LOADED UserProfile");
    auto profile = std::dynamic_pointer_cast<Balancy::Data::ProfileData>(record);
    // The event carries the base type of the records; only the core profile decides about resets
    // and milestones.
    if (!profile) return;
    std::shared_ptr<platform::IPreferenceStore> prefs = platform::Prefs::Store();
    if (!prefs) return;
    LiveOpsClient& client = LiveOpsClient::Instance();
    const std::string version = prefs->GetString(PROFILE_VERSION);
    const int32_t forceClear = prefs->GetInt(FORCE_CLEAR_PROFILE, 0);
    const std::string userId = client.UserId();
    const std::shared_ptr<Balancy::Data::ZUDiruData> core = profile->CoreData();

    // An empty version means that this install has not accepted a profile yet. A record already
    // marked as installed then comes from an earlier install and is reset, unless
    // m_keepProfileBetweenReinstalls is set; any other is accepted and the version stored. The
    // forced clear is considered only when a version exists or the user id is empty.
    if (version.empty() && !userId.empty()) {
        if (core && core->Installed() && !m_keepProfileBetweenReinstalls) {
            // The version is written once the reset has completed, so a run
            // that ends before then resets again at its next start.
            StartReset();
            Debugger::Error("New install, resetting Balancy profile: User ID: " + userId);
            // No milestone is sent for a record about to be replaced, so listeners do not attach
            // to it on this path.
            return;
        }
        prefs->SetString(PROFILE_VERSION, BUILD_VERSION);
        prefs->Save();
    } else if (forceClear != 0) {
        // This removes the force flag and the stored version too, so the clear does not repeat at
        // the next start and OnProfileReset finds the version empty and writes it.
        prefs->DeleteAll();
        // The buckets in memory go too, or the next save would write them back.
        if (ZUDiru::Umbrella::CoreAccess* access = ZUDiru::Umbrella::Core()) access->DeleteAllSaveData();
        prefs->Save();
        StartReset();
        Debugger::Error("Force reset, resetting Balancy profile: User ID: " + userId);
        return;
    }

    // This mark is what a later install recognises: a marked profile without a stored version is
    // taken for a reinstall. It is set after the check above, which would otherwise see the mark
    // of its own run.
    if (!userId.empty() && !m_installFlagSet && core) {
        m_installFlagSet = true;
        core->SetInstalled(true);
    }
    for (const platform::liveops::Segment& segment : client.Segments()) {
        Debugger::Log("Segment: " + segment.name + "; LastIn = " + std::to_string(segment.lastIn) +
                          "; LastInSession = " + std::to_string(segment.lastInSession) +
                          "; LastOut = " + std::to_string(segment.lastOut) + "; IsIn = " + TrueFalse(segment.isIn),
                      SharedSystems::PLAYER);
    }
    BalancyBootstrapEvents::SendProfileDataLoaded();
    m_profilesReady = true;
    TryFinishLoading();
}

void BalancyServerInterface::StartReset() {
    ZUDiru::Utils::CoroutineHelper* host = ZUDiru::Utils::CoroutineHelper::Instance();
    // With no host the reset is dropped for this run and the version stays unwritten.
    if (!host) {
        Debugger::Error("No routine host for the LiveOps profile reset");
        return;
    }
    host->Run(ResetBalancyData(engine::Handle<BalancyServerInterface>(this)));
}

engine::Task BalancyServerInterface::ResetBalancyData(engine::Handle<BalancyServerInterface> self) {
    // By the next frame the handler that asked for the reset has returned, so the profile is not
    // replaced in the middle of its own loaded event. This object may be destroyed during the
    // wait, hence the test that follows.
    co_await engine::WaitForNextFrame();
    if (!self) co_return;
    LiveOpsClient::Instance().RestartUserProfile([self] {
        if (BalancyServerInterface* server = self.get()) server->OnProfileReset();
    });
}

void BalancyServerInterface::OnProfileReset() {
    // Only now is this install's profile the fresh one.
    if (std::shared_ptr<platform::IPreferenceStore> prefs = platform::Prefs::Store()) {
        // Normally empty here, since one kind of reset starts only without a version and the other
        // deletes all preferences. A version that is present is left alone.
        if (prefs->GetString(PROFILE_VERSION).empty()) {
            prefs->SetString(PROFILE_VERSION, BUILD_VERSION);
            prefs->Save();
        }
    }
    BalancyBootstrapEvents::SendProfileWasReset();
}

// Both halves call this last, so it does not matter which finishes first. The flags are not
// cleared: once both are set, each further call raises EverythingLoaded again, for example when a
// new profile record arrives after a reset.
void BalancyServerInterface::TryFinishLoading() {
    if (!m_documentsReady || !m_profilesReady) return;
    BalancyBootstrapEvents::SendEverythingLoaded();
    // The memberships go to analytics once a run, not with every later completion.
    if (m_abTestsSent) return;
    m_abTestsSent = true;
    SendABTest();
}

void BalancyServerInterface::SendABTest() {
    LiveOpsClient& client = LiveOpsClient::Instance();
    for (const platform::liveops::AbTest& test : client.AbTests()) {
        // A missing name is logged as empty text, while SendABTestData sends no event for it.
        Debugger::Log("=> test: " + test.testName.value_or("") + " ; Variant = " + test.variantName.value_or(""),
                      SharedSystems::PLAYER);
        ABAnalytics::SendABTestData(test.testName, test.variantName);
    }
    Debugger::Log("User ID = " + client.UserId(), SharedSystems::PLAYER);
}

// Resets process-wide state only. An existing object keeps its m_initialised flag and would ignore
// a new Initialise, so the next test needs a new object.
void BalancyServerInterface::ResetLiveOpsForTests() {
    Balancy::Main::ResetForTests();
    // The roots go before the client whose storage they are attached to.
    Balancy::UserProfileHooks::ResetForTests();
    UserProfile::ResetForTests();
    Balancy::Data::ProfileDefaults::Clear();
    Balancy::DataEditor::ResetForTests();
    Balancy::MySmartObjectsEvents::ResetForTests();
    BalancyBootstrapEvents::ResetForTests();
    LiveOpsClient::ResetInstanceForTests();
    s_environment = 0;
    s_deployVersion = 0;
}

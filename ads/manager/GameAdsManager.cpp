/*
 * Builds the interstitial, reward video, banner and native ad systems, gives them their providers,
 * and passes game calls and engine callbacks on. Initialise creates the systems, but they get
 * providers only when InitialiseAdSystems runs, either at once or as a step of the start-up queue.
 * Each provider found through a waterfall is initialised once and kept in m_providersToUse,
 * through which pauses, consent and ticks reach it. Calls made before the systems exist go to the
 * base class, return a default or do nothing. Subscriptions and the queued step capture this, so
 * they are removed on destruction.
 */
#include "ads/manager/GameAdsManager.h"

#include "core/ads/AdsInterface.h"

#include <exception>
#include <utility>

#include "ads/systems/AdSystemBanners.h"
#include "ads/systems/AdSystemInterstitials.h"
#include "ads/systems/AdSystemNative.h"
#include "ads/systems/AdSystemRewardVideos.h"
#include "ads/systems/AdSystemSupport.h"
#include "core/analytics/schemas/AdAnalyticsEvents.h"
#include "core/events/CoreEvents.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/consent/GDPREvents.h"
#include "core/json/JsonSerializer.h"
#include "core/startup/EventsQueue.h"
#include "core/utils/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace VLAds::Ads {

using Support::Flag;
using Support::Log;

namespace {
// Subscribe and Unsubscribe both pass this name with the manager as owner, so the two must keep
// using the same constant.
constexpr const char* kStartUpStep = "InitialiseAdSystems";
constexpr int32_t kStartUpPriority = 3;

ZUDiru::EventsQueue* StartUpQueue() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    return core ? core->EventsQueue() : nullptr;
}
}  // namespace

GameAdsManager::GameAdsManager() = default;

GameAdsManager::~GameAdsManager() { Unsubscribe(); }

void GameAdsManager::Install() {
    AdsManager::SetFactory([](engine::GameObject& host) -> engine::Handle<AdsManager> {
        return host.AddComponent<GameAdsManager>();
    });
}

// Before Initialise no system exists and the list is empty, so loops over it do nothing then. The
// order fixes which system starts first, and so whose providers are initialised first.
std::vector<AdSystemBase*> GameAdsManager::AdSystems() const {
    std::vector<AdSystemBase*> systems;
    for (AdSystemBase* system : std::initializer_list<AdSystemBase*>{m_intsSystem.get(), m_rvsSystem.get(),
                                                                     m_bannersSystem.get(), m_nativeSystem.get()})
        if (system) systems.push_back(system);
    return systems;
}

namespace {
// A function-local static is built on first use, so SetInterfaceMaker also works from static
// initialisers in other source files.
GameAdsManager::InterfaceMaker& InterfaceMakerSlot() {
    static GameAdsManager::InterfaceMaker maker;
    return maker;
}
}  // namespace

void GameAdsManager::SetInterfaceMaker(InterfaceMaker maker) { InterfaceMakerSlot() = std::move(maker); }

void GameAdsManager::Initialise(engine::Handle<Interface::AdsInterface> adsInterface) {
    if (!adsInterface && InterfaceMakerSlot()) adsInterface = InterfaceMakerSlot()(*gameObject());
    m_adsInterface = std::move(adsInterface);
    Log("CreateAdSystems()");
    m_providerChecker = std::make_unique<AdsProviderChecker>();
    m_intsSystem = std::make_unique<AdSystemInterstitials>();
    m_rvsSystem = std::make_unique<AdSystemRewardVideos>();
    m_bannersSystem = std::make_unique<AdSystemBanners>();
    m_nativeSystem = std::make_unique<AdSystemNative>();
    // The provider checker and all four systems must exist by now, since without a queue they are
    // initialised right here. m_queuedStartUp is set before Subscribe so that the step finds it
    // set whenever it runs.
    if (ZUDiru::EventsQueue* queue = StartUpQueue()) {
        m_queuedStartUp = true;
        queue->Subscribe({kStartUpStep, this, [this] { InitialiseAdSystems(); }}, kStartUpPriority);
    } else {
        InitialiseAdSystems();
    }
    m_consentToken = DEZEZO::GDPR::GDPREvents::GDPRCanTrackEvent.Subscribe([this](bool canTrack) { SetConsent(canTrack); });
    m_noAdsToken = ZUDiru::Events::CoreEvents::OnNoAdsPurchased.Subscribe([this] { HandleProductsStateUpdated(); });
}

void GameAdsManager::InitialiseAdSystems() {
    if (m_adSystemsInitialised) return;
    Log("InitialiseAdSystems()");
    // The arguments are evaluated first, so a system's providers have had Init called before the
    // system itself starts.
    for (AdSystemBase* system : AdSystems()) system->Initialise(GetAdSystemProviders(*system), m_adsInterface);
    m_adSystemsInitialised = true;
    SendActiveMediatorsAnalyticsEvent();
    if (m_queuedStartUp)
        if (ZUDiru::EventsQueue* queue = StartUpQueue()) queue->Unsubscribe({kStartUpStep, this, {}});
}

// Turns a system's waterfall into provider instances in the same order. Unknown names drop out,
// and no waterfall means no providers. Systems that name the same provider share one instance, as
// the checker holds one list for all of them.
std::vector<std::shared_ptr<AdsProviderBase>> GameAdsManager::GetAdSystemProviders(AdSystemBase& system) {
    std::optional<std::vector<std::string>> names = system.GetProvidersWaterfall();
    if (!names || names->empty()) return {};
    std::string joined;
    for (const std::string& name : *names) joined += (joined.empty() ? "" : ",") + name;
    Log(system.SystemName() + " System checking ad placement providers to use from waterfall: " + joined);
    std::vector<std::shared_ptr<AdsProviderBase>> providers = m_providerChecker->GetAvailableProviders(*names);
    for (const auto& provider : providers) {
        AddProvidersToUse(provider);
        Log(system.SystemName() + " System set provider as: " + provider->GetProviderName());
    }
    return providers;
}

// Names decide identity here. If interstitials and rewarded videos both list one provider, the
// second call returns early, so Init runs once and later broadcasts reach it once.
void GameAdsManager::AddProvidersToUse(const std::shared_ptr<AdsProviderBase>& provider) {
    if (!provider) return;
    for (const auto& used : m_providersToUse)
        if (used->GetProviderName() == provider->GetProviderName()) return;
    m_providersToUse.push_back(provider);
    provider->Init(engine::Handle<engine::GameObject>(gameObject()));
}

// Maps each project provider's name to 1 or 0 for in use: with two providers known and only the
// second used, the values are 0 and 1. A failed encoding is sent as an empty object. It has to run
// after the systems got their providers, or the values would be 0.
void GameAdsManager::SendActiveMediatorsAnalyticsEvent() {
    ZUDiru::Utils::JsonTable table;
    for (const auto& kind : AdsProviderBase::GetAllProjectProviders()) {
        const std::string name = kind->GetProviderName();
        bool active = false;
        for (const auto& used : m_providersToUse) active = active || used->GetProviderName() == name;
        table.insert_or_assign(name, ZUDiru::Utils::JsonValue(static_cast<int32_t>(active ? 1 : 0)));
    }
    const std::string json =
        ZUDiru::Utils::JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(std::move(table))).value_or("{}");
    if (ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics()) {
        VLAnalytics::Analytics::ActiveMediatorsSchema schema(json);
        analytics->AddEvent(schema);
    }
}

void GameAdsManager::CoreInitialisationCompleted() {
    for (AdSystemBase* system : AdSystems()) system->CoreInitialisationCompleted();
}

void GameAdsManager::DoOnApplicationPause(bool isPaused) {
    for (const auto& provider : m_providersToUse) provider->OnPauseChanged(isPaused);
}

void GameAdsManager::Start() { ConfigureAdsEnabled(); }

void GameAdsManager::ConfigureAdsEnabled() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    SetAdsEnabled(!(core && core->HasPurchasedNoAds()));
}

void GameAdsManager::SetAdsEnabled(bool enabled) {
    Log(std::string("SetAdsEnabled() enabled: ") + Flag(enabled));
    for (AdSystemBase* system : AdSystems()) system->SetAdsEnabled(enabled);
}

void GameAdsManager::HandleProductsStateUpdated() {
    Log("HandleProductsStateUpdated()");
    // The enabled state is renewed first, so each system already has it when ProductsStateUpdated
    // arrives.
    ConfigureAdsEnabled();
    for (AdSystemBase* system : AdSystems()) system->ProductsStateUpdated();
}

void GameAdsManager::SetConsent(bool canTrack) {
    Log(std::string("SetConsent() canTrack: ") + Flag(canTrack));
    for (const auto& provider : m_providersToUse) {
        // Caught for each provider on its own, so one that throws does not keep the consent from
        // those after it.
        try {
            provider->SetConsent(canTrack);
        } catch (...) {
            ZUDiru::Debugging::Debugger::Error("Failed to set consent for provider " + provider->GetProviderName());
        }
    }
}

void GameAdsManager::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    for (const auto& provider : m_providersToUse) provider->Tick(dt);
    // Providers tick as soon as they are listed; the systems wait until all have been given their
    // providers.
    if (!m_adSystemsInitialised) return;
    m_intsSystem->Tick(dt);
    m_rvsSystem->Tick(dt);
    m_bannersSystem->Tick(dt);
    m_nativeSystem->Tick(dt);
}

void GameAdsManager::OnEnable() {
    for (const auto& provider : m_providersToUse) provider->OnAdsManagerEnabled();
}

void GameAdsManager::OnDisable() {
    for (const auto& provider : m_providersToUse) provider->OnAdsManagerDisabled();
}

void GameAdsManager::OnDestroy() { Unsubscribe(); }

// Runs from OnDestroy and again from the destructor; the zeroed tokens and the cleared flag mark
// what is already undone.
void GameAdsManager::Unsubscribe() {
    ZUDiru::Events::CoreEvents::OnNoAdsPurchased.Unsubscribe(m_noAdsToken);
    m_noAdsToken = 0;
    // The consent subscription goes with the manager too, so a destroyed
    // manager is never called again.
    DEZEZO::GDPR::GDPREvents::GDPRCanTrackEvent.Unsubscribe(m_consentToken);
    m_consentToken = 0;
    // A start-up step still waiting holds this in its lambda and would call a destroyed manager.
    // Once the systems are initialised, InitialiseAdSystems has dealt with the step itself.
    if (m_queuedStartUp && !m_adSystemsInitialised)
        if (ZUDiru::EventsQueue* queue = StartUpQueue()) queue->Unsubscribe({kStartUpStep, this, {}});
    m_queuedStartUp = false;
}

bool GameAdsManager::CanShowInterstitial(const std::string& location, bool skipCoolDown) {
    return m_intsSystem && m_intsSystem->CanShowInterstitial(location, skipCoolDown);
}

void GameAdsManager::TryToShowInterstitial(const std::string& location, std::function<void()> onFinish,
                                           bool skipCoolDown) {
    // Before Initialise the base class gets the call, and with it onFinish. The return is needed
    // because the callback has been moved away and there is no system to call.
    if (!m_intsSystem) {
        AdsManager::TryToShowInterstitial(location, std::move(onFinish), skipCoolDown);
        return;
    }
    m_intsSystem->TryToShowInterstitial(location, std::move(onFinish), skipCoolDown);
}

void GameAdsManager::ShowRewardAdAd(const std::string& location, std::function<void(VideoResult)> onFinish) {
    if (!m_rvsSystem) {
        AdsManager::ShowRewardAdAd(location, std::move(onFinish));
        return;
    }
    m_rvsSystem->ShowRewardAd(location, std::move(onFinish));
}

void GameAdsManager::ShowNativeAdObject(const std::string& location, std::any nativeObject,
                                        std::function<void()> onAdShowCompleted) {
    if (m_nativeSystem) m_nativeSystem->ShowNativeAdObject(location, std::move(nativeObject), std::move(onAdShowCompleted));
}

void GameAdsManager::EnableBannerAds(bool enabled) {
    if (m_bannersSystem) m_bannersSystem->EnableBannerAds(enabled);
}

bool GameAdsManager::GetBannerAdsEnabled() { return m_bannersSystem && m_bannersSystem->BannersEnabled(); }

float GameAdsManager::GetBannersHeight() { return m_bannersSystem ? m_bannersSystem->GetBannerHeight() : 0.0f; }

void GameAdsManager::SetBannerSizeToRegular() { SetBannerSize(BannerSize::REGULAR); }

void GameAdsManager::SetBannerSizeToRectangular() { SetBannerSize(BannerSize::RECTANGULAR); }

void GameAdsManager::SetBannerBackgroundColor(const engine::Color& colour) {
    if (m_bannersSystem) m_bannersSystem->SetBannerBackgroundColor(colour);
}

// A size set before Initialise is dropped, not remembered for the banner system made later.
void GameAdsManager::SetBannerSize(BannerSize size) {
    if (m_bannersSystem) m_bannersSystem->SetBannerSize(size);
}

void GameAdsManager::SetBannerPosition(BannerPosition pos) {
    if (m_bannersSystem) m_bannersSystem->SetBannerPosition(pos);
}

}  // namespace VLAds::Ads

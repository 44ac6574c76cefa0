/*
 * Fits the mediation SDK to the game's ad-provider interface. Init subscribes to the SDK's
 * initialised event, hands over the key and starts the SDK; the event handler then makes the
 * sub-providers. Until then their pointers are null, so calls that need one do nothing or answer
 * false, -1 or null. Afterwards the show, banner and pause calls are passed on to them. The
 * impression records they hold are turned into auction data, receive the competitors' results and
 * fill the analytics event. The SDK key, the overlay and the consent source are static, so all
 * instances share them.
 */
#include "ads/mediation/AdsProviderMAX.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads/mediation/MAXBannersProvider.h"
#include "ads/mediation/MAXFullscreenProvider.h"
#include "ads/mediation/MediationAdOverlay.h"
#include "ads/mediation/MediationSdkHost.h"
#include "core/ads/CoreCompetitorImpressionData.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "core/analytics/schemas/AdAnalyticsEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/ads/Ads.h"
#include "engine/runtime/Screen.h"
#include "platform/mediation/MediationSdk.h"

namespace VLAds::Ads {

using platform::mediation::MediationSdk;
using ZUDiru::Umbrella;
using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;

namespace {

// A function-local static is built on first use, so the key can be set even from another file's
// static initialiser. It stays empty until SetSdkKey is called.
std::string& SdkKeySetting() {
    static std::string key;
    return key;
}

// What the stand-in shows; made again after an engine reset.
engine::Handle<MediationAdOverlay>& Overlay() {
    static engine::Handle<MediationAdOverlay> overlay;
    return overlay;
}

// An empty std::function means no source was set; SetConsent tests for that before calling it.
AdsProviderMAX::ConsentSource& ConsentSourceSetting() {
    static AdsProviderMAX::ConsentSource source;
    return source;
}

}  // namespace

// Settings and registration.

void AdsProviderMAX::SetSdkKey(std::string key) { SdkKeySetting() = std::move(key); }
const std::string& AdsProviderMAX::SdkKey() { return SdkKeySetting(); }
void AdsProviderMAX::SetConsentSource(ConsentSource source) { ConsentSourceSetting() = std::move(source); }

// The registry is given a maker, not an instance: each call of the lambda builds a new provider,
// which has done nothing until its Init runs.
void AdsProviderMAX::RegisterProviderKind() {
    AdsProviderBase::RegisterProviderKind(PROVIDER_NAME, [] { return std::make_shared<AdsProviderMAX>(); });
}

// Log text.

std::string AdsProviderMAX::Number(double value) {
    // The longest result fits: -1.2345678901234567e-308 takes 24 characters and the closing zero.
    char text[32];
    // Tries more significant digits until the text reads back as the same double. 0.25 gives 0.2
    // with one digit, which differs, then 0.25 with two, and stops. Seventeen digits are enough
    // for any finite double. NaN never equals itself, so it runs through all the rounds and keeps
    // the last text.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

std::string AdsProviderMAX::Flag(bool value) { return value ? "True" : "False"; }

void AdsProviderMAX::Log(std::string_view text) {
    ZUDiru::Debugging::Debugger::Log(text, static_cast<int32_t>(::SharedSystems::ADS));
}

void AdsProviderMAX::LogError(std::string_view text) { ZUDiru::Debugging::Debugger::Error(text); }

// Life.

AdsProviderMAX::AdsProviderMAX() = default;

// The handler captures this, and the SDK object is not owned here, so the subscription has to end
// before the provider does.
AdsProviderMAX::~AdsProviderMAX() {
    if (m_initToken) MediationSdk::Instance().OnSdkInitialized.Unsubscribe(m_initToken);
}

void AdsProviderMAX::Init(engine::Handle<engine::GameObject> parentObject) {
    (void)parentObject;
    Log("AdsProviderMax Init");
    MediationSdkHost::Install();
    if (!Overlay()) Overlay() = MediationAdOverlay::Install();
    MediationSdk& sdk = MediationSdk::Instance();
    // A second Init drops the earlier subscription first; otherwise one SDK event would reach this
    // provider twice. Token zero means there is none.
    if (m_initToken) sdk.OnSdkInitialized.Unsubscribe(m_initToken);
    // Subscribing comes before Initialize so that an event raised during that call is not missed.
    m_initToken = sdk.OnSdkInitialized.Subscribe(
        [this](const platform::mediation::SdkConfiguration& configuration) { OnSDKInitialised(configuration); });
    // The key is read at this moment and must be in place before Initialize. A later SetSdkKey
    // changes only the stored setting, not what the SDK was given here.
    sdk.SetSdkKey(SdkKey());
    sdk.Initialize();
}

void AdsProviderMAX::OnSDKInitialised(const platform::mediation::SdkConfiguration& sdkConfiguration) {
    // A repeated event must not get past this point, as it would replace the sub-providers and
    // lose the ads and records they hold.
    if (m_initialised) return;
    m_initialised = true;
    std::string line = "MAX mediator was initialised, version: " + MediationSdk::Instance().Version() + ", " +
                       "Available networks: ";
    for (const auto& network : sdkConfiguration.networks)
        line += "\n" + network.name + ": Adapter " + network.adapterVersion + ", SDK: " + network.sdkVersion;
    Log(line);
    // The dealt formats are read once, here. A format not dealt by now keeps a null pointer for
    // the life of this provider, which is why the methods below test the pointer as well as the
    // flag.
    if (IsProvidingInterstitials()) m_interstitialsProvider = std::make_unique<MAXInterstitialsProvider>(*this);
    if (IsProvidingRewardVideo()) m_rewardVideosProvider = std::make_unique<MAXRewardVideosProvider>(*this);
    if (IsProvidingBanner()) m_bannersProvider = std::make_unique<MAXBannersProvider>(*this);
}

// Answers yes before returning, without asking the SDK; an empty callback is skipped.
void AdsProviderMAX::CanUseProvider(const std::function<void(bool)>& canUseCallback) {
    if (canUseCallback) canUseCallback(true);
}

// Full-screen ads.

int AdsProviderMAX::GetWaterfallIndex() {
    // -1 marks the absence of an interstitials sub-provider.
    return m_interstitialsProvider ? m_interstitialsProvider->BestWaterfallIndex : -1;
}

bool AdsProviderMAX::IsInterstitialReady() {
    const bool ready = m_initialised && m_interstitialsProvider && m_interstitialsProvider->IsAdReady();
    Log("MAX - IsInterstitialReady() initialised: " + Flag(m_initialised) + ", ready: " + Flag(ready));
    return ready;
}

void AdsProviderMAX::ShowInterstitial(const std::string& location, std::function<void()> adShowCalledCallback) {
    Log("MAX - ShowInterstitial() location: " + location);
    // When nothing is ready the callback is not called, so a caller cannot wait on it as a sign
    // that the request ended.
    if (!IsInterstitialReady()) return;
    m_interstitialsProvider->ShowAd(location);
    if (adShowCalledCallback) adShowCalledCallback();
}

bool AdsProviderMAX::IsRewardedVideoAvailable(const std::string& location) {
    (void)location;
    const bool ready = m_initialised && m_rewardVideosProvider && m_rewardVideosProvider->IsAdReady();
    Log("MAX - IsRewardedVideoReady() initialised: " + Flag(m_initialised) + ", ready: " + Flag(ready));
    return ready;
}

void AdsProviderMAX::ShowRewardedVideo(const std::string& location, std::function<void()> adShowCalledCallback) {
    Log("MAX - ShowRewardedVideo() location: " + location);
    if (!IsRewardedVideoAvailable(location)) return;
    // Here the callback runs before ShowAd, the reverse of ShowInterstitial, so whatever ShowAd
    // sets off comes after it.
    if (adShowCalledCallback) adShowCalledCallback();
    m_rewardVideosProvider->ShowAd(location);
}

void AdsProviderMAX::OnPauseChanged(bool isPaused) {
    // Only the two full-screen formats hear about a pause; banners are not told.
    if (m_interstitialsProvider) m_interstitialsProvider->OnPauseChanged(isPaused);
    if (m_rewardVideosProvider) m_rewardVideosProvider->OnPauseChanged(isPaused);
}

void AdsProviderMAX::ClearInterstitial() {
    if (m_interstitialsProvider) m_interstitialsProvider->ClearCurrentAd();
}

// Banners.

void AdsProviderMAX::LoadBanner() {
    // Before the SDK is initialised this does nothing, and the request is not kept for later.
    if (m_initialised && m_bannersProvider) m_bannersProvider->ShowAds();
}

void AdsProviderMAX::SetBannerPosition(BannerPosition pos) {
    // Position, background colour and visibility need only the sub-provider. Values given before
    // it exists are not stored here, so they have to be set again afterwards.
    if (m_bannersProvider) m_bannersProvider->SetBannerPosition(pos);
}

void AdsProviderMAX::SetBannerBackgroundColor(const engine::Color& color) {
    if (m_bannersProvider) m_bannersProvider->SetBackgroundColor(color);
}

void AdsProviderMAX::DestroyBanner() {
    if (m_initialised && m_bannersProvider) m_bannersProvider->StopAds();
}

void AdsProviderMAX::SetBannersVisible(bool visible) {
    if (m_bannersProvider) m_bannersProvider->SetBannersVisible(visible);
}

bool AdsProviderMAX::IsTabletOrIpad() {
    const double dpi = engine::Screen::dpi();
    // An unknown density tells nothing of the size: a phone.
    if (!(dpi > 0.0)) return false;
    // Pixels divided by dots per inch give inches, and the diagonal follows from Pythagoras. 2048
    // by 1536 at 264 dpi is about 7.76 by 5.82, a diagonal near 9.7, so a tablet. 2560 by 1440 at
    // 500 dpi is about 5.9, so a phone. Exactly 6.5 counts as a tablet.
    const double height = engine::Screen::height() / dpi;
    const double width = engine::Screen::width() / dpi;
    return std::sqrt(height * height + width * width) >= TABLET_DIAGONAL_SCREEN_SIZE;
}

float AdsProviderMAX::GetBannerHeight() {
    float density = MediationSdk::Instance().ScreenDensity();
    // Written as a negated comparison so that NaN, like zero and negative values, falls back to a
    // density of 1.
    if (!(density > 0.0f)) density = 1.0f;
    const float dp = IsTabletOrIpad() ? BANNER_HEIGHT_IPAD_DP : BANNER_HEIGHT_DP;
    // Turns dp into pixels and rounds up to a whole ten. A phone at density 2.625 gives 157.5 and
    // so 160; a tablet at density 2 gives 180 and stays there.
    return std::ceil(density * dp / 10.0f) * 10.0f;
}

// Consent.

void AdsProviderMAX::SetConsent(bool consented) {
    (void)consented;
    // The argument is ignored because a single bool cannot say that the player has not answered
    // yet. The source gives both facts: (true, false) passes a refusal on to the SDK, while
    // (false, false), also used when no source is set, leaves the SDK's consent setting untouched.
    const auto& source = ConsentSourceSetting();
    const auto [answered, given] = source ? source() : std::pair<bool, bool>{false, false};
    Log("MAX - Set Consent, answered: " + Flag(answered) + ", consented: " + Flag(given));
    if (answered) MediationSdk::Instance().SetHasUserConsent(given);
}

// Impression records.

MAXImpressionRecord AdsProviderMAX::CurrentIntImpressionData() const {
    // All five record getters return null without their sub-provider, and their callers test for
    // that.
    return m_interstitialsProvider ? m_interstitialsProvider->CurrentImpressionData : nullptr;
}
MAXImpressionRecord AdsProviderMAX::CurrentRVImpressionData() const {
    return m_rewardVideosProvider ? m_rewardVideosProvider->CurrentImpressionData : nullptr;
}
MAXImpressionRecord AdsProviderMAX::CurrentBannerImpressionData() const {
    return m_bannersProvider ? m_bannersProvider->CurrentImpressionData : nullptr;
}
MAXImpressionRecord AdsProviderMAX::PendingIntImpressionData() const {
    return m_interstitialsProvider ? m_interstitialsProvider->PendingImpressionData() : nullptr;
}
MAXImpressionRecord AdsProviderMAX::PendingRVImpressionData() const {
    return m_rewardVideosProvider ? m_rewardVideosProvider->PendingImpressionData() : nullptr;
}

std::optional<std::string> AdsProviderMAX::GetAdFormatStandard(const std::string& adFormat) {
    // The match is exact and case-sensitive, and both banner sizes share one name. Callers in this
    // file turn a missing name into an empty string.
    if (adFormat == "INTER") return "interstitial";
    if (adFormat == "REWARDED") return "reward";
    if (adFormat == "BANNER" || adFormat == "LEADER") return "banner";
    return std::nullopt;
}

AdsProviderBase::Impression AdsProviderMAX::MakeImpression(const MAXImpressionRecord& record, AdFormat format) {
    // The dereference below relies on IsLoaded being true only when the record holds impression
    // data.
    if (!record || !record->IsLoaded()) return nullptr;
    const auto& info = *record->GetImpressionData();
    return std::make_shared<CoreMediatorImpressionData>(
        record->GetAdUniqueID(), format, GetAdFormatStandard(info.format).value_or(""), info.format, info.revenue,
        record->GetJsonRepresentation(), PROVIDER_NAME, info.networkName, "", "");
}

AdsProviderBase::Impression AdsProviderMAX::GetCoreInterstitialImpressionData() {
    // Full-screen formats offer the pending record and banners the current one. The competitor
    // setters below must pick the same record, or the auction result would land on a different ad
    // from the one that was offered.
    return MakeImpression(PendingIntImpressionData(), AdFormat::INTERSTITIAL);
}
AdsProviderBase::Impression AdsProviderMAX::GetCoreRewardImpressionData() {
    return MakeImpression(PendingRVImpressionData(), AdFormat::REWARD);
}
AdsProviderBase::Impression AdsProviderMAX::GetCoreBannerImpressionData() {
    return MakeImpression(CurrentBannerImpressionData(), AdFormat::BANNER);
}

void AdsProviderMAX::SetCompetitorDataInterstitial(const CoreCompetitorImpressionData& competitorData) {
    // Without a record the competitor's data is dropped; it is not held back for the next ad.
    if (auto record = PendingIntImpressionData()) record->SetCompetitorImpressionData(competitorData);
}
void AdsProviderMAX::SetCompetitorDataRewarded(const CoreCompetitorImpressionData& competitorData) {
    if (auto record = PendingRVImpressionData()) record->SetCompetitorImpressionData(competitorData);
}
void AdsProviderMAX::SetCompetitorDataBanner(const CoreCompetitorImpressionData& competitorData) {
    if (auto record = CurrentBannerImpressionData()) record->SetCompetitorImpressionData(competitorData);
}

// Analytics.

int64_t AdsProviderMAX::GetMediatorJsonMaxCount() {
    Umbrella::GameSettingsAccess* access = Umbrella::GameSettings();
    auto tree = access ? access->GetGameSettings() : nullptr;
    auto ads = tree ? tree->Ads() : nullptr;
    // Missing settings at any level and a limit of zero both lead to the built-in 4000, so zero
    // cannot be used to mean no JSON at all.
    if (!ads || ads->MediatorJsonMaxCount() == 0) return JSON_MAX_CHARACTER_COUNT;
    return ads->MediatorJsonMaxCount();
}

std::string AdsProviderMAX::ReturnAllCompetitorsAuctionResultJson(MAXImpressionDataWrapper& impressionData) {
    std::string json = impressionData.GetCompetitorImpressionData().AllCompetitorsAuctionResultJson.value_or("");
    // With no recorded auction result, this ad's own JSON is wrapped under the key MAX, giving the
    // analytics field the shape of an auction with one entrant.
    if (json.empty()) json = "{\"MAX\":" + impressionData.GetJsonRepresentation() + "}";
    if (json.empty()) return json;
    // The size is counted in bytes and the limit itself is allowed: with 4000, a text of 4000
    // passes and one of 4001 is replaced. A short error object is sent because cutting the text
    // would leave broken JSON.
    if (static_cast<int64_t>(json.size()) > GetMediatorJsonMaxCount())
        return "{\"Error\": \"Json Size Too Big, Size: " + std::to_string(json.size()) + " For MAX \"}";
    return json;
}

void AdsProviderMAX::SendCustomImpressionData(MAXImpressionDataWrapper& impressionData, const std::string& type,
                                              bool sendInstantly) {
    using VLAnalytics::Analytics::AdImpressionUnifiedSchema;
    Log("MAX - SendCustomImpressionData() type of T: AdImpressionUnifiedSchema");
    const auto& info = impressionData.GetImpressionData();
    // Without impression data there is no ad unit or network to report, so no event is sent.
    if (!info) {
        LogError("MAX - Impression data is null");
        return;
    }
    const CoreCompetitorImpressionData competitor = impressionData.GetCompetitorImpressionData();
    AdImpressionUnifiedSchema::Impression impression;
    impression.type = type;
    impression.mediatorName = PROVIDER_NAME;
    impression.adUnitId = info->adUnitIdentifier;
    impression.adUnitFormat = GetAdFormatStandard(info->format).value_or("");
    impression.location = impressionData.AdImpressionLocation;
    impression.bid = impressionData.GetRevenue();
    impression.competitorBestBid = competitor.CompetitorBestBid;
    impression.competitorBestMediatorName = competitor.CompetitorName;
    impression.allCompetitorsAuctionResultJson = ReturnAllCompetitorsAuctionResultJson(impressionData);
    impression.networkName = info->networkName;
    impression.networkPlacementId = info->networkPlacement;
    impression.adUniqueId = impressionData.GetAdUniqueID();
    impression.creativeId = info->creativeIdentifier;
    impression.loadTimeMs = impressionData.GetLoadDuration();
    AdImpressionUnifiedSchema schema(impression);
    Log("MAX - SendCustomImpressionData() adImpressionSchema type: AdImpressionUnifiedSchema");
    Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics();
    // Without an analytics object the event is dropped, not queued.
    if (!analytics) return;
    analytics->AddEvent(schema);
    // The flush has to follow AddEvent so that the new event is part of what is sent.
    if (sendInstantly) analytics->FlushSession();
}

// Waterfall status.

JsonTable AdsProviderMAX::GetWaterfallTable(const MaxWaterfallStatusData& waterfall) {
    JsonTable table;
    table["AD unit ID"] = waterfall.adUnitId;
    // The null test comes first because a waterfall entry may have no record. An entry that is not
    // loaded ends up with just its ad unit ID and the loaded flag.
    const bool loaded = waterfall.impressionData && waterfall.impressionData->IsLoaded();
    table["Is Loaded"] = loaded;
    if (loaded) {
        table["AD Network"] = waterfall.impressionData->GetImpressionData()->networkName;
        // An unknown revenue leaves the key out, so a reader can tell it from a revenue of zero.
        if (auto revenue = waterfall.impressionData->GetRevenue()) table["AD Revenue"] = *revenue;
        table["AD unique ID"] = waterfall.impressionData->GetAdUniqueID();
    }
    return table;
}

JsonTable AdsProviderMAX::WaterFallStatusFromListToHashTable(const MaxWaterfall& waterfallInfoList) {
    JsonTable table;
    int k = 0;
    for (const auto& entry : waterfallInfoList) {
        JsonTable row = GetWaterfallTable(entry);
        row["Waterfall settings index"] = entry.originalIndex;
        // The running number comes first in the key, so two entries with the same original index
        // do not overwrite each other. A first entry with original index 3 becomes "1. waterfall -
        // index: 3".
        table[std::to_string(++k) + ". waterfall - index: " + std::to_string(entry.originalIndex)] =
            JsonValue(std::move(row));
    }
    return table;
}

std::optional<JsonTable> AdsProviderMAX::GetWaterfallStatusData() {
    JsonTable table;
    // A format without a sub-provider gets an empty table, so the three keys are present even
    // before the SDK is initialised, and the optional is never empty here.
    table["banner"] = JsonValue(WaterFallStatusFromListToHashTable(
        m_bannersProvider ? m_bannersProvider->GetWaterfallStatus() : MaxWaterfall{}));
    table["interstitial"] = JsonValue(WaterFallStatusFromListToHashTable(
        m_interstitialsProvider ? m_interstitialsProvider->GetWaterfallStatus() : MaxWaterfall{}));
    table["reward"] = JsonValue(WaterFallStatusFromListToHashTable(
        m_rewardVideosProvider ? m_rewardVideosProvider->GetWaterfallStatus() : MaxWaterfall{}));
    return table;
}

}  // namespace VLAds::Ads

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/mediation/CallbackList.h"
#include "platform/mediation/MediationTypes.h"

namespace platform::mediation {

// The desktop's stand-in for the ad-mediation SDK: initialisation with the
// account's SDK key, consent flags, full-screen ads (interstitials and
// rewarded videos), banners and native ads, each by ad unit.
//
// Nothing is called back inside a call: every callback is queued and handed
// over by Update (once per frame, at the fixed point the host chooses) in a
// later frame than the one that queued it, once its time on the host clock
// has come, in the order of that time (then of queueing).
//
// A shown full-screen ad stays on screen for its length (a countdown the
// presentation draws), then shows its end card until the viewer closes it or
// the end card closes by itself. A rewarded video pays only when it ran to
// its end. What each load and show does is scripted per ad unit; without a
// script an ad unit fills after a short latency and the viewer decides.
//
// The SDK key is kept for the account and never written to a log or the
// journal. Main thread only.
class MediationSdk {
public:
    struct Host {
        std::function<int64_t()> frame;  // the current frame; empty: the number of Update calls
        std::function<double()> now;     // real seconds; empty: the steady clock
        std::function<float()> screenDensity;  // pixels per density-independent point; empty: 1
    };

    struct Timing {
        double interstitialSeconds = 5.0;  // an interstitial's countdown
        double rewardedSeconds = 8.0;      // a rewarded video's length
        double closableAfterSeconds = 2.0;  // an interstitial's close button appears after this
        double endCardSeconds = 4.0;       // the end card closes by itself after this
        double bannerRefreshSeconds = 30.0;
    };

    // A full-screen ad on screen, for the presentation.
    struct FullscreenView {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitIdentifier;
        AdInfo info;
        double elapsedSeconds = 0.0;
        double lengthSeconds = 0.0;
        bool displayed = false;  // the displayed callback has been queued
        bool closable = false;   // the close button works
        bool ranToEnd = false;
    };

    // A created banner, for the presentation.
    struct BannerView {
        std::string adUnitIdentifier;
        BannerPosition position = BannerPosition::BottomCenter;
        Rgba background;
        bool visible = false;
        bool loaded = false;
        AdInfo info;
    };

    static constexpr const char* kVersion = "1.0.0-standin";
    static constexpr float kBannerHeightDp = 50.0f;
    static constexpr float kBannerWidthDp = 320.0f;

    MediationSdk();
    MediationSdk(const MediationSdk&) = delete;
    MediationSdk& operator=(const MediationSdk&) = delete;

    // The process's SDK.
    static MediationSdk& Instance();
    // A fresh process SDK (tests).
    static void ResetInstanceForTests();

    void SetHost(Host host);
    void SetTiming(Timing timing) { m_timing = timing; }
    const Timing& GetTiming() const { return m_timing; }
    // The per-frame pass: hands over the callbacks that are due.
    void Update();

    // Initialisation.
    void SetSdkKey(const std::string& key);
    bool HasSdkKey() const { return !m_sdkKey.empty(); }
    // Queues the initialised callback (with the configuration) per the init
    // script. Without an SDK key the stand-in serves its own local ads only,
    // and says so once.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }
    CallbackList<const SdkConfiguration&> OnSdkInitialized;
    std::string Version() const { return kVersion; }
    void SetConfiguration(SdkConfiguration configuration) { m_configuration = std::move(configuration); }
    const SdkConfiguration& Configuration() const { return m_configuration; }
    float ScreenDensity() const;

    // Consent flags; none until set.
    void SetHasUserConsent(bool consent);
    void SetDoNotSell(bool doNotSell);
    void SetIsAgeRestrictedUser(bool restricted);
    std::optional<bool> HasUserConsent() const { return m_hasUserConsent; }
    std::optional<bool> DoNotSell() const { return m_doNotSell; }
    std::optional<bool> IsAgeRestrictedUser() const { return m_ageRestricted; }

    // Full-screen ads. Loading a unit that is loading or ready does nothing;
    // showing a unit that is not ready fails to display (on a later frame).
    void LoadInterstitial(const std::string& adUnit) { Load(AdFormat::Interstitial, adUnit); }
    bool IsInterstitialReady(const std::string& adUnit) const { return IsReady(AdFormat::Interstitial, adUnit); }
    void ShowInterstitial(const std::string& adUnit, const std::string& placement) {
        Show(AdFormat::Interstitial, adUnit, placement);
    }
    void LoadRewardedAd(const std::string& adUnit) { Load(AdFormat::Rewarded, adUnit); }
    bool IsRewardedAdReady(const std::string& adUnit) const { return IsReady(AdFormat::Rewarded, adUnit); }
    void ShowRewardedAd(const std::string& adUnit, const std::string& placement) {
        Show(AdFormat::Rewarded, adUnit, placement);
    }

    struct FullscreenCallbacks {
        CallbackList<const std::string&, const AdInfo&> loaded;
        CallbackList<const std::string&, const AdError&> loadFailed;
        CallbackList<const std::string&, const AdInfo&> displayed;
        CallbackList<const std::string&, const AdError&, const AdInfo&> displayFailed;
        CallbackList<const std::string&, const AdInfo&> clicked;
        CallbackList<const std::string&, const AdInfo&> hidden;
        CallbackList<const std::string&, const AdInfo&> revenuePaid;
        // Rewarded videos only.
        CallbackList<const std::string&, const Reward&, const AdInfo&> receivedReward;
    };
    FullscreenCallbacks Interstitial;
    FullscreenCallbacks Rewarded;

    // The full-screen ad on screen, if any.
    std::optional<FullscreenView> ShowingFullscreen() const;
    // The viewer's close button; refused (false) while it does not work.
    bool CloseFullscreen();
    // The viewer taps the ad.
    void ClickFullscreen();

    // Banners: created hidden and loading; the SDK refreshes a loaded banner
    // every bannerRefreshSeconds. A shown banner's creative pays once.
    void CreateBanner(const std::string& adUnit, BannerPosition position);
    void ShowBanner(const std::string& adUnit);
    void HideBanner(const std::string& adUnit);
    void DestroyBanner(const std::string& adUnit);
    void UpdateBannerPosition(const std::string& adUnit, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& adUnit, Rgba color);
    void ClickBanner(const std::string& adUnit);
    std::vector<BannerView> Banners() const;

    struct BannerCallbacks {
        CallbackList<const std::string&, const AdInfo&> loaded;
        CallbackList<const std::string&, const AdError&> loadFailed;
        CallbackList<const std::string&, const AdInfo&> clicked;
        CallbackList<const std::string&, const AdInfo&> expanded;
        CallbackList<const std::string&, const AdInfo&> collapsed;
        CallbackList<const std::string&, const AdInfo&> revenuePaid;
    };
    BannerCallbacks Banner;

    // Native ads: loaded by unit, laid out by the game, which reports the
    // impression (that pays) and taps.
    void LoadNativeAd(const std::string& adUnit);
    std::optional<NativeAssets> NativeAd(const std::string& adUnit) const;
    void ReportNativeImpression(const std::string& adUnit);
    void ClickNativeAd(const std::string& adUnit);
    void DestroyNativeAd(const std::string& adUnit);

    struct NativeCallbacks {
        CallbackList<const std::string&, const AdInfo&> loaded;
        CallbackList<const std::string&, const AdError&> loadFailed;
        CallbackList<const std::string&, const AdInfo&> clicked;
        CallbackList<const std::string&, const AdInfo&> revenuePaid;
    };
    NativeCallbacks Native;

    // Scripts (tests and the desktop's settings).
    void ScriptInit(InitScript script) { m_initScript = script; }
    // The next loads of this unit, in order; afterwards the default.
    void ScriptLoads(const std::string& adUnit, std::vector<LoadScript> loads);
    void SetDefaultLoad(LoadScript load) { m_defaultLoad = std::move(load); }
    void ScriptShows(const std::string& adUnit, std::vector<ShowScript> shows);
    void SetDefaultShow(ShowScript show) { m_defaultShow = show; }

    // Calls made on the SDK and callbacks handed over, oldest first.
    const std::vector<std::string>& Journal() const { return m_journal; }
    void ClearJournal() { m_journal.clear(); }
    std::size_t PendingCallbacks() const { return m_pending.size(); }

private:
    enum class UnitState { Idle, Loading, Ready };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Idle;
        AdInfo info;
        uint64_t generation = 0;  // bumped by every load, show and destroy
        // Banners.
        bool created = false;
        bool visible = false;
        bool paid = false;
        BannerPosition position = BannerPosition::BottomCenter;
        Rgba background;
        // Native ads.
        NativeAssets assets;
    };
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnit;
        AdInfo info;
        ShowScript script;
        double startedAt = 0.0;
        double length = 0.0;
        bool displayed = false;
        bool closing = false;
        uint64_t id = 0;
    };
    struct Pending {
        double due = 0.0;
        int64_t frame = 0;
        uint64_t sequence = 0;
        std::string what;
        std::function<void()> action;
    };

    int64_t Frame() const;
    double Now() const;
    void Post(double delaySeconds, std::string what, std::function<void()> action);
    void Note(std::string line) { m_journal.push_back(std::move(line)); }
    Unit& UnitOf(AdFormat format, const std::string& adUnit);
    FullscreenCallbacks& CallbacksOf(AdFormat format) { return format == AdFormat::Rewarded ? Rewarded : Interstitial; }
    void Load(AdFormat format, const std::string& adUnit);
    void StartLoad(Unit& unit, const std::string& adUnit);
    void FinishLoad(AdFormat format, const std::string& adUnit, uint64_t generation, const LoadScript& script);
    bool IsReady(AdFormat format, const std::string& adUnit) const;
    void Show(AdFormat format, const std::string& adUnit, const std::string& placement);
    void Display(uint64_t showId);
    void BeginClose(uint64_t showId, bool byViewer);
    void PayBannerIfShown(const std::string& adUnit);

    Host m_host;
    Timing m_timing;
    int64_t m_updates = 0;
    uint64_t m_sequence = 0;
    uint64_t m_nextShowId = 0;
    std::vector<Pending> m_pending;
    std::vector<std::string> m_journal;

    std::string m_sdkKey;
    bool m_initialized = false;
    bool m_initializeCalled = false;
    SdkConfiguration m_configuration;
    InitScript m_initScript;
    std::optional<bool> m_hasUserConsent;
    std::optional<bool> m_doNotSell;
    std::optional<bool> m_ageRestricted;

    std::map<std::string, Unit> m_units;  // by format name and ad unit
    std::map<std::string, std::deque<LoadScript>> m_loadScripts;  // by ad unit
    std::map<std::string, std::deque<ShowScript>> m_showScripts;
    std::optional<Showing> m_showing;
    LoadScript m_defaultLoad;
    ShowScript m_defaultShow;
    uint64_t m_creativeCounter = 0;
};

}  // namespace platform::mediation

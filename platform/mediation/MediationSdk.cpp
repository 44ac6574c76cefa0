/*
 * Simulates an ad SDK without a network: public calls change the state of an ad unit or of the one
 * full-screen ad on screen, write a journal line, and queue closures through Post for Update to
 * run. A load travels Load or CreateBanner, StartLoad, FinishLoad; a full-screen ad travels Show,
 * Display, BeginClose. Queued work is not cancelled; instead, load results and refreshes carry the
 * unit's generation and display steps carry a show id, and a closure whose number no longer
 * matches does nothing. Initialize must have delivered its callback before loads are accepted.
 * State is updated before listeners run, so they can call straight back into the SDK.
 */
#include "platform/mediation/MediationSdk.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <utility>

#include "platform/system/PlatformLog.h"

namespace platform::mediation {

namespace {

// A function-local static is built on first use, so the slot can be used during static
// initialisation of other translation units too.
std::unique_ptr<MediationSdk>& InstanceSlot() {
    static std::unique_ptr<MediationSdk> instance;
    return instance;
}

std::string Flag(bool value) { return value ? "true" : "false"; }

// A close at the scripted length counts as watched to the end, whatever the clock's rounding.
constexpr double kTimeSlack = 1e-6;

}  // namespace

// These names also form the first half of the m_units keys, so they must stay distinct and free of
// colons; Banners splits a key at its first colon.
const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Native: return "NATIVE";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UNKNOWN";
}

const char* ErrorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::Unspecified: return "Unspecified";
        case ErrorCode::NoFill: return "NoFill";
        case ErrorCode::AdLoadFailed: return "AdLoadFailed";
        case ErrorCode::NetworkError: return "NetworkError";
        case ErrorCode::NetworkTimeout: return "NetworkTimeout";
        case ErrorCode::NoNetwork: return "NoNetwork";
        case ErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case ErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
        case ErrorCode::AdDisplayFailed: return "AdDisplayFailed";
        case ErrorCode::NotInitialised: return "NotInitialised";
    }
    return "Unspecified";
}

MediationSdk::MediationSdk() {
    m_configuration.countryCode = "US";
    m_configuration.networks = {{"Stand-in Network", "1.0.0.0", "1.0.0"}, {"Maple Ads", "2.3.1.0", "2.3.1"}};
}

// Creates the object on the first call and again returns that same one until ResetInstanceForTests
// replaces it.
MediationSdk& MediationSdk::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot = std::make_unique<MediationSdk>();
    return *slot;
}

// The old object is destroyed along with its queue, so its undelivered callbacks never run and
// references taken from Instance earlier must not be used again.
void MediationSdk::ResetInstanceForTests() { InstanceSlot() = std::make_unique<MediationSdk>(); }

void MediationSdk::SetHost(Host host) { m_host = std::move(host); }

// Post stamps each entry with this number and Update compares against it, so a host-supplied frame
// has to advance between updates or nothing becomes due.
int64_t MediationSdk::Frame() const { return m_host.frame ? m_host.frame() : m_updates; }

double MediationSdk::Now() const {
    if (m_host.now) return m_host.now();
    using namespace std::chrono;
    // The steady clock does not jump when the system time is changed, so queued delays keep their
    // length.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float MediationSdk::ScreenDensity() const {
    return m_host.screenDensity ? m_host.screenDensity() : 1.0f;
}

// Records the earliest time and the queueing frame. A negative delay counts as zero, and the
// sequence number keeps first-in, first-out order among entries with equal due times.
void MediationSdk::Post(double delaySeconds, std::string what, std::function<void()> action) {
    m_pending.push_back(Pending{Now() + std::max(0.0, delaySeconds), Frame(), ++m_sequence, std::move(what),
                                std::move(action)});
}

void MediationSdk::Update() {
    // Counting before Frame is read makes the fallback work: an entry posted after update 4
    // carries frame 4 and may run in update 5, while one posted by a callback inside update 5
    // carries frame 5 and waits for update 6.
    ++m_updates;
    const int64_t frame = Frame();
    const double now = Now();
    std::vector<Pending> due;
    // Entries that stay are moved to the front and due ones to the back. An entry needs both an
    // earlier frame and a reached due time. Partition does not preserve order, which is why the
    // due part is sorted below.
    auto keep = std::partition(m_pending.begin(), m_pending.end(),
                               [&](const Pending& p) { return !(p.frame < frame && p.due <= now); });
    // Due entries leave m_pending before any of them runs, because an action may call Post, and
    // growing the vector would invalidate iterators into it.
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(m_pending.end()));
    m_pending.erase(keep, m_pending.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (auto& item : due) {
        Note("-> " + item.what);
        // Catching per entry lets the remaining due callbacks run when one throws; they are
        // already out of m_pending and would otherwise be lost.
        try {
            item.action();
        } catch (const std::exception& e) {
            PlatformLog::Error(std::string("Mediation SDK: a callback failed: ") + e.what());
        } catch (...) {
            PlatformLog::Error("Mediation SDK: a callback failed");
        }
    }
}

// Initialisation and consent.

void MediationSdk::SetSdkKey(const std::string& key) {
    m_sdkKey = key;
    // Only the length goes into the journal, never the key itself.
    Note("set sdk key (" + std::to_string(key.size()) + " characters)");
}

void MediationSdk::Initialize() {
    Note("initialize");
    if (!m_initializeCalled && m_sdkKey.empty())
        PlatformLog::Warning("Mediation SDK: no SDK key set; only the stand-in's local ads are served");
    // Remembered so that a repeated call does not warn again; it does not stop that call from
    // queueing another initialised callback.
    m_initializeCalled = true;
    // With this script setting the SDK stays uninitialised, and later loads fail with
    // NotInitialised.
    if (!m_initScript.reportsInitialised) return;
    Post(m_initScript.latencySeconds, "initialised", [this] {
        // Set before the listeners are invoked, so a listener can start loading right away.
        m_initialized = true;
        OnSdkInitialized.Invoke(m_configuration);
    });
}

// The three consent setters store and journal their flag; loading and showing do not read it.
void MediationSdk::SetHasUserConsent(bool consent) {
    m_hasUserConsent = consent;
    Note("consent has_user_consent " + Flag(consent));
}

void MediationSdk::SetDoNotSell(bool doNotSell) {
    m_doNotSell = doNotSell;
    Note("consent do_not_sell " + Flag(doNotSell));
}

void MediationSdk::SetIsAgeRestrictedUser(bool restricted) {
    m_ageRestricted = restricted;
    Note("consent age_restricted " + Flag(restricted));
}

// Ad units and loading.

MediationSdk::Unit& MediationSdk::UnitOf(AdFormat format, const std::string& adUnit) {
    // The key looks like "REWARDED:unit1", so one id used with two formats gets two independent
    // units. The first access creates an idle entry. Entries are never erased and map nodes do not
    // move, so the returned reference stays valid while other units are added.
    Unit& unit = m_units[std::string(FormatName(format)) + ":" + adUnit];
    unit.format = format;
    return unit;
}

// An ad unit id names one format in practice; its script serves whichever format uses it.
void MediationSdk::ScriptLoads(const std::string& adUnit, std::vector<LoadScript> loads) {
    // Replaces whatever was left of an earlier script; an empty list puts the unit back on the
    // default.
    m_loadScripts[adUnit].assign(loads.begin(), loads.end());
}

void MediationSdk::ScriptShows(const std::string& adUnit, std::vector<ShowScript> shows) {
    m_showScripts[adUnit].assign(shows.begin(), shows.end());
}

void MediationSdk::Load(AdFormat format, const std::string& adUnit) {
    const std::string kind = FormatName(format);
    Note("load " + kind + " " + adUnit);
    // Fails through the queue like any other result and leaves the unit untouched, so the same
    // load can simply be repeated after initialisation.
    if (!m_initialized) {
        Post(0.0, "load failed " + kind + " " + adUnit, [this, format, adUnit] {
            const AdError error{ErrorCode::NotInitialised, "The SDK is not initialised"};
            // Native ads have their own callback set. CallbacksOf answers Interstitial for every
            // format except Rewarded, so it must not be used for native ads or banners.
            if (format == AdFormat::Native) Native.loadFailed.Invoke(adUnit, error);
            else CallbacksOf(format).loadFailed.Invoke(adUnit, error);
        });
        return;
    }
    Unit& unit = UnitOf(format, adUnit);
    if (unit.state == UnitState::Loading || unit.state == UnitState::Ready) {
        Note("load " + kind + " " + adUnit + " ignored: " +
             (unit.state == UnitState::Loading ? "still loading" : "already ready"));
        return;
    }
    StartLoad(unit, adUnit);
}

// Takes the next scripted result, or the default when none is left, and queues FinishLoad after
// its latency. Callers check the state first; a banner refresh comes here directly because Load
// would ignore a unit that is already ready.
void MediationSdk::StartLoad(Unit& unit, const std::string& adUnit) {
    unit.state = UnitState::Loading;
    // FinishLoad compares this number with the unit's current one, so a result from before a
    // destroy cannot fill a unit that has since started loading again.
    const uint64_t generation = ++unit.generation;
    LoadScript script = m_defaultLoad;
    auto& scripted = m_loadScripts[adUnit];
    if (!scripted.empty()) {
        script = scripted.front();
        scripted.pop_front();
    }
    const AdFormat format = unit.format;
    // The script is captured by value, since its queue entry has already been removed.
    Post(script.latencySeconds, std::string("load result ") + FormatName(format) + " " + adUnit,
         [this, format, adUnit, generation, script] { FinishLoad(format, adUnit, generation, script); });
}

void MediationSdk::FinishLoad(AdFormat format, const std::string& adUnit, uint64_t generation,
                              const LoadScript& script) {
    Unit& unit = UnitOf(format, adUnit);
    if (unit.generation != generation || unit.state != UnitState::Loading) return;  // destroyed meanwhile
    const bool banner = format == AdFormat::Banner;
    if (script.outcome == LoadScript::Outcome::Fill) {
        // State, info and assets are all in place before the loaded listeners run, so a listener
        // may show the ad at once.
        unit.state = UnitState::Ready;
        AdInfo info;
        info.adUnitIdentifier = adUnit;
        info.format = FormatName(format);
        info.networkName = script.networkName;
        info.networkPlacement = script.networkName + "-placement";
        info.creativeIdentifier = "creative-" + std::to_string(++m_creativeCounter);
        info.revenue = script.revenue;
        info.revenuePrecision = script.revenuePrecision;
        unit.info = info;
        // Each fill brings a new creative that can pay once, so a refreshed banner earns again.
        unit.paid = false;
        if (format == AdFormat::Native)
            unit.assets = NativeAssets{"Timber Tools", "Sharper saws for every plank.", "Install", script.networkName};
        switch (format) {
            case AdFormat::Banner: Banner.loaded.Invoke(adUnit, info); break;
            case AdFormat::Native: Native.loaded.Invoke(adUnit, info); break;
            default: CallbacksOf(format).loaded.Invoke(adUnit, info); break;
        }
        // Pays for a banner that was already visible when its creative arrived; a hidden one pays
        // later from ShowBanner. If a loaded listener has just shown it, the paid flag stops a
        // second payment.
        if (banner) PayBannerIfShown(adUnit);
    } else {
        const AdError error = script.outcome == LoadScript::Outcome::NoFill
                                  ? AdError{ErrorCode::NoFill, "No fill"}
                                  : AdError{script.error, std::string("Load failed: ") + ErrorCodeName(script.error)};
        // A banner keeps showing its last creative while a refresh fails.
        unit.state = banner && !unit.info.adUnitIdentifier.empty() ? UnitState::Ready : UnitState::Idle;
        switch (format) {
            case AdFormat::Banner: Banner.loadFailed.Invoke(adUnit, error); break;
            case AdFormat::Native: Native.loadFailed.Invoke(adUnit, error); break;
            default: CallbacksOf(format).loadFailed.Invoke(adUnit, error); break;
        }
    }
    if (banner) {
        // The SDK refreshes a banner (or tries again) by itself.
        const uint64_t current = unit.generation;
        // Queued after a fill and after a failure alike. The wait starts when the load finishes:
        // with a refresh of 30 seconds and a latency of 1, creatives arrive about 31 seconds
        // apart. A destroy or a newer load bumps the generation, which turns this timer into a
        // no-op.
        Post(m_timing.bannerRefreshSeconds, "refresh BANNER " + adUnit, [this, adUnit, current] {
            Unit& banner = UnitOf(AdFormat::Banner, adUnit);
            if (!banner.created || banner.generation != current) return;
            Note("refresh BANNER " + adUnit);
            StartLoad(banner, adUnit);
        });
    }
}

bool MediationSdk::IsReady(AdFormat format, const std::string& adUnit) const {
    // Uses find instead of UnitOf so that asking about an unknown unit does not create an entry.
    auto it = m_units.find(std::string(FormatName(format)) + ":" + adUnit);
    return it != m_units.end() && it->second.state == UnitState::Ready;
}

// Full-screen ads.

void MediationSdk::Show(AdFormat format, const std::string& adUnit, const std::string& placement) {
    const std::string kind = FormatName(format);
    Note("show " + kind + " " + adUnit + " at " + placement);
    Unit& unit = UnitOf(format, adUnit);
    // Copies the unit's info when called, so it has to run before that info is cleared. A unit
    // that never loaded still reports its id, format and placement.
    auto fail = [&](ErrorCode code, std::string message) {
        AdInfo info = unit.info;
        info.adUnitIdentifier = adUnit;
        info.format = kind;
        info.placement = placement;
        Post(0.0, "display failed " + kind + " " + adUnit, [this, format, adUnit, code, message, info] {
            CallbacksOf(format).displayFailed.Invoke(adUnit, AdError{code, message}, info);
        });
    };
    // Checked before the unit is touched, so an ad refused here stays ready for a later show.
    if (m_showing) {
        fail(ErrorCode::FullscreenAdAlreadyShowing, "Another full-screen ad is showing");
        return;
    }
    if (unit.state != UnitState::Ready) {
        fail(ErrorCode::FullscreenAdNotReady, "The ad is not ready");
        return;
    }
    // A scripted show is consumed only once the ad is ready and the screen is free; the refusals
    // above leave the script where it was.
    ShowScript script = m_defaultShow;
    auto& scripted = m_showScripts[adUnit];
    if (!scripted.empty()) {
        script = scripted.front();
        scripted.pop_front();
    }
    // The ad is used up by the show, whatever happens next.
    unit.state = UnitState::Idle;
    ++unit.generation;
    unit.info.placement = placement;
    if (script.displayFails) {
        fail(ErrorCode::AdDisplayFailed, "The ad failed to display");
        unit.info = AdInfo{};
        return;
    }
    Showing showing;
    showing.format = format;
    showing.adUnit = adUnit;
    showing.info = unit.info;
    showing.script = script;
    // Provisional; Display sets it again so that the countdown starts when the ad appears.
    showing.startedAt = Now();
    showing.length = format == AdFormat::Rewarded ? m_timing.rewardedSeconds : m_timing.interstitialSeconds;
    showing.id = ++m_nextShowId;
    // Occupies the screen immediately, before the ad is displayed, so a second show in the same
    // frame fails with FullscreenAdAlreadyShowing.
    m_showing = showing;
    unit.info = AdInfo{};
    const uint64_t id = showing.id;
    Post(0.0, "displayed " + kind + " " + adUnit, [this, id] { Display(id); });
}

void MediationSdk::Display(uint64_t showId) {
    // The id ties this queued step to one particular show.
    if (!m_showing || m_showing->id != showId) return;
    Showing& showing = *m_showing;
    showing.displayed = true;
    showing.startedAt = Now();
    // The values are copied out because a displayed listener may close the ad, which resets
    // m_showing and leaves the reference above dangling.
    const AdFormat format = showing.format;
    const std::string adUnit = showing.adUnit;
    const AdInfo info = showing.info;
    const std::string kind = FormatName(format);
    // Queued here while displayed is invoked below, so listeners hear of the payment at least one
    // frame after the display.
    Post(0.0, "revenue paid " + kind + " " + adUnit,
         [this, format, adUnit, info] { CallbacksOf(format).revenuePaid.Invoke(adUnit, info); });
    if (showing.script.clickAfterSeconds)
        Post(*showing.script.clickAfterSeconds, "clicked " + kind + " " + adUnit, [this, format, adUnit, info] {
            CallbacksOf(format).clicked.Invoke(adUnit, info);
        });
    // With the default timing and no scripted close, a rewarded video closes by itself 8 + 4 = 12
    // seconds after display and an interstitial after 5 + 4 = 9. The timer stays queued if the
    // viewer closes first, and BeginClose then ignores it.
    const double closeAfter = showing.script.closeAfterSeconds.value_or(showing.length + m_timing.endCardSeconds);
    Post(closeAfter, "close " + kind + " " + adUnit, [this, showId] { BeginClose(showId, false); });
    CallbacksOf(format).displayed.Invoke(adUnit, info);
}

// Builds a snapshot from the clock at the time of the call, so two calls can differ; elapsed time
// stays at zero until Display has run.
std::optional<MediationSdk::FullscreenView> MediationSdk::ShowingFullscreen() const {
    if (!m_showing) return std::nullopt;
    FullscreenView view;
    view.format = m_showing->format;
    view.adUnitIdentifier = m_showing->adUnit;
    view.info = m_showing->info;
    view.lengthSeconds = m_showing->length;
    view.displayed = m_showing->displayed;
    view.elapsedSeconds = m_showing->displayed ? std::max(0.0, Now() - m_showing->startedAt) : 0.0;
    // The slack absorbs floating-point loss: a close due at start + 8 may measure 7.9999999999
    // seconds, and adding 1e-6 still reaches 8.
    view.ranToEnd = view.elapsedSeconds + kTimeSlack >= view.lengthSeconds;
    // A rewarded video can be closed as soon as it is displayed, at the cost of the reward; an
    // interstitial has to wait for closableAfterSeconds.
    view.closable = view.displayed && (view.format == AdFormat::Rewarded ||
                                       view.elapsedSeconds + kTimeSlack >= m_timing.closableAfterSeconds);
    return view;
}

bool MediationSdk::CloseFullscreen() {
    const auto view = ShowingFullscreen();
    if (!view || !view->closable) return false;
    Note(std::string("close button ") + FormatName(view->format) + " " + view->adUnitIdentifier);
    BeginClose(m_showing->id, true);
    return true;
}

void MediationSdk::ClickFullscreen() {
    const auto view = ShowingFullscreen();
    // Taps before the ad is displayed are dropped. Each later tap queues its own clicked callback.
    if (!view || !view->displayed) return;
    const AdFormat format = view->format;
    const std::string adUnit = view->adUnitIdentifier;
    const AdInfo info = view->info;
    Note(std::string("tap ") + FormatName(format) + " " + adUnit);
    Post(0.0, std::string("clicked ") + FormatName(format) + " " + adUnit,
         [this, format, adUnit, info] { CallbacksOf(format).clicked.Invoke(adUnit, info); });
}

// Shared by the close button and the automatic timer; whichever comes first ends the show.
void MediationSdk::BeginClose(uint64_t showId, bool byViewer) {
    (void)byViewer;
    // Taken before the reset below, because ranToEnd can only be worked out while m_showing is
    // set.
    const auto view = ShowingFullscreen();
    // Drops a late timer. If show 1 is closed at 3 seconds and show 2 starts at 6, the timer of
    // show 1 at 9 finds id 2 and leaves it alone.
    if (!view || m_showing->id != showId) return;
    const Showing showing = *m_showing;
    // Frees the screen before hidden is delivered, so a hidden listener can show the next ad.
    m_showing.reset();
    const AdFormat format = showing.format;
    const std::string adUnit = showing.adUnit;
    const AdInfo info = showing.info;
    const std::string kind = FormatName(format);
    auto hidden = [this, format, adUnit, info] { CallbacksOf(format).hidden.Invoke(adUnit, info); };
    auto reward = [this, adUnit, info] { Rewarded.receivedReward.Invoke(adUnit, Reward{"reward", 1}, info); };
    // Closing an 8-second video at 7.5 seconds pays nothing; closing it at 8 pays, unless the
    // script says Never.
    const bool pays = format == AdFormat::Rewarded && view->ranToEnd &&
                      showing.script.reward != ShowScript::RewardTiming::Never;
    // Both entries have no delay, so posting the reward first is what delivers it before hidden.
    if (pays && showing.script.reward == ShowScript::RewardTiming::BeforeHidden)
        Post(0.0, "reward " + kind + " " + adUnit, reward);
    Post(0.0, "hidden " + kind + " " + adUnit, hidden);
    // Posted after hidden, so even with a delay of zero it is handed over second.
    if (pays && showing.script.reward == ShowScript::RewardTiming::AfterHidden)
        Post(showing.script.rewardDelaySeconds, "reward " + kind + " " + adUnit, reward);
}

// Banners.

void MediationSdk::CreateBanner(const std::string& adUnit, BannerPosition position) {
    Note("create BANNER " + adUnit);
    // No banner is created in this case; the caller has to create it again once the SDK is
    // initialised.
    if (!m_initialized) {
        Post(0.0, "load failed BANNER " + adUnit, [this, adUnit] {
            Banner.loadFailed.Invoke(adUnit, AdError{ErrorCode::NotInitialised, "The SDK is not initialised"});
        });
        return;
    }
    Unit& unit = UnitOf(AdFormat::Banner, adUnit);
    if (unit.created) {
        Note("create BANNER " + adUnit + " ignored: already created");
        return;
    }
    // A destroyed banner reuses its old entry, so everything the previous one left behind is reset
    // here before loading.
    unit.created = true;
    unit.visible = false;
    unit.paid = false;
    unit.position = position;
    unit.background = Rgba{0.0f, 0.0f, 0.0f, 0.0f};
    unit.info = AdInfo{};
    StartLoad(unit, adUnit);
}

void MediationSdk::ShowBanner(const std::string& adUnit) {
    Note("show BANNER " + adUnit);
    Unit& unit = UnitOf(AdFormat::Banner, adUnit);
    if (!unit.created) return;
    unit.visible = true;
    // Pays at once if a creative has already arrived; otherwise FinishLoad does it.
    PayBannerIfShown(adUnit);
}

// Hiding does not stop the refresh timer. Creatives that arrive while hidden stay unpaid until the
// banner is shown.
void MediationSdk::HideBanner(const std::string& adUnit) {
    Note("hide BANNER " + adUnit);
    UnitOf(AdFormat::Banner, adUnit).visible = false;
}

void MediationSdk::DestroyBanner(const std::string& adUnit) {
    Note("destroy BANNER " + adUnit);
    Unit& unit = UnitOf(AdFormat::Banner, adUnit);
    unit.created = false;
    unit.visible = false;
    unit.paid = false;
    unit.state = UnitState::Idle;
    unit.info = AdInfo{};
    // The entry is kept so that this counter keeps rising. Pending load results, refreshes and
    // payments of the destroyed banner no longer match it and are dropped.
    ++unit.generation;
}

void MediationSdk::UpdateBannerPosition(const std::string& adUnit, BannerPosition position) {
    Note(std::string("position BANNER ") + adUnit + (position == BannerPosition::TopCenter ? " top" : " bottom"));
    // Meant for a created banner: CreateBanner overwrites the position and the background.
    UnitOf(AdFormat::Banner, adUnit).position = position;
}

void MediationSdk::SetBannerBackgroundColor(const std::string& adUnit, Rgba color) {
    Note("background BANNER " + adUnit);
    UnitOf(AdFormat::Banner, adUnit).background = color;
}

void MediationSdk::ClickBanner(const std::string& adUnit) {
    Unit& unit = UnitOf(AdFormat::Banner, adUnit);
    // Tests for a creative rather than for the Ready state, because during a refresh the unit is
    // Loading while its last creative is still up.
    if (!unit.created || !unit.visible || unit.info.adUnitIdentifier.empty()) return;
    Note("tap BANNER " + adUnit);
    const AdInfo info = unit.info;
    Post(0.0, "clicked BANNER " + adUnit, [this, adUnit, info] { Banner.clicked.Invoke(adUnit, info); });
}

void MediationSdk::PayBannerIfShown(const std::string& adUnit) {
    Unit& unit = UnitOf(AdFormat::Banner, adUnit);
    if (!unit.created || !unit.visible || unit.paid || unit.info.adUnitIdentifier.empty()) return;
    // Set when the payment is queued, not when it is delivered, so hiding and showing again in the
    // same frame does not pay twice.
    unit.paid = true;
    const AdInfo info = unit.info;
    const uint64_t generation = unit.generation;
    Post(0.0, "revenue paid BANNER " + adUnit, [this, adUnit, info, generation] {
        // A destroy or a new load between queueing and delivery drops this payment.
        if (UnitOf(AdFormat::Banner, adUnit).generation != generation) return;
        Banner.revenuePaid.Invoke(adUnit, info);
    });
}

// Lists created banners in key order, which is the order of their ad unit ids, not of creation.
std::vector<MediationSdk::BannerView> MediationSdk::Banners() const {
    std::vector<BannerView> banners;
    for (const auto& [key, unit] : m_units) {
        if (unit.format != AdFormat::Banner || !unit.created) continue;
        BannerView view;
        // Splitting at the first colon keeps ids that contain one: "BANNER:a:b" gives "a:b".
        view.adUnitIdentifier = key.substr(key.find(':') + 1);
        view.position = unit.position;
        view.background = unit.background;
        view.visible = unit.visible;
        // Stays true during a refresh, since StartLoad keeps the old info until a new fill
        // replaces it.
        view.loaded = !unit.info.adUnitIdentifier.empty();
        view.info = unit.info;
        banners.push_back(std::move(view));
    }
    return banners;
}

// Native ads.

void MediationSdk::LoadNativeAd(const std::string& adUnit) { Load(AdFormat::Native, adUnit); }

std::optional<NativeAssets> MediationSdk::NativeAd(const std::string& adUnit) const {
    auto it = m_units.find(std::string(FormatName(AdFormat::Native)) + ":" + adUnit);
    // The assets remain in the entry after a destroy, so the Ready check is what withholds them.
    if (it == m_units.end() || it->second.state != UnitState::Ready) return std::nullopt;
    return it->second.assets;
}

void MediationSdk::ReportNativeImpression(const std::string& adUnit) {
    Unit& unit = UnitOf(AdFormat::Native, adUnit);
    // The paid flag limits a loaded ad to one payment however often the game reports it; the next
    // fill clears it.
    if (unit.state != UnitState::Ready || unit.paid) return;
    Note("impression NATIVE " + adUnit);
    unit.paid = true;
    const AdInfo info = unit.info;
    // The info is copied and no generation is checked, so destroying the ad right after the
    // impression does not cancel the payment.
    Post(0.0, "revenue paid NATIVE " + adUnit, [this, adUnit, info] { Native.revenuePaid.Invoke(adUnit, info); });
}

void MediationSdk::ClickNativeAd(const std::string& adUnit) {
    Unit& unit = UnitOf(AdFormat::Native, adUnit);
    if (unit.state != UnitState::Ready) return;
    Note("tap NATIVE " + adUnit);
    const AdInfo info = unit.info;
    Post(0.0, "clicked NATIVE " + adUnit, [this, adUnit, info] { Native.clicked.Invoke(adUnit, info); });
}

// Needed before a replacement can be loaded, because Load ignores a unit that is ready and a
// native ad is not used up by being displayed. The new generation also discards a load still under
// way.
void MediationSdk::DestroyNativeAd(const std::string& adUnit) {
    Note("destroy NATIVE " + adUnit);
    Unit& unit = UnitOf(AdFormat::Native, adUnit);
    unit.state = UnitState::Idle;
    unit.paid = false;
    unit.info = AdInfo{};
    ++unit.generation;
}

}  // namespace platform::mediation

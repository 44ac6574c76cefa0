/*
 * Runs the program from its options to its exit code. RunProgram loads the input script, applies
 * paths, settings and SDK keys, opens the preference store, registers installers and scenes, boots
 * the engine and hands control to the windowed or the headless loop. Both loops step the engine,
 * poll the quit flag and end on a quit or the frame limit; the windowed one also draws, measures
 * and paces. On the way out the engine shuts down first, then sound closes, the store is saved and
 * the log file closes last.
 */
#include "app/program/Program.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/audio/MixerOutput.h"
#include "app/program/InputScript.h"
#include "app/scenes/Scenes.h"
#include "app/window/Window.h"
#include "settings/server/BalancyServerInterface.h"
#include "analytics/redshift/RedshiftAnalyticsProvider.h"
#include "core/facade/GDPRAccess.h"
#include "core/events/CoreEvents.h"
#include "core/requests/CoreRequestsHandler.h"
#include "core/utils/ActionsDispatcher.h"
#include "core/time/NTPServerTimeManager.h"
#include "core/debug/Debugger.h"
#include "core/attribution/AppsFlyerProvider.h"
#include "core/device/DeviceSettings.h"
#include "core/location/VLHuqAndroidNative.h"
#include "engine/audio/AudioBackend.h"
#include "engine/runtime/Application.h"
#include "engine/time/Clock.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "presentation/install/PresentationInstallers.h"
#include "ads/manager/GameAdsManager.h"
#include "ads/mediation/AdsProviderMAX.h"
#include "ads/popups/AdPopUpTemplates.h"
#include "platform/crash/CrashReporter.h"
#include "platform/files/DataFolder.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/consent/ConsentSdk.h"
#include "platform/notifications/MobileNotifications.h"
#include "platform/system/PlatformLog.h"
#include "platform/system/Reachability.h"
#include "platform/store/Prefs.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "settings/datasheets/LoadDataFromServer.h"
#include "settings/quality/FrameRateTracker.h"

namespace app {

namespace {

// The only link between RequestQuitFromSignal and the frame loops.
std::atomic<bool> g_quitSignalled{false};

// Game time of one stepped frame: 60 of them make one second, in headless and scripted window runs
// alike.
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
// The warm dark wood behind everything.
constexpr engine::Color kBackground{0.169f, 0.114f, 0.078f, 1.0f};

// Keeps the source in a function-local static, so it exists from the first call on, even one made
// while other statics are being set up. It is empty until SetDisplayListSource fills it.
DisplayListSource& Source() {
    static DisplayListSource source;
    return source;
}

using ZUDiru::Debugging::Debugger;

// The lower layers cannot see the logger; route their lines into it.
void ConnectLogging(const ProgramOptions& options) {
    // Engine time is read at each log call, so the stamps follow the stepped clock once
    // UseSteppedClock has installed it.
    Debugger::SetClock([] { return engine::Time::EpochMilliseconds(); });
    engine::Log::SetSink([](engine::LogLevel level, const std::string& text) {
        switch (level) {
            case engine::LogLevel::Message: Debugger::Log(text); break;
            case engine::LogLevel::Warning: Debugger::Warning(text); break;
            case engine::LogLevel::Error: Debugger::Error(text); break;
        }
    });
    platform::PlatformLog::SetSink([](platform::PlatformLog::Level level, std::string_view text) {
        switch (level) {
            case platform::PlatformLog::Level::Info: Debugger::Log(text); break;
            case platform::PlatformLog::Level::Warning: Debugger::Warning(text); break;
            case platform::PlatformLog::Level::Error: Debugger::Error(text); break;
        }
    });
    // Takes the data folder as it is now, so RunProgram sets the path before calling this.
    if (options.devLog) Debugger::EnableLogFile(platform::DataFolder::Path());
}

// Network settings of this run: reachability, the time server and the data-sheet host (none unless given).
void ConfigureNetwork(const ProgramOptions& options) {
    platform::Reachability::SetInternetReachable(!options.offline);
    // Works on the current settings and hands them back, so fields not named here keep their
    // values.
    ZUDiru::Utils::NTPServerSettings ntp = ZUDiru::Utils::NTPServerTimeManager::Settings();
    ntp.isNetworkReachable = [] { return platform::Reachability::IsInternetReachable(); };
    if (!options.ntpHost.empty()) {
        ntp.host = options.ntpHost;
        // A host given without a port gets the default NTP port.
        ntp.port = options.ntpPort.value_or(ZUDiru::Utils::NTPServerTimeManager::NTP_SERVER_PORT);
    }
    ZUDiru::Utils::NTPServerTimeManager::SetSettings(std::move(ntp));
    // The endpoint, the data-sheet host and the content address are passed on even when empty;
    // only the time server and the request timeout stay as they were when no option gives them.
    VLAnalytics::Analytics::RedshiftAnalyticsProvider::SetConfiguredEndPoint(options.analyticsEndpoint);
    if (options.requestTimeout) ZUDiru::CoreRequests::CoreRequestsHandler::SetRequestTimeout(*options.requestTimeout);
    LoadDataFromServer::SetDefaultUrl(options.dataSheetHost);
    BalancyServerInterface::SetDefaultContentAddress(options.liveOpsContent);
}

// The SDK stand-ins keep their files in the data folder; the location SDK gets its key.
void ConfigureSdks(const ProgramOptions& options) {
    platform::crash::CrashReporter::SetStorageFolder(platform::DataFolder::Path());
    platform::notifications::MobileNotifications::SetStorageFolder(platform::DataFolder::Path());
    if (options.openNotification)
        platform::notifications::MobileNotifications::SetOpeningIntent(*options.openNotification);
    ZUDiru::Native::Huq::VLHuqAndroidNative::SetApiKey(options.locationKey);
    VLAds::Ads::AdsProviderMAX::SetSdkKey(options.adsSdkKey);
    // The mediation SDK hears the player's consent answer as it stands when the ads ask.
    VLAds::Ads::AdsProviderMAX::SetConsentSource([] {
        const ZUDiru::Umbrella::GDPRAccess* gdpr = ZUDiru::Umbrella::GDPR();
        // The pair is (has answered, has given consent). Without a GDPR object the player counts
        // as not having answered, and no consent is reported.
        if (!gdpr) return std::pair<bool, bool>(false, false);
        const DEZEZO::GDPR::ConsentAnswer answer = gdpr->GetConsentAnswer();
        return std::pair<bool, bool>(answer.hasAnswered, answer.hasGivenConsent);
    });
    platform::attribution::AttributionSdk::SetStorageFolder(platform::DataFolder::Path());
    VLAttribution::Attribution::AppsFlyerProvider::SetDevKey(options.attributionDevKey);
    VLAttribution::Attribution::AppsFlyerProvider::SetEventEndpoint(options.attributionEndpoint);
    // The consent form's region follows the device's region.
    if (options.region) ZUDiru::Utils::DeviceSettings::SetRegionOverride(*options.region);
    // The device is asked only when no region option was given; a given region is used directly,
    // so the consent region and the override above agree.
    const std::string region = options.region ? *options.region : ZUDiru::Utils::DeviceSettings().GetRegion();
    platform::consent::ConsentSdk::SetRegionAnswer(platform::consent::ConsentSdk::RegionAnswerForCountry(region));
}

void PollQuitSignal() {
    // exchange reads and clears the flag together, so one signal leads to one Quit call and a
    // signal arriving in between is not lost.
    if (g_quitSignalled.exchange(false)) engine::Application::Quit();
}

// Stepped time: timers see exactly the frames that ran, however fast they run.
void UseSteppedClock() {
    // One clock serves as both game clock and wall clock, so the two cannot drift apart. It starts
    // at 0 s of game time and at the real current date.
    auto clock = std::make_shared<engine::ManualClock>(0.0, engine::SystemWallClock().EpochMilliseconds());
    engine::Time::SetClock(clock);
    engine::Time::SetWallClock(clock);
}

void RunHeadless(const ProgramOptions& options) {
    UseSteppedClock();
    int frame = 0;
    // Heard runs keep to the sound card's pace.
    const auto started = std::chrono::steady_clock::now();
    while (!engine::Engine::QuitRequested()) {
        // Each frame has a fixed due time counted from the start: frame 120 is due at 2 s. A slow
        // frame therefore causes no lasting delay, as the next sleeps return at once until the run
        // has caught up. Without sound the loop runs as fast as it can.
        if (options.sound)
            std::this_thread::sleep_until(started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(frame * kHeadlessFrameSeconds)));
        // Checked before stepping, so a limit of 3 gives at most three steps and a limit of 0
        // gives none.
        if (options.frames && frame >= *options.frames) {
            engine::Application::Quit();
            break;
        }
        engine::Engine::Step(kHeadlessFrameSeconds);
        ++frame;
        PollQuitSignal();
    }
}

// A failing source shows the background rather than ending the run.
const engine::render::DisplayList& CurrentDisplayList() {
    // Kept across calls, so a source that fails on every frame logs one error instead of flooding
    // the log.
    static bool warned = false;
    if (Source()) {
        try {
            // Returned by reference, so the source must keep its list alive until Present has
            // finished with it.
            return Source()();
        } catch (const std::exception& e) {
            if (!warned) Debugger::Error(std::string("Window: the display list could not be built: ") + e.what());
            warned = true;
        } catch (...) {
            if (!warned) Debugger::Error("Window: the display list could not be built");
            warned = true;
        }
    }
    // Reached when no source is set or the source threw; the engine's own last list is shown then.
    return engine::render::LastDisplayList();
}

// The window's own frame-rate log: one line every few seconds.
class FrameRateLog {
public:
    // Sums up one frame and writes the averages once the sum reaches kEverySeconds, then starts
    // again from zero. The draw count is that of the latest frame, not an average.
    void Add(double seconds, double step, double present, int draws, double redrawn) {
        m_redrawn += redrawn;
        m_step += step;
        m_present += present;
        m_draws = draws;
        ++m_frames;
        m_time += seconds;
        m_longest = std::max(m_longest, seconds);
        if (m_time < kEverySeconds) return;
        char line[240];
        // With 300 frames in 5.0 s the rate is 60.0. A redrawn sum of 75 over those frames gives
        // 25%. Neither divisor can be zero, as m_frames was just raised and m_time has reached 5
        // s.
        std::snprintf(line, sizeof(line),
                      "Window: %.1f frames a second over %.1f s (longest frame %.1f ms; a frame's step %.2f ms, "
                      "drawing %.2f ms, %d draw calls, %.0f%% of the picture drawn again)",
                      static_cast<double>(m_frames) / m_time, m_time, m_longest * 1000.0, m_step * 1000.0 / m_frames,
                      m_present * 1000.0 / m_frames, m_draws, 100.0 * m_redrawn / m_frames);
        Debugger::Log(line);
        m_frames = 0;
        m_time = 0.0;
        m_longest = 0.0;
        m_step = 0.0;
        m_present = 0.0;
        m_redrawn = 0.0;
    }

private:
    static constexpr double kEverySeconds = 5.0;
    int m_frames = 0;
    double m_time = 0.0;
    double m_longest = 0.0;
    double m_step = 0.0;
    double m_present = 0.0;
    double m_redrawn = 0.0;
    int m_draws = 0;
};

// A scripted window run steps the same frames a headless run does (each
// 1/60 s of game time, whatever the drawing costs), so the script's timed
// events meet the game in the same state; only the script moves the pointer.
void RunWindowed(Window& window, const ProgramOptions& options, bool scripted) {
    // The window's back action enters the game as the same core event that a system back press
    // sends.
    window.SetBackHandler([] { ZUDiru::Events::CoreEvents::SendSystemBackPressedEvent(); });
    if (scripted) {
        UseSteppedClock();
        // The real mouse must not mix with the script's pointer events.
        window.SetMouseFeedsPointer(false);
    }
    // The result is dropped: this reading keeps the boot time out of the first frame's length.
    window.FrameSeconds();
    // The quality tier's sampler sees the real frame times from the start.
    FrameRateTracker::StartTracking();
    FrameRateLog log;
    int frame = 0;
    while (!engine::Engine::QuitRequested()) {
        // A closed window and a reached frame limit end the run the same way, before another step
        // is made.
        if (!window.PumpEvents() || (options.frames && frame >= *options.frames)) {
            engine::Application::Quit();
            break;
        }
        const double seconds = window.FrameSeconds();
        const auto started = std::chrono::steady_clock::now();
        // A scripted run steps a fixed 1/60 s, while the frame-rate tracker and the log below
        // still get the real seconds.
        engine::Engine::Step(scripted ? kHeadlessFrameSeconds : seconds);
        ++frame;
        FrameRateTracker::SampleFrame(static_cast<float>(seconds));
        const auto stepped = std::chrono::steady_clock::now();
        // CurrentDisplayList is evaluated inside this measured stretch, so building the list
        // counts as drawing time in the log.
        window.Present(CurrentDisplayList());
        const auto shown = std::chrono::steady_clock::now();
        log.Add(seconds, std::chrono::duration<double>(stepped - started).count(),
                std::chrono::duration<double>(shown - stepped).count(), window.drawCalls(),
                window.redrawnShare());
        PollQuitSignal();
        // The target rate is read on every frame, so a change made by the game applies from the
        // next wait.
        window.Pace(engine::Time::targetFrameRate());
    }
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display; either of the two is enough.
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

// Does nothing but store an atomic flag, since very little may be done inside a signal handler. A
// signal that comes before the loop starts stays pending, and the first poll picks it up.
void RequestQuitFromSignal() { g_quitSignalled.store(true); }

void SetDisplayListSource(DisplayListSource source) { Source() = std::move(source); }

// An empty picture of the current screen size in the background colour. Each call refills the same
// static list, so an earlier reference shows the new content too.
const engine::render::DisplayList& StandInDisplayList() {
    static engine::render::DisplayList list;
    list.screenWidth = engine::Screen::width();
    list.screenHeight = engine::Screen::height();
    list.clearColor = kBackground;
    list.Clear();
    return list;
}

int RunProgram(const ProgramOptions& options) {
    std::optional<InputScript> script;
    // The script is read before anything is set up, so a bad one ends the run with code 2 while
    // the data folder and the store are still untouched.
    if (!options.inputScript.empty()) {
        std::string error;
        script = InputScript::Load(options.inputScript, error);
        if (!script) {
            std::fprintf(stderr, "timber-tumble: --input %s\n", error.c_str());
            return 2;
        }
    }
    // Paths come first: the log file, the SDK storage folders and the default store all depend on
    // the data folder.
    if (!options.dataDir.empty()) platform::DataFolder::SetPath(options.dataDir);
    if (!options.contentDir.empty()) engine::Resources::SetContentRoot(options.contentDir);

    ConnectLogging(options);
    ConfigureNetwork(options);
    ConfigureSdks(options);
    auto store = platform::SqlitePreferenceStore::OpenDefault();
    platform::Prefs::SetStore(store);

    // Hooks, installers and scenes are registered before Boot, which loads the first scene and
    // needs them in place.
    engine::Engine::AddLoadHook([] { ZUDiru::Utils::ActionsDispatcher::Initialize(); });
    RegisterPresentationInstallers();
    VLAds::Ads::GameAdsManager::Install();
    VLAds::UI::AdPopUpTemplates::Install();
    VLAds::Ads::AdsProviderMAX::RegisterProviderKind();
    RegisterScenes();
    if (!options.minigame.empty()) RegisterMiniGameScene(options.minigame);

    std::unique_ptr<Window> window;
    if (!options.headless && HasDisplay()) {
        window = std::make_unique<Window>();
        // A window that does not open is dropped, and the run goes on headless.
        if (!window->Open("Timber Tumble")) window.reset();
    }
    // The window is heard; a headless run only when asked.
    std::shared_ptr<MixerOutput> sound = window || options.sound ? MixerOutput::Open() : nullptr;
    // The output is null for a silent run and also when the device did not open, so the game runs
    // on without sound.
    engine::AudioBackend::SetOutput(sound);
    // Links leave the program only when a player sits at a window; headless runs just journal them.
    if (window) engine::Application::SetUrlOpener(engine::Application::SystemUrlOpener());

    engine::render::FrameRenderer::SetClearColor(kBackground);
    engine::Engine::Boot(kFirstScene);
    if (script) script->InstallAsFeed();
    if (window) RunWindowed(*window, options, script.has_value());
    else RunHeadless(options);
    // Leaving goes through the background first, as on a phone: the session
    // ends and data is written by the pause path, then the quit path runs.
    engine::Engine::SetFocus(false);
    // The sound output is still set here, so voices that end during shutdown can reach it.
    engine::Engine::Shutdown();
    // The backend is cleared before the local pointer goes, so it is not left with an output that
    // is being closed.
    engine::AudioBackend::SetOutput(nullptr);
    sound.reset();

    // Comes after Shutdown so that preferences written by the quit path are saved too.
    store->Save();
    Debugger::DisableLogFile();
    return 0;
}

}  // namespace app

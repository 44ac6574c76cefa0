/*
 * Runs the program from its options to its exit code: sets up paths, logging, network settings and
 * the preference store, boots the engine on the first scene, steps frames until a quit, then shuts
 * down and saves. Frames come from one of two loops, one driven by a window and one by a stepped
 * clock with nothing on screen; the second also takes over when no display is found or the window
 * does not open. A quit signal reaches either loop through one atomic flag, polled after each
 * step.
 */
#include "app/Program.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Scenes.h"
#include "app/Window.h"
#include "core/ActionsDispatcher.h"
#include "core/NTPServerTimeManager.h"
#include "core/Debugger.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "presentation/PresentationInstallers.h"
#include "platform/DataFolder.h"
#include "platform/PlatformLog.h"
#include "platform/Reachability.h"
#include "platform/Prefs.h"
#include "platform/SqlitePreferenceStore.h"

namespace app {

namespace {

std::atomic<bool> g_quitSignalled{false};

constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

using ZUDiru::Debugging::Debugger;

// The lower layers cannot see the logger; route their lines into it.
void ConnectLogging(const ProgramOptions& options) {
    // The lambda reads engine time at each call, so log stamps follow the stepped clock once
    // RunHeadless installs it.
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
    // The folder is read at this moment, so the data directory must be set before logging is
    // connected.
    if (options.devLog) Debugger::EnableLogFile(platform::DataFolder::Path());
}

// Network settings of this run: reachability and the time server (none unless given).
bool ConfigureNetwork(const ProgramOptions& options, std::string& error) {
    platform::Reachability::SetInternetReachable(!options.offline);
    // Starts from the current settings and replaces only some fields, so the others keep their
    // values.
    ZUDiru::Utils::NTPServerSettings ntp = ZUDiru::Utils::NTPServerTimeManager::Settings();
    ntp.isNetworkReachable = [] { return platform::Reachability::IsInternetReachable(); };
    if (!options.ntpServer.empty()) {
        std::string host = options.ntpServer;
        uint16_t port = ZUDiru::Utils::NTPServerTimeManager::NTP_SERVER_PORT;
        size_t colon = host.rfind(':');
        // Only a single colon splits off a port: "host:1234" gives host and 1234, while a text
        // with several colons, such as a bare IPv6 address, is taken whole with the default port.
        if (colon != std::string::npos && host.find(':') == colon) {
            const std::string portText = host.substr(colon + 1);
            unsigned value = 0;
            auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
            // The whole port text must be digits: "12x" stops early and an empty text is an error.
            // The range is tested on the wider unsigned, before the cast to 16 bits could wrap
            // 70000 to 4464.
            if (ec != std::errc() || ptr != portText.data() + portText.size() || value == 0 || value > 65535) {
                error = "--ntp-server takes HOST or HOST:PORT";
                return false;
            }
            port = static_cast<uint16_t>(value);
            host.resize(colon);
        }
        ntp.host = host;
        ntp.port = port;
    }
    ZUDiru::Utils::NTPServerTimeManager::SetSettings(std::move(ntp));
    return true;
}

void PollQuitSignal() {
    // Reading and clearing happen in one step, so a signal arriving in between is not lost.
    if (g_quitSignalled.exchange(false)) engine::Application::Quit();
}

void RunHeadless(const ProgramOptions& options) {
    // Stepped time: timers see exactly the frames that ran, however fast they run.
    auto clock = std::make_shared<engine::ManualClock>(0.0, engine::SystemWallClock().EpochMilliseconds());
    engine::Time::SetClock(clock);
    engine::Time::SetWallClock(clock);
    int frame = 0;
    while (!engine::Engine::QuitRequested()) {
        // Tested before the step, so a limit of 3 runs at most three frames and a limit of 0 runs
        // none.
        if (options.frames && frame >= *options.frames) {
            engine::Application::Quit();
            break;
        }
        engine::Engine::Step(kHeadlessFrameSeconds);
        ++frame;
        PollQuitSignal();
    }
}

void RunWindowed(Window& window) {
    // A first reading whose result is dropped, so the time spent booting does not land in the
    // first frame's step.
    window.FrameSeconds();
    while (!engine::Engine::QuitRequested()) {
        if (!window.PumpEvents()) {
            engine::Application::Quit();
            break;
        }
        engine::Engine::Step(window.FrameSeconds());
        window.Present();
        PollQuitSignal();
        window.Pace(engine::Time::targetFrameRate());
    }
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

// Only sets a flag, because very little may be done inside a signal handler; the loop turns it
// into a quit after the current step.
void RequestQuitFromSignal() { g_quitSignalled.store(true); }

int RunProgram(const ProgramOptions& options) {
    if (!options.dataDir.empty()) platform::DataFolder::SetPath(options.dataDir);
    if (!options.contentDir.empty()) engine::Resources::SetContentRoot(options.contentDir);

    ConnectLogging(options);
    std::string networkError;
    if (!ConfigureNetwork(options, networkError)) {
        std::fprintf(stderr, "timber-tumble: %s\n", networkError.c_str());
        return 2;
    }
    auto store = platform::SqlitePreferenceStore::OpenDefault();
    platform::Prefs::SetStore(store);

    engine::Engine::AddLoadHook([] { ZUDiru::Utils::ActionsDispatcher::Initialize(); });
    RegisterPresentationInstallers();
    RegisterScenes();

    std::unique_ptr<Window> window;
    if (!options.headless && HasDisplay()) {
        window = std::make_unique<Window>();
        if (!window->Open("Timber Tumble", 540, 960)) window.reset();
    }

    engine::Engine::Boot(kFirstScene);
    if (window) RunWindowed(*window);
    else RunHeadless(options);
    // Leaving goes through the background first, as on a phone: the session
    // ends and data is written by the pause path, then the quit path runs.
    engine::Engine::SetFocus(false);
    engine::Engine::Shutdown();

    // Saved after Shutdown so that preferences written on the way out are included; the log file
    // closes last and can still take lines from the save.
    store->Save();
    Debugger::DisableLogFile();
    return 0;
}

}  // namespace app

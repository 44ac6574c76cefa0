/*
 * Carries each log line from the calling thread to the subscribed handlers, the optional log file
 * and the optional console. Log, Warning and Error, called directly or through the dispatcher, end
 * in the five-argument Log, which copies shared pointers to the current table, handlers, file and
 * clock under one mutex and then works without it. Set-up calls take the same mutex and put a new
 * object in place instead of editing one in use. Logging works before Init too, with the channel
 * labelled DEFAULT.
 */
#include "core/debug/Debugger.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "core/utils/ActionsDispatcher.h"
#include "core/debug/DebuggerSettingsScriptable.h"
#include "core/debug/DevelopmentLog.h"
#include "core/debug/SharedSystems.h"
#include "platform/http/UrlRedaction.h"

namespace ZUDiru::Debugging {

namespace {

using Table = std::vector<Debugger::System>;
using Handlers = std::vector<std::pair<uint64_t, Debugger::LineHandler>>;

int64_t SystemClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Everything the logging path reads is held by shared pointers and replaced whole, so a
// line in flight on another thread keeps a consistent view without holding the lock.
struct State {
    // Guards the members below. It is not recursive, so code that may log, such as the settings
    // loader or a line handler, must not run while it is held.
    std::mutex mutex;
    std::shared_ptr<const Table> table;
    std::shared_ptr<const Handlers> handlers = std::make_shared<const Handlers>();
    uint64_t nextToken = 1;
    Debugger::SettingsLoader settingsLoader;
    std::shared_ptr<const Debugger::Clock> clock;
    std::shared_ptr<DevelopmentLog> file;
    bool consoleEnabled = false;
    std::ostream* console = nullptr;
    std::set<std::string, std::less<>> ignoredStackTraces;
};

// Never destroyed: threads may still log while the process exits.
State& S() {
    static State* state = new State();
    return *state;
}

std::mutex& ConsoleMutex() {
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

const Debugger::System& DefaultChannel() {
    static const Debugger::System* channel = new Debugger::System();
    return *channel;
}

// The result refers into the table or to the permanent default entry, so the caller must keep its
// shared pointer to the table while using it.
const Debugger::System& Resolve(const std::shared_ptr<const Table>& table, int32_t channel) {
    // Anything outside the table is a caller error; label it rather than read past the end.
    if (channel == -1 || !table || channel < 0 || static_cast<size_t>(channel) >= table->size()) {
        return DefaultChannel();
    }
    return (*table)[static_cast<size_t>(channel)];
}

void RunLater(std::function<void()> action) {
    if (Utils::ActionsDispatcher* dispatcher = Utils::ActionsDispatcher::Instance()) {
        dispatcher->RunOnMainThread(std::move(action));
    } else {
        // No dispatcher yet: write at once rather than lose the line.
        action();
    }
}

}  // namespace

void Debugger::Init() {
    Init(std::vector<std::string>(SharedSystems::kSystemNames.begin(), SharedSystems::kSystemNames.end()));
}

void Debugger::Init(const std::vector<std::string>& gameSystemNames) {
    constexpr size_t kShared = SharedSystems::MAX_SYSTEMS;  // 49 real shared channels
    // The game's count entry (its last name) gets no slot.
    auto table = std::make_shared<Table>(gameSystemNames.size() + kShared - 1);
    // With the names A, B and COUNT there are 3 + 49 - 1 = 51 slots: 0 to 48 are shared, 49 is A
    // and 50 is B, and COUNT is never read. An empty list leaves 48 slots, so channel 48 then
    // resolves to DEFAULT.
    for (size_t i = 0; i < table->size(); ++i) {
        (*table)[i].name = i < kShared ? std::string(SharedSystems::kSystemNames[i]) : gameSystemNames[i - kShared];
    }

    SettingsLoader loader;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        S().table = std::move(table);
        // Copied so that it runs after the lock is released; the Warning calls below take the same
        // mutex.
        loader = S().settingsLoader;
    }

    // The asset is read but its switches are not applied: every line goes out regardless.
    if (loader) {
        try {
            // A missing asset is no failure; a present one is not applied either.
            (void)loader(DebuggerSettingsScriptable::SCRIPTABLE_RESOURCES_PATH);
        } catch (const std::exception& e) {
            Warning(std::string("Debugger settings could not be loaded: ") + e.what());
        } catch (...) {
            Warning("Debugger settings could not be loaded");
        }
    }
}

void Debugger::Log(std::string_view text, int32_t channel, Colour colour, const void* context) {
    Log(text, MESSAGE, context, channel, colour);
}

void Debugger::Warning(std::string_view text, int32_t channel, const void* context) {
    Log(text, WARNING, context, channel, WHITE);
}

void Debugger::Error(std::string_view text, const void* context) { Log(text, ERROR, context, -1, WHITE); }

void Debugger::Assert(bool condition, std::string_view text) {
    if (!condition) Error(text);
}

void Debugger::Log(std::string_view text, Severity severity, const void*, int32_t channel, Colour) {
    std::shared_ptr<const Table> table;
    std::shared_ptr<const Handlers> handlers;
    std::shared_ptr<DevelopmentLog> file;
    std::shared_ptr<const Clock> clock;
    std::ostream* console = nullptr;
    {
        // Handlers run after this lock is gone, so one may subscribe or unsubscribe without a
        // deadlock. The local table pointer keeps record valid even if Init swaps the table
        // meanwhile.
        std::lock_guard<std::mutex> lock(S().mutex);
        table = S().table;
        handlers = S().handlers;
        file = S().file;
        clock = S().clock;
        if (S().consoleEnabled) console = S().console ? S().console : &std::cerr;
    }

    const System& record = Resolve(table, channel);
    const std::string severityName = SeverityName(severity);
    // An address's user and password never reach a log, whichever caller wrote it.
    const std::string redacted = platform::RedactUrl(text);
    text = redacted;
    // After Init, a warning "x" on channel 8 becomes "WARNING AUDIO :: x"; before it, "WARNING
    // DEFAULT :: x".
    std::string line = severityName;
    line.append(" ").append(record.name).append(" :: ").append(text);

    for (const auto& [token, handler] : *handlers) {
        try {
            handler(line);
        } catch (...) {
            // A failing handler must not break the caller or the other handlers.
        }
    }

    // The level is a bit mask, 1 | 16 | 256 = 273, so the three named severities pass, while a
    // value such as 2 gives 0 and stays out of the file.
    if (file && (severity & DEFAULT_LOGGING_LEVEL) != 0) {
        int64_t now = 0;
        try {
            now = (clock && *clock) ? (*clock)() : SystemClockMs();
        } catch (...) {
            now = SystemClockMs();
        }
        file->WriteLine(now, severityName, record.name, text);
    }

    if (console) {
        std::string out;
        if (severity == ERROR) {
            // No stack trace to match against the ignored set here, so errors always show.
            out.append("\nERROR :: ").append(text);
        } else if (severity == WARNING || record.enableLogging) {
            // Warnings show on any channel; a plain message also needs its channel's
            // enableLogging, which Init leaves false. Otherwise out stays empty and nothing is
            // written.
            out.append("\n").append(record.name).append(" :: ").append(text);
        }
        if (!out.empty()) {
            out.push_back('\n');
            // One lock around the finished string keeps lines from two threads apart. It is not
            // the state mutex, so a slow stream does not hold up subscribing or set-up.
            std::lock_guard<std::mutex> lock(ConsoleMutex());
            *console << out << std::flush;
        }
    }
}

void Debugger::LogSync(std::string_view text, int32_t channel, Colour colour, const void*) {
    // The text is copied because the caller's view may be gone by the time the queued action runs.
    RunLater([text = std::string(text), channel, colour] { Log(text, channel, colour); });
}

void Debugger::WarningSync(std::string_view text, int32_t channel, const void*) {
    RunLater([text = std::string(text), channel] { Warning(text, channel); });
}

void Debugger::ErrorSync(std::string_view text, const void*) {
    RunLater([text = std::string(text)] { Error(text); });
}

void Debugger::AssertSync(bool, std::string_view) { QueueNothing(); }

void Debugger::QueueNothing() { RunLater([] {}); }

void Debugger::IgnoreStackTrace(std::string_view text) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().ignoredStackTraces.emplace(text);
}

std::string Debugger::ChannelName(int32_t channel) {
    std::shared_ptr<const Table> table;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        table = S().table;
    }
    return Resolve(table, channel).name;
}

std::string Debugger::SeverityName(int32_t severity) {
    switch (severity) {
        case MESSAGE: return "MESSAGE";
        case WARNING: return "WARNING";
        case ERROR: return "ERROR";
        default: return std::to_string(severity);
    }
}

std::string_view Debugger::ColourHex(int32_t colour) {
    switch (colour) {
        case RED: return RED_COLOUR;
        case BLUE: return BLUE_COLOUR;
        case GREEN: return GREEN_COLOUR;
        case YELLOW: return YELLOW_COLOUR;
        case BLACK: return BLACK_COLOUR;
        default: return WHITE_COLOUR;
    }
}

uint64_t Debugger::SubscribeLineSent(LineHandler handler) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // An empty handler still uses up a token but is not stored, so unsubscribing it changes
    // nothing. Counting starts at 1, which keeps 0 free.
    const uint64_t token = S().nextToken++;
    if (handler) {
        auto next = std::make_shared<Handlers>(*S().handlers);
        next->emplace_back(token, std::move(handler));
        S().handlers = std::move(next);
    }
    return token;
}

// A line that took the old list earlier may still call the handler after this returns, so whatever
// the handler captured must stay valid until such lines are done. An unknown token leaves the same
// handlers in place.
void Debugger::UnsubscribeLineSent(uint64_t token) {
    std::lock_guard<std::mutex> lock(S().mutex);
    auto next = std::make_shared<Handlers>();
    for (const auto& entry : *S().handlers) {
        if (entry.first != token) next->push_back(entry);
    }
    S().handlers = std::move(next);
}

void Debugger::SetSettingsLoader(SettingsLoader loader) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().settingsLoader = std::move(loader);
}

void Debugger::SetClock(Clock clock) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().clock = clock ? std::make_shared<const Clock>(std::move(clock)) : nullptr;
}

bool Debugger::EnableLogFile(const std::string& folder) {
    DisableLogFile();  // release the current file before it is moved aside
    std::string error;
    std::shared_ptr<DevelopmentLog> file = DevelopmentLog::Open(folder, error);
    if (!file) {
        Warning("Log file not enabled: " + error);
        return false;
    }
    std::lock_guard<std::mutex> lock(S().mutex);
    S().file = std::move(file);
    return true;
}

void Debugger::DisableLogFile() {
    // Declared before the lock, so it is destroyed after the unlock: if this was the last
    // reference, the log object goes away without the mutex held. A line in flight can keep it
    // alive a little longer.
    std::shared_ptr<DevelopmentLog> old;
    std::lock_guard<std::mutex> lock(S().mutex);
    old = std::move(S().file);
}

void Debugger::EnableConsole(bool enabled, std::ostream* stream) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().consoleEnabled = enabled;
    // The stream is borrowed and must outlive its use here, including by a line already in flight
    // when the console is switched off.
    S().console = stream;
}

void Debugger::ResetForTests() {
    // nextToken is left to count on, so a token from before the reset cannot remove a handler
    // added after it.
    std::lock_guard<std::mutex> lock(S().mutex);
    S().table.reset();
    S().handlers = std::make_shared<const Handlers>();
    S().settingsLoader = nullptr;
    S().clock.reset();
    S().file.reset();
    S().consoleEnabled = false;
    S().console = nullptr;
    S().ignoredStackTraces.clear();
}

}  // namespace ZUDiru::Debugging

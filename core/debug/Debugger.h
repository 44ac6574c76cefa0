#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZUDiru::Debugging {

class DebuggerSettingsScriptable;

// The one logging entry of the system. Lines are labelled with severity and channel
// and handed to every subscribed line handler (the crash reporter's breadcrumbs).
// Lines are never filtered; the switch and level setters exist for callers and do nothing.
// Any thread may log.
class Debugger {
public:
    enum Severity : int32_t { MESSAGE = 1, WARNING = 16, ERROR = 256 };
    enum Colour : int32_t { WHITE = 0, RED = 1, BLUE = 2, GREEN = 3, YELLOW = 4, BLACK = 5 };

    // One channel of the logger's table.
    struct System {
        std::string name = "DEFAULT";
        bool enableLogging = false;
    };

    static constexpr std::string_view SAVE_FILE = "quibbet_log.txt";
    static constexpr std::string_view PREVIOUS_SAVE_FILE = "previous_quibbet_log.txt";
    static constexpr std::string_view PREFS_IM_GUI_ON = "IM_GUI_ON";
    static constexpr std::string_view WHITE_COLOUR = "fafafa";
    static constexpr std::string_view RED_COLOUR = "FF0000FF";
    static constexpr std::string_view BLUE_COLOUR = "00FFFFFF";
    static constexpr std::string_view GREEN_COLOUR = "00FF00FF";
    static constexpr std::string_view YELLOW_COLOUR = "FFFF00FF";
    static constexpr std::string_view BLACK_COLOUR = "000000FF";
    static constexpr std::string_view DEBUG_STRING_WITH_COLOUR = "<color=#{0}>{1}</color>";
    static constexpr int32_t DEFAULT_LOGGING_LEVEL = MESSAGE | WARNING | ERROR;  // 273

    using LineHandler = std::function<void(const std::string& line)>;
    using SettingsLoader =
        std::function<std::optional<DebuggerSettingsScriptable>(std::string_view resourcePath)>;
    using Clock = std::function<int64_t()>;

    Debugger() = delete;

    // Set-up with the shared channel enumeration as the game's channels.
    static void Init();
    // Set-up with the names of the game's channel enumeration, its count entry last:
    // slots 0-48 take the shared names, slots from 49 on the game's names (n + 48 slots).
    static void Init(const std::vector<std::string>& gameSystemNames);

    // The context object is accepted for callers and does not change the line.
    static void Log(std::string_view text, int32_t channel = -1, Colour colour = WHITE,
                    const void* context = nullptr);
    static void Warning(std::string_view text, int32_t channel = -1, const void* context = nullptr);
    // Errors always go on the default channel.
    static void Error(std::string_view text, const void* context = nullptr);
    static void Assert(bool condition, std::string_view text);
    // The common path: "{severity} {channel} :: {text}" to every line handler, on the calling thread.
    static void Log(std::string_view text, Severity severity, const void* context, int32_t channel,
                    Colour colour = WHITE);

    // For callers that want the line written on the main thread: queued on the dispatcher.
    static void LogSync(std::string_view text, int32_t channel = -1, Colour colour = WHITE,
                        const void* context = nullptr);
    static void WarningSync(std::string_view text, int32_t channel = -1, const void* context = nullptr);
    static void ErrorSync(std::string_view text, const void* context = nullptr);
    static void AssertSync(bool condition, std::string_view text);
    template <class Table>
    static void LogHashtableAsJsonSync(std::string_view, const Table&, int32_t = -1) {
        QueueNothing();
    }

    static void IgnoreStackTrace(std::string_view text);

    // Accepted for callers; they change nothing and write nothing.
    static void SetLoggingEnabled(bool, int32_t) {}
    static void EnableAllSystems(bool) {}
    static void SetLoggingLevel(int32_t) {}
    static void EnableDebugPopups(bool) {}
    static void CloseFileStream() {}
    template <class Table>
    static void LogHashtableAsJson(std::string_view, const Table&, int32_t = -1) {}
    template <class Table>
    static void PrintHashTableAsServerObject(const Table&, std::string_view, int32_t = -1) {}
    template <class Dictionary>
    static void PrintDictionaryAsServerObject(const Dictionary&, std::string_view, int32_t = -1) {}
    template <class Table>
    static void PrintHashTableKeys(const Table&, std::string_view, int32_t = -1) {}

    // The label a line on this channel gets now ("DEFAULT" for -1, before set-up, or outside the table).
    static std::string ChannelName(int32_t channel);
    static std::string SeverityName(int32_t severity);
    // Hex text of a colour; values outside the enumeration give the white text.
    static std::string_view ColourHex(int32_t colour);

    // Outward line handlers; safe to add or remove from any thread. A handler added while
    // a line is being sent misses that line. Returns the token for unsubscribing.
    static uint64_t SubscribeLineSent(LineHandler handler);
    static void UnsubscribeLineSent(uint64_t token);

    // Source of the switch asset, asked by Init for SCRIPTABLE_RESOURCES_PATH. None: no asset.
    static void SetSettingsLoader(SettingsLoader loader);

    // Device wall clock in epoch ms for the development log file. Empty: the system clock.
    static void SetClock(Clock clock);

    // Development output, off by default. The file gets every line.
    static bool EnableLogFile(const std::string& folder);
    static void DisableLogFile();
    // Console forms; null stream means standard error.
    static void EnableConsole(bool enabled, std::ostream* stream = nullptr);

    // Back to the state of a fresh process: no table, no handlers, no outputs.
    static void ResetForTests();

private:
    static void QueueNothing();
};

}  // namespace ZUDiru::Debugging

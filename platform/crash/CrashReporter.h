#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace platform::crash {

// Desktop stand-in for the crash reporter of the crash-reporting suite. What a
// report would carry - breadcrumbs (log lines), custom keys, the user id and
// reported errors - is appended, one record a line, to a text file in the
// storage folder. The file is bounded: when a record would take it past
// MAX_FILE_BYTES it becomes the previous file (replacing the older one) and a
// new file starts with the user id and the current keys, so each file reads
// on its own. Texts are trimmed and kept on one line.
//
// Nothing is recorded while collection is off (the default) or before a
// storage folder is set; keys and the user id are still remembered. Safe on
// any thread.
class CrashReporter {
public:
    static constexpr const char* FILE_NAME = "crash_report.log";
    static constexpr const char* PREVIOUS_FILE_NAME = "crash_report.previous.log";
    static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;
    static constexpr std::size_t MAX_BREADCRUMB_BYTES = 1024;
    static constexpr std::size_t MAX_ERROR_BYTES = 4096;
    static constexpr std::size_t MAX_KEY_NAME_BYTES = 64;
    static constexpr std::size_t MAX_KEY_VALUE_BYTES = 1024;
    static constexpr std::size_t MAX_USER_ID_BYTES = 128;
    // Keys beyond this many are dropped.
    static constexpr std::size_t MAX_KEYS = 64;
    // Marks a text that was cut.
    static constexpr const char* TRIM_MARK = "...";

    CrashReporter() = delete;

    // Where the files go; the program sets the data folder. Empty: no files.
    static void SetStorageFolder(const std::filesystem::path& folder);

    static void SetCollectionEnabled(bool enabled);
    static bool IsCollectionEnabled();

    static void SetUserId(std::string_view userId);
    // A value equal to the key's current one writes nothing.
    static void SetCustomKey(std::string_view key, std::string_view value);
    // A breadcrumb.
    static void Log(std::string_view message);
    // A non-fatal error: its type (e.g. the exception's class) and its text.
    static void RecordError(std::string_view type, std::string_view message);
    // Any other record of the suite (its analytics events).
    static void Record(std::string_view kind, std::string_view text);

    static std::string UserId();
    static std::map<std::string, std::string> CustomKeys();
    static std::filesystem::path CurrentFile();
    static std::filesystem::path PreviousFile();

    // The text as it is written: control characters escaped, at most maxBytes
    // bytes (the mark included), never cut inside a UTF-8 sequence.
    static std::string Clean(std::string_view text, std::size_t maxBytes);

    // Closes the file and forgets keys, user id, folder and the collection switch.
    static void ResetForTests();
};

} // namespace platform::crash

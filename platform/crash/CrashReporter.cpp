/*
 * Appends timestamped one-line records to a text file of bounded size in the storage folder. A
 * public call cleans its text and enters Guarded, which takes the lock and runs Write; Write opens
 * the file on first use, rotates it when full and appends the line. The user id and keys live in
 * the shared state even while nothing is written, so every file section can begin with a snapshot
 * of them. Failures travel back as text and are logged once, after the lock is released.
 */
#include "platform/crash/CrashReporter.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/http/UrlRedaction.h"
#include "platform/system/PlatformLog.h"

namespace platform::crash {

namespace fs = std::filesystem;

namespace {

// The mutex guards all other fields, and the helpers taking a State& expect it to be held. A null
// file means the next Write has to open one.
struct State {
    std::mutex mutex;
    fs::path folder;
    bool enabled = false;
    std::string userId;
    // In the order they were first set, so a file's snapshot reads like the report.
    std::vector<std::pair<std::string, std::string>> keys;
    std::FILE* file = nullptr;
    // Bytes in the open file, counting what an earlier run left there.
    std::size_t size = 0;
    // Limits warnings to one until the folder changes, so a full disk does not flood the log.
    bool failureReported = false;
};

// Never destroyed: other threads may log while the process exits.
State& S()
{
    static State* state = new State();
    return *state;
}

// A failure report goes through the platform log, whose lines come back here
// as breadcrumbs; this keeps that from recursing.
thread_local bool t_busy = false;

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives, for example, "1700000000000 LOG hello" and a newline. The text must already be cleaned,
// since a raw newline would split the record in two.
std::string Line(std::string_view kind, std::string_view text)
{
    std::string line = std::to_string(NowMs());
    line.append(" ").append(kind).append(" ").append(text).push_back('\n');
    return line;
}

std::string KeyText(const std::string& name, const std::string& value)
{
    return name + "=" + value;
}

// Leaving file null makes the next Write reopen the file and head it with a new snapshot.
void CloseFile(State& s)
{
    if (s.file != nullptr)
        std::fclose(s.file);
    s.file = nullptr;
    s.size = 0;
}

// Writes without the size check; false (file closed) on failure.
bool Put(State& s, const std::string& line, std::string& error)
{
    // Flushed after every line, so records already written survive if the process dies without
    // closing the file.
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::fflush(s.file) != 0) {
        error = "crash report could not be written";
        CloseFile(s);
        return false;
    }
    s.size += line.size();
    return true;
}

// A fresh start of a file: what a reader needs to make sense of what follows.
bool PutSnapshot(State& s, std::string_view reason, std::string& error)
{
    if (!Put(s, Line("SESSION", reason), error))
        return false;
    if (!s.userId.empty() && !Put(s, Line("USER", s.userId), error))
        return false;
    // Skipping the size check is fine here: 64 keys of at most 64 + 1024 bytes, plus some 20 bytes
    // around each, come to about 71 KB of the 256 KB allowed.
    for (const auto& [name, value] : s.keys) {
        if (!Put(s, Line("KEY", KeyText(name, value)), error))
            return false;
    }
    return true;
}

bool OpenFile(State& s, std::string& error)
{
    std::error_code ec;
    // The result is not checked, because a folder that could not be made shows up as a failed open
    // just below.
    fs::create_directories(s.folder, ec);
    const fs::path path = s.folder / CrashReporter::FILE_NAME;
    s.file = std::fopen(path.c_str(), "ab");
    if (s.file == nullptr) {
        error = "crash report '" + path.string() + "' could not be opened";
        return false;
    }
    // Measured after the open, when the file is sure to exist. Append mode keeps the older
    // content, so it has to count towards the limit.
    const auto existing = fs::file_size(path, ec);
    s.size = ec ? 0 : static_cast<std::size_t>(existing);
    return true;
}

// The file is closed before the rename, or the old handle would keep writing to the renamed file,
// and some systems refuse to rename an open one. On failure it stays closed and the next Write
// starts again from OpenFile.
bool Rotate(State& s, std::string& error)
{
    CloseFile(s);
    std::error_code ec;
    fs::rename(s.folder / CrashReporter::FILE_NAME, s.folder / CrashReporter::PREVIOUS_FILE_NAME, ec);
    if (ec) {
        error = "crash report could not be rotated: " + ec.message();
        return false;
    }
    return OpenFile(s, error) && PutSnapshot(s, "continued", error);
}

// Caller holds the lock. A line whose change the snapshot of a new file
// already holds (a key, the user id) is not written again after it.
// Returns false with the reason on failure.
bool Write(State& s, const std::string& line, std::string& error, bool inSnapshot = false)
{
    // Being switched off is no failure, so nothing is reported.
    if (!s.enabled || s.folder.empty())
        return true;
    if (s.file == nullptr) {
        if (!OpenFile(s, error))
            return false;
        // A file left nearly full by an earlier run is rotated before the snapshot goes in. With a
        // limit of 262144 this happens above 261632 bytes.
        if (s.size > 0 && s.size + 512 > CrashReporter::MAX_FILE_BYTES) {
            if (!Rotate(s, error))
                return false;
        } else if (!PutSnapshot(s, "started", error)) {
            return false;
        }
        if (inSnapshot)
            return true;
    }
    // A file may reach the limit exactly: at 262100 bytes a 44-byte line still fits, while a
    // 45-byte one rotates first.
    if (s.size + line.size() > CrashReporter::MAX_FILE_BYTES) {
        if (!Rotate(s, error))
            return false;
        if (inSnapshot)
            return true;
    }
    return Put(s, line, error);
}

// The lock is dropped before logging. The mutex is not recursive, so log code that asked for the
// user id or a path would otherwise deadlock.
void Report(const std::string& error)
{
    if (error.empty())
        return;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        if (s.failureReported)
            return;
        s.failureReported = true;
    }
    PlatformLog::Warning(error);
}

// The flag stays set until Report has returned, so a call made from the logging itself on this
// thread returns at once. Its record or change is dropped, not queued.
template <class Fn>
void Guarded(Fn&& fn)
{
    if (t_busy)
        return;
    t_busy = true;
    std::string error;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        fn(s, error);
    }
    Report(error);
    t_busy = false;
}

} // namespace

void CrashReporter::SetStorageFolder(const fs::path& folder)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Setting the same folder again keeps the open file and avoids a second snapshot.
    if (s.folder == folder)
        return;
    CloseFile(s);
    s.folder = folder;
    s.failureReported = false;
}

// Switching off closes the file. After switching on again the next record reopens it, and its
// snapshot carries any keys changed in between.
void CrashReporter::SetCollectionEnabled(bool enabled)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.enabled = enabled;
    if (!enabled)
        CloseFile(s);
}

bool CrashReporter::IsCollectionEnabled()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.enabled;
}

void CrashReporter::SetUserId(std::string_view userId)
{
    const std::string clean = Clean(userId, MAX_USER_ID_BYTES);
    Guarded([&](State& s, std::string& error) {
        if (s.userId == clean)
            return;
        // Stored before Write, because a file opened or rotated there takes its snapshot from the
        // state.
        s.userId = clean;
        Write(s, Line("USER", clean), error, true);
    });
}

void CrashReporter::SetCustomKey(std::string_view key, std::string_view value)
{
    // Keys are matched by their cleaned names, so two plain 70-byte names that agree in their
    // first 61 bytes are one key.
    const std::string name = Clean(key, MAX_KEY_NAME_BYTES);
    const std::string text = Clean(value, MAX_KEY_VALUE_BYTES);
    if (name.empty())
        return;
    Guarded([&](State& s, std::string& error) {
        auto found = s.keys.begin();
        while (found != s.keys.end() && found->first != name)
            ++found;
        if (found == s.keys.end()) {
            // Only new names are turned away at the limit; known keys can still change.
            if (s.keys.size() >= MAX_KEYS)
                return;
            s.keys.emplace_back(name, text);
        } else if (found->second == text) {
            return;
        } else {
            found->second = text;
        }
        Write(s, Line("KEY", KeyText(name, text)), error, true);
    });
}

void CrashReporter::Log(std::string_view message)
{
    // The time is taken before waiting for the lock, so lines from different threads can land
    // slightly out of time order.
    const std::string line = Line("LOG", Clean(message, MAX_BREADCRUMB_BYTES));
    Guarded([&](State& s, std::string& error) { Write(s, line, error); });
}

void CrashReporter::RecordError(std::string_view type, std::string_view message)
{
    // Type and message are joined before cleaning, so they share a single MAX_ERROR_BYTES limit.
    std::string text(type.empty() ? std::string_view("error") : type);
    text.append(": ").append(message);
    const std::string line = Line("ERROR", Clean(text, MAX_ERROR_BYTES));
    Guarded([&](State& s, std::string& error) { Write(s, line, error); });
}

void CrashReporter::Record(std::string_view kind, std::string_view text)
{
    const std::string line = Line(Clean(kind, 16), Clean(text, MAX_BREADCRUMB_BYTES));
    Guarded([&](State& s, std::string& error) { Write(s, line, error); });
}

std::string CrashReporter::UserId()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.userId;
}

std::map<std::string, std::string> CrashReporter::CustomKeys()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The map sorts by name, so the order in which keys were first set is lost here.
    return {s.keys.begin(), s.keys.end()};
}

fs::path CrashReporter::CurrentFile()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.folder.empty() ? fs::path() : s.folder / FILE_NAME;
}

fs::path CrashReporter::PreviousFile()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.folder.empty() ? fs::path() : s.folder / PREVIOUS_FILE_NAME;
}

// Escapes byte by byte and remembers the last cut that leaves room for the mark. With maxBytes 8,
// "abcdefghij" has a limit of 5 and becomes "abcde...", while a text of exactly 8 plain bytes is
// returned whole.
std::string CrashReporter::Clean(std::string_view raw, std::size_t maxBytes)
{
    // Breadcrumbs leave the device: no address keeps its user and password.
    const std::string redacted = RedactUrl(raw);
    const std::string_view text = redacted;
    static constexpr std::size_t kMark = std::char_traits<char>::length(TRIM_MARK);
    const std::size_t limit = maxBytes > kMark ? maxBytes - kMark : 0;
    std::string out;
    // The loop stops after the first overrun, and one escape adds at most four bytes, so the spare
    // 8 avoid a reallocation.
    out.reserve(text.size() < maxBytes ? text.size() : maxBytes + 8);
    std::size_t cut = 0;  // the last place where a cut keeps escapes and characters whole
    bool over = false;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are no place to cut. The
        // position is taken before the byte is appended, so an escape is kept or dropped whole.
        if ((c & 0xC0) != 0x80 && out.size() <= limit)
            cut = out.size();
        switch (c) {
            // Escaping the backslash itself keeps a typed "\n" distinct from a real newline.
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Byte 0x1B becomes "\x1b". Bytes from 0x80 up pass unchanged, which keeps UTF-8
                // readable.
                if (c < 0x20 || c == 0x7F) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\x";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(ch);
                }
        }
        if (out.size() > maxBytes) {
            over = true;
            break;
        }
    }
    if (!over)
        return out;
    out.resize(cut);
    // A maxBytes below the mark's length leaves only that many dots.
    out.append(TRIM_MARK, maxBytes > kMark ? kMark : maxBytes);
    return out;
}

void CrashReporter::ResetForTests()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    CloseFile(s);
    s.folder.clear();
    s.enabled = false;
    s.userId.clear();
    s.keys.clear();
    s.failureReported = false;
}

} // namespace platform::crash

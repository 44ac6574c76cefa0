/*
 * Records the notifications a program schedules and hands received ones to subscribers, all
 * through one process-wide State reached by S(). A send appends to the scheduled list and rewrites
 * the whole journal; setting a folder reads that journal back as the new list. Received and
 * opening intents draw their delivery numbers from one counter. A channel must be registered
 * before a send can name it.
 */
#include "platform/notifications/MobileNotifications.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <utility>

#include "platform/files/Files.h"
#include "platform/system/PlatformLog.h"

namespace platform::notifications {

namespace fs = std::filesystem;

namespace {

// Everything the static methods share, so assigning a fresh State is the whole reset. Ids start at
// 1 and cannot collide with the -1 of a refused send.
struct State {
    fs::path folder;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    int32_t nextId = 1;
    std::vector<std::pair<uint64_t, MobileNotifications::ReceivedHandler>> handlers;
    uint64_t nextToken = 1;
    uint64_t nextDelivery = 1;
    std::optional<NotificationIntent> openingIntent;
    PermissionStatus answer = PermissionStatus::Allowed;
    int32_t pendingReads = 0;
    int32_t permissionRequests = 0;
};

State& S()
{
    static State state;
    return state;
}

// Keeps an entry on one line with raw tabs only as separators. The backslash itself is doubled, or
// Unescape could not tell a literal backslash before a t from an escaped tab.
void Escape(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out.push_back(c);
        }
    }
}

// Reverses Escape. After a backslash, a character other than t, n or r stands for itself, which
// also turns a doubled backslash into one; a lone backslash at the end is kept.
std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char next = text[++i];
        out.push_back(next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next);
    }
    return out;
}

// True only when the whole text is a number that fits T: "12" passes, while "12x", an empty text
// and an overflowing value fail. With "12x" out has already been set to 12.
template <class T>
bool ParseNumber(std::string_view text, T& out)
{
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

fs::path JournalPath(const State& s)
{
    return s.folder / MobileNotifications::JOURNAL_FILE;
}

void WriteJournal(const State& s)
{
    if (s.folder.empty())
        return;
    std::string text = "# id\tchannel\tfire time (epoch ms)\ttitle\ttext\tsmall icon\tlarge icon\tdata\n";
    for (const ScheduledNotification& entry : s.scheduled) {
        const Notification& n = entry.notification;
        const std::string fireTime = std::to_string(n.fireTimeMs);
        text += std::to_string(entry.id);
        for (std::string_view field : {std::string_view(entry.channelId), std::string_view(fireTime),
                                       std::string_view(n.title), std::string_view(n.text),
                                       std::string_view(n.smallIcon), std::string_view(n.largeIcon),
                                       std::string_view(n.intentData)}) {
            text.push_back('\t');
            Escape(text, field);
        }
        text.push_back('\n');
    }
    std::string error;
    std::error_code ec;
    fs::create_directories(s.folder, ec);
    if (!Files::WriteAtomic(JournalPath(s), text, &error))
        PlatformLog::Warning("Notifications: the journal could not be written: " + error);
}

// Lines that do not read back are dropped.
std::vector<ScheduledNotification> ReadJournal(const fs::path& path)
{
    std::vector<ScheduledNotification> entries;
    const std::optional<std::string> text = Files::ReadAll(path);
    if (!text)
        return entries;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        size_t start = 0;
        while (true) {
            const size_t tab = line.find('\t', start);
            // On the last field tab is npos, and substr cuts the oversized length at the end of
            // the line. Unescaping comes after the split, so an escaped tab does not split a
            // title.
            fields.push_back(Unescape(std::string_view(line).substr(start, tab - start)));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        ScheduledNotification entry;
        // Eight fields: the id and the seven that WriteJournal adds. Empty ones count too, since
        // their tabs are written.
        if (fields.size() != 8 || !ParseNumber(fields[0], entry.id) ||
            !ParseNumber(fields[2], entry.notification.fireTimeMs))
            continue;
        entry.channelId = fields[1];
        entry.notification.title = fields[3];
        entry.notification.text = fields[4];
        entry.notification.smallIcon = fields[5];
        entry.notification.largeIcon = fields[6];
        entry.notification.intentData = fields[7];
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

PermissionStatus PermissionRequest::Status()
{
    // Each request counts down its own copy: with 2 pending reads the first two calls give
    // RequestPending and the third gives the answer.
    if (m_pendingReads > 0) {
        --m_pendingReads;
        return PermissionStatus::RequestPending;
    }
    return m_answer;
}

void MobileNotifications::SetStorageFolder(const fs::path& folder)
{
    State& s = S();
    s.folder = folder;
    if (folder.empty())
        return;
    s.scheduled = ReadJournal(JournalPath(s));
    // Loaded ids must not be given out again: a highest id of 7 makes the next one at least 8. The
    // counter never goes down here.
    for (const ScheduledNotification& entry : s.scheduled)
        s.nextId = std::max(s.nextId, entry.id + 1);
}

void MobileNotifications::RegisterNotificationChannel(const NotificationChannel& channel)
{
    State& s = S();
    auto found = std::find_if(s.channels.begin(), s.channels.end(),
                              [&](const NotificationChannel& c) { return c.id == channel.id; });
    // An id appears once in the list; registering it again replaces its settings in place.
    if (found != s.channels.end())
        *found = channel;
    else
        s.channels.push_back(channel);
}

std::vector<NotificationChannel> MobileNotifications::Channels()
{
    return S().channels;
}

int32_t MobileNotifications::SendNotification(const Notification& notification, std::string_view channelId)
{
    State& s = S();
    const bool known = std::any_of(s.channels.begin(), s.channels.end(),
                                   [&](const NotificationChannel& c) { return c.id == channelId; });
    // Refused before nextId is touched, so a failed send uses up no id and leaves the journal
    // alone.
    if (!known) {
        PlatformLog::Warning("Notifications: no channel '" + std::string(channelId) + "', notification not sent");
        return -1;
    }
    ScheduledNotification entry{s.nextId++, std::string(channelId), notification};
    s.scheduled.push_back(std::move(entry));
    WriteJournal(s);
    return s.scheduled.back().id;
}

void MobileNotifications::CancelAllNotifications()
{
    State& s = S();
    // nextId stays as it is, so ids of cancelled notifications are not reused in this run.
    s.scheduled.clear();
    WriteJournal(s);
}

std::vector<ScheduledNotification> MobileNotifications::Scheduled()
{
    return S().scheduled;
}

uint64_t MobileNotifications::SubscribeNotificationReceived(ReceivedHandler handler)
{
    State& s = S();
    const uint64_t token = s.nextToken++;
    // An empty handler gets a token but is not stored, since calling an empty std::function
    // throws.
    if (handler)
        s.handlers.emplace_back(token, std::move(handler));
    return token;
}

void MobileNotifications::UnsubscribeNotificationReceived(uint64_t token)
{
    auto& handlers = S().handlers;
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [&](const auto& h) { return h.first == token; }),
                   handlers.end());
}

void MobileNotifications::DeliverReceived(const NotificationIntent* intent)
{
    // The number goes on a copy, so the caller's intent is untouched and all handlers of this
    // delivery see the same one. The pointer they get is good only during the call. Null is passed
    // on as null and uses no number.
    std::optional<NotificationIntent> delivered;
    if (intent) {
        delivered = *intent;
        delivered->delivery = S().nextDelivery++;
    }
    // A copy: a handler may unsubscribe.
    const auto handlers = S().handlers;
    for (const auto& [token, handler] : handlers)
        handler(delivered ? &*delivered : nullptr);
}

std::optional<NotificationIntent> MobileNotifications::GetLastNotificationIntent()
{
    return S().openingIntent;
}

void MobileNotifications::SetOpeningIntent(std::string intentData)
{
    State& s = S();
    NotificationIntent intent;
    intent.notification.intentData = std::move(intentData);
    intent.delivery = s.nextDelivery++;
    s.openingIntent = std::move(intent);
}

std::shared_ptr<PermissionRequest> MobileNotifications::RequestPermission()
{
    State& s = S();
    ++s.permissionRequests;
    // Answer and count are copied into the request, so a later SetPermissionAnswer affects new
    // requests only.
    return std::make_shared<PermissionRequest>(s.answer, s.pendingReads);
}

void MobileNotifications::SetPermissionAnswer(PermissionStatus answer, int32_t pendingReads)
{
    S().answer = answer;
    S().pendingReads = pendingReads;
}

int32_t MobileNotifications::PermissionRequestCount()
{
    return S().permissionRequests;
}

void MobileNotifications::ResetForTests()
{
    // Drops the storage folder as well, so the file is left alone until SetStorageFolder is called
    // again; ids, tokens and delivery numbers restart at 1.
    S() = State();
}

} // namespace platform::notifications

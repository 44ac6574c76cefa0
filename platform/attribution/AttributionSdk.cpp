/*
 * Holds the SDK's settings and progress in one shared state and turns events, cross-promotion and
 * ad revenue into JSON lines. InitSdk has to come before StartSdk, and StartSdk before anything
 * that records; ad revenue also needs StartRevenueSdk after StartSdk. An accepted call builds its
 * text with Entry and passes it to Record, which keeps, writes and forwards it. Answers to the
 * caller wait in a queue that only Update runs, so without Update no callback arrives.
 */
#include "platform/attribution/AttributionSdk.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <utility>

#include "platform/callbacks/LaterCallbacks.h"
#include "platform/system/PlatformLog.h"

namespace platform::attribution {

namespace {

// running follows StartSdk and StopSdk, while started stays true after a stop, so a restart is not
// reported as a first launch. revenueRunning is set only while running is true and is cleared
// together with it.
struct State {
    bool initialised = false;
    bool hasKey = false;
    bool running = false;
    bool started = false;
    bool noKeyWarned = false;
    bool revenueRunning = false;
    std::string appId;
    std::string customerUserId;
    Callbacks callbacks;
    std::filesystem::path folder;
    AttributionSdk::Sender sender;
    std::vector<std::string> recorded;
    std::vector<std::string> calls;
    LaterCallbacks pending{"AttributionSdk"};
};

State& S() {
    static State state;
    return state;
}

void Later(std::function<void()> run) { S().pending.Add(std::move(run)); }

// Returns the text as a JSON string literal, quotes included. The loop reads unsigned chars so
// that UTF-8 bytes from 0x80 up are not negative: they fail the c < 0x20 test and pass through
// unchanged.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// Parameters is an ordered map, so the members come out sorted by name and equal parameters give
// equal text. An empty map gives {}. Values are always written as strings, even when they look
// like numbers.
std::string Object(const Parameters& parameters) {
    std::string out = "{";
    bool first = true;
    for (const auto& [name, value] : parameters) {
        if (!first) out += ",";
        first = false;
        out += Quote(name) + ":" + Quote(value);
    }
    return out + "}";
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Keeps the entry, appends it to the journal file and hands it to the sender.
void Record(const std::string& json) {
    State& s = S();
    // Kept in memory first, so the entry stays in Recorded() even if the file or the sender fails.
    s.recorded.push_back(json);
    if (!s.folder.empty()) {
        // Opened and closed for each entry. Append mode keeps the entries of earlier runs, and
        // binary mode keeps the line end a single '\n' on Windows too.
        std::ofstream file(s.folder / AttributionSdk::JOURNAL_FILE, std::ios::app | std::ios::binary);
        if (file) file << json << '\n';
        // A failed open also sets the stream's fail state, so this one test covers both opening
        // and writing.
        if (!file) PlatformLog::Warning("AttributionSdk: the journal could not be written");
    }
    if (s.sender) {
        // A throwing sender must not reach the game code that logged the event; the call still
        // counts as accepted.
        try {
            s.sender(json);
        } catch (...) {
            PlatformLog::Error("AttributionSdk: the sender failed");
        }
    }
}

// fields is pasted in as raw JSON, so it must be empty or start with a comma, with its strings
// already quoted. The ids are read now: a later SetCustomerUserId does not change entries already
// made.
std::string Entry(const std::string& kind, const std::string& fields) {
    return "{\"kind\":" + Quote(kind) + ",\"time_ms\":" + std::to_string(NowMs()) +
           ",\"app_id\":" + Quote(S().appId) + ",\"customer_user_id\":" + Quote(S().customerUserId) + fields + "}";
}

}  // namespace

void AttributionSdk::SetIsDebug(bool debug) { S().calls.push_back(std::string("SetIsDebug ") + (debug ? "true" : "false")); }

void AttributionSdk::InitSdk(std::string devKey, std::string appId, Callbacks callbacks) {
    State& s = S();
    s.initialised = true;
    // Only whether a key was given is remembered, and the call list below gets the method name
    // alone, so the key's text goes no further than this.
    s.hasKey = !devKey.empty();
    s.appId = std::move(appId);
    s.callbacks = std::move(callbacks);
    s.calls.push_back("InitSdk");
}

void AttributionSdk::EnableTCFDataCollection(bool enable) {
    S().calls.push_back(std::string("EnableTCFDataCollection ") + (enable ? "true" : "false"));
}

void AttributionSdk::SetCustomerUserId(std::string id) {
    S().customerUserId = std::move(id);
    S().calls.push_back("SetCustomerUserId");
}

const std::string& AttributionSdk::CustomerUserId() { return S().customerUserId; }

bool AttributionSdk::StartSdk() {
    State& s = S();
    s.calls.push_back("StartSdk");
    if (!s.initialised || !s.hasKey) {
        // One flag covers both reasons, so repeated attempts give a single warning.
        if (!s.noKeyWarned)
            PlatformLog::Warning(s.initialised ? "AttributionSdk: not started: no developer key is set"
                                               : "AttributionSdk: not started: it was not initialised");
        s.noKeyWarned = true;
        return false;
    }
    // A second start while running succeeds without queuing the answers again.
    if (s.running) return true;
    s.running = true;
    // Taken before started is set: the first start gives true, a start after StopSdk(true) gives
    // false. The value is captured because started has changed by the time the callback runs.
    const bool firstLaunch = !s.started;
    s.started = true;
    Later([] {
        if (S().callbacks.onRequestResponse) S().callbacks.onRequestResponse(200);
    });
    Later([firstLaunch] {
        // Checked again on delivery: if StopSdk(true) came between the start and this pass, the
        // conversion data is dropped, while the 200 answer above is still given.
        if (!S().running || !S().callbacks.onConversionDataSuccess) return;
        S().callbacks.onConversionDataSuccess(std::string("{\"af_status\":\"Organic\",\"is_first_launch\":") +
                                              (firstLaunch ? "true" : "false") + "}");
    });
    return true;
}

void AttributionSdk::StopSdk(bool stop) {
    S().calls.push_back(std::string("StopSdk ") + (stop ? "true" : "false"));
    // StopSdk(false) is only noted and does not restart anything; that takes StartSdk. Stopping
    // also ends the revenue part, which then needs its own StartRevenueSdk again.
    if (stop) {
        S().running = false;
        S().revenueRunning = false;
    }
}

bool AttributionSdk::IsRunning() { return S().running; }
bool AttributionSdk::WasStarted() { return S().started; }

bool AttributionSdk::SendEvent(const std::string& name, const Parameters& parameters) {
    // A refused event leaves no trace, neither in Calls() nor in the journal.
    if (!S().running) return false;
    S().calls.push_back("SendEvent " + name);
    Record(Entry("event", ",\"name\":" + Quote(name) + ",\"parameters\":" + Object(parameters)));
    return true;
}

void AttributionSdk::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                           const Parameters& parameters) {
    if (!S().running) return;
    S().calls.push_back("AttributeAndOpenStore " + appId);
    Record(Entry("cross_promo_click", ",\"promoted_app\":" + Quote(appId) + ",\"campaign\":" + Quote(campaign) +
                                          ",\"parameters\":" + Object(parameters)));
    // A desktop has no store to open: the link stays with the caller.
    const std::string link = "https://store.invalid/" + appId;
    // The link is captured by value because it is delivered after this call has returned.
    Later([link] {
        if (S().callbacks.onOpenStoreLinkGenerated) S().callbacks.onOpenStoreLinkGenerated(link);
    });
}

void AttributionSdk::RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                                  const Parameters& parameters) {
    if (!S().running) return;
    S().calls.push_back("RecordCrossPromoteImpression " + appId);
    Record(Entry("cross_promo_impression", ",\"promoted_app\":" + Quote(appId) + ",\"campaign\":" +
                                               Quote(campaign) + ",\"parameters\":" + Object(parameters)));
}

void AttributionSdk::SendDebugLog(const std::string& method, const std::string& data) {
    S().calls.push_back("Log " + method + " " + data);
}

void AttributionSdk::SetRevenueDebug(bool debug) {
    S().calls.push_back(std::string("SetRevenueDebug ") + (debug ? "true" : "false"));
}

void AttributionSdk::StartRevenueSdk() {
    S().calls.push_back("StartRevenueSdk");
    // Called before StartSdk this has no effect beyond the call list, and a later StartSdk does
    // not make up for it.
    if (S().running) S().revenueRunning = true;
}

bool AttributionSdk::IsRevenueSdkRunning() { return S().revenueRunning; }

bool AttributionSdk::LogAdRevenue(const std::string& networkName, int32_t mediationNetwork, double revenue,
                                  const std::string& currency, const Parameters& parameters) {
    if (!S().running || !S().revenueRunning) return false;
    S().calls.push_back("LogAdRevenue " + networkName);
    // Fixed point, always with a '.', whatever the locale.
    char amount[64];
    // One byte of the buffer is held back for the terminator, which to_chars does not write. Eight
    // decimals keep tiny per-impression amounts: 0.0125 becomes 0.01250000, which goes into the
    // entry unquoted, as a JSON number.
    const auto written = std::to_chars(amount, amount + sizeof amount - 1, revenue, std::chars_format::fixed, 8);
    *written.ptr = '\0';
    Record(Entry("ad_revenue", ",\"network\":" + Quote(networkName) +
                                   ",\"mediation_network\":" + std::to_string(mediationNetwork) +
                                   ",\"revenue\":" + amount + ",\"currency\":" + Quote(currency) +
                                   ",\"parameters\":" + Object(parameters)));
    return true;
}

void AttributionSdk::SetStorageFolder(const std::filesystem::path& folder) { S().folder = folder; }
// Entries recorded before the sender was set are not handed to it afterwards.
void AttributionSdk::SetSender(Sender sender) { S().sender = std::move(sender); }
const std::vector<std::string>& AttributionSdk::Recorded() { return S().recorded; }
const std::vector<std::string>& AttributionSdk::Calls() { return S().calls; }

void AttributionSdk::Update() { S().pending.Run(); }

// Also drops the queued callbacks, the folder and the sender; a journal file already written stays
// on disk.
void AttributionSdk::ResetForTests() { S() = State(); }

}  // namespace platform::attribution

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::attribution {

using Parameters = std::map<std::string, std::string>;

// What the SDK reports back, each on a later frame.
struct Callbacks {
    // The start request was answered (status 200).
    std::function<void(int32_t status)> onRequestResponse;
    std::function<void(const std::string& data)> onConversionDataSuccess;
    std::function<void(const std::string& error)> onConversionDataFail;
    std::function<void(const std::string& data)> onAppOpenAttribution;
    std::function<void(const std::string& error)> onAppOpenAttributionFailure;
    std::function<void(const std::string& link)> onOpenStoreLinkGenerated;
};

// Desktop stand-in for the mobile attribution SDK and its ad-revenue
// companion. It starts only with a developer key (there is none built in;
// without one it refuses once, with a warning, and never starts); the key is
// never logged or written. Once started it answers the start and reports
// organic conversion data on a later frame. In-app events and ad revenue are
// taken only while it runs: each is written as one JSON line to
// JOURNAL_FILE in the storage folder and, when a sender is set, handed to it
// (the program sends them through its request queue). Nothing is called back
// inside a call: Update, once per frame, delivers what earlier frames queued.
// Main thread.
class AttributionSdk {
public:
    static constexpr const char* JOURNAL_FILE = "attribution_events.jsonl";

    AttributionSdk() = delete;

    static void SetIsDebug(bool debug);
    static void InitSdk(std::string devKey, std::string appId, Callbacks callbacks);
    static void EnableTCFDataCollection(bool enable);
    static void SetCustomerUserId(std::string id);
    static const std::string& CustomerUserId();
    // False (warned about once per process) without a developer key.
    static bool StartSdk();
    static void StopSdk(bool stop);
    static bool IsRunning();
    static bool WasStarted();

    // Refused (false) unless the SDK runs.
    static bool SendEvent(const std::string& name, const Parameters& parameters);
    static void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                      const Parameters& parameters);
    static void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                             const Parameters& parameters);
    // The SDK's own log.
    static void SendDebugLog(const std::string& method, const std::string& data);

    // The ad-revenue companion; revenue is taken only while both run.
    static void SetRevenueDebug(bool debug);
    static void StartRevenueSdk();
    static bool IsRevenueSdkRunning();
    static bool LogAdRevenue(const std::string& networkName, int32_t mediationNetwork, double revenue,
                             const std::string& currency, const Parameters& parameters);

    // Where the journal is written; empty: in memory only.
    static void SetStorageFolder(const std::filesystem::path& folder);
    // Gets each recorded entry's JSON text.
    using Sender = std::function<void(const std::string& json)>;
    static void SetSender(Sender sender);
    // The recorded entries (JSON lines), oldest first.
    static const std::vector<std::string>& Recorded();
    // Every call made on the SDK, oldest first (no key in it).
    static const std::vector<std::string>& Calls();

    static void Update();
    static void ResetForTests();
};

}  // namespace platform::attribution

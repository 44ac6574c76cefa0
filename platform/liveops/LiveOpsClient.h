#pragma once

#include "platform/liveops/DocumentStore.h"
#include "platform/liveops/LiveOpsTypes.h"
#include "platform/liveops/ProfileStorage.h"
#include "platform/liveops/SmartObjects.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::liveops {

// The desktop's stand-in for the LiveOps service client: the game's documents
// (shipped, kept as a local copy, downloaded when a content address is set),
// the player's identity and profile storage in the data folder, and the
// callbacks of the real client, in its order.
//
// Nothing is called back inside a call: callbacks are queued and delivered by
// Update (once per frame) in a later frame than the one that queued them, in
// the order queued. A normal start delivers, in the frame after Init (or after
// the download settles): progress 0 and 1, progress 2, the ready callback,
// progress 3, then the objects listener's OnSmartObjectsInitialized. Every
// updatePeriodSeconds of real time the documents are downloaded again.
//
// Main thread only, except the fetch function's answers, which may come from
// any thread.
class LiveOpsClient {
public:
    struct Host {
        std::function<int64_t()> frame;  // the current frame; empty: the number of Update calls
        std::function<double()> now;     // real seconds; empty: the steady clock
    };

    struct ProfileLoadResult {
        bool success = false;
        std::optional<std::string> text;  // nullopt: nothing stored yet
        std::string errorCode;            // "InvalidId", "ReadFailed"
        std::string errorMessage;
    };

    static constexpr const char* kOfflineUserId = "LocalUser";
    static constexpr const char* kUserFile = "user.txt";
    static constexpr const char* kProfilesFolder = "Profiles";

    LiveOpsClient();
    explicit LiveOpsClient(Host host);
    ~LiveOpsClient();
    LiveOpsClient(const LiveOpsClient&) = delete;
    LiveOpsClient& operator=(const LiveOpsClient&) = delete;

    // The process's client.
    static LiveOpsClient& Instance();
    // A fresh process client (tests).
    static void ResetInstanceForTests();

    void SetHost(Host host);
    const Host& GetHost() const { return m_host; }
    // Without a fetcher, a configured content address is reported and the local copy used.
    void SetFetcher(Fetcher fetcher);
    void SetStorageHooks(StorageHooks hooks);
    void SetListeners(std::shared_ptr<ISmartObjectsEvents> objects, std::shared_ptr<IStoreEvents> store);
    std::shared_ptr<ISmartObjectsEvents> ObjectsListener() const { return m_objectsListener; }
    std::shared_ptr<IStoreEvents> StoreListener() const { return m_storeListener; }

    // Validates the configuration: on an error writes "[ERROR] " + the error
    // and answers onReady with a failed result. Otherwise reads the documents
    // and (with preInit) prepares the models at once, then starts. Once only.
    void Init(Config config);
    // The per-frame pass: answers from the fetch function, the download time
    // limit, the refresh timer, due callbacks, then the profile save.
    void Update();
    // Writes changed profile roots now (pause, quit).
    void Flush();

    bool IsStarted() const { return m_started; }
    bool IsReady() const { return m_ready; }
    const Config& GetConfig() const { return m_config; }

    const std::map<std::string, std::string>& Documents() const;
    std::optional<std::string> Document(const std::string& name) const;
    int32_t DeployVersion() const;
    // "shipped documents", "local copy" or "downloaded documents".
    std::string ContentOrigin() const;

    // The profile's id: the signed-in user, or "LocalUser" when not signed in.
    std::string ProfileId() const;
    // The signed-in user's id; empty until identified (never, offline).
    std::string UserId() const { return m_userId; }
    std::string Country() const { return m_config.country; }
    bool IsNewUser() const { return m_isNewUser; }
    const std::vector<Segment>& Segments() const { return m_segments; }
    const std::vector<AbTest>& AbTests() const { return m_abTests; }
    // The player's segments and A/B tests as the service would assign them (tests, desktop settings).
    void SetSegments(std::vector<Segment> segments) { m_segments = std::move(segments); }
    void SetAbTests(std::vector<AbTest> tests) { m_abTests = std::move(tests); }

    ProfileStorage& Profiles() { return m_profiles; }
    void LoadProfileRoot(const std::string& userId, const std::string& key,
                         std::function<void(ProfileLoadResult)> done);
    void ClearProfileRoot(const std::string& userId, const std::string& key, std::function<void(bool)> done);
    // Clears the profile (through the reset hook when set), then calls done and
    // initialises the player's objects again, so the roots load afresh.
    void RestartUserProfile(std::function<void()> done);
    // Version type 1 keeps the device's copy. The stand-in has no cloud copy, so there is nothing to merge.
    void SolveProfileConflict(int32_t versionType);

    // Calls made on the client and downloads started, oldest first.
    const std::vector<std::string>& Journal() const { return m_journal; }

private:
    struct Inbox;
    struct Download {
        uint64_t id = 0;
        bool atStart = false;
        double deadline = 0.0;
        std::size_t heldBytes = 0;
        std::vector<std::string> keys;
        std::map<std::string, FetchResult> results;
    };
    struct Pending {
        int64_t frame = 0;
        std::string what;
        std::function<void()> action;
    };

    int64_t Frame() const;
    double Now() const;
    void Post(std::string what, std::function<void()> action);
    void DeliverDue();
    void Fail(const std::string& error);
    void Identify();
    void PrepareModels();
    void StartDownload(bool atStart);
    void TakeAnswers();
    void SettleDownload(const std::string& failure);
    void PostStartFinished();
    void PostObjectsInitialized();
    void Note(std::string entry) { m_journal.push_back(std::move(entry)); }

    Host m_host;
    Fetcher m_fetcher;
    StorageHooks m_hooks;
    std::shared_ptr<ISmartObjectsEvents> m_objectsListener;
    std::shared_ptr<IStoreEvents> m_storeListener;
    Config m_config;
    std::unique_ptr<DocumentStore> m_documents;
    ProfileStorage m_profiles;
    std::shared_ptr<Inbox> m_inbox;
    std::optional<Download> m_download;
    uint64_t m_nextDownloadId = 1;
    std::deque<Pending> m_pending;
    std::vector<std::string> m_journal;
    std::vector<Segment> m_segments;
    std::vector<AbTest> m_abTests;
    std::string m_userId;
    int64_t m_updates = 0;
    double m_nextRefresh = 0.0;
    bool m_started = false;
    bool m_ready = false;
    bool m_modelsPrepared = false;
    bool m_isNewUser = false;
};

} // namespace platform::liveops

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::liveops {

// Start-up progress, in the order the client reports it.
enum class LoadingStatus : int32_t {
    StaticDataLoaded = 0,    // cached or shipped documents read
    LocalProfileLoaded = 1,  // the device's profile copy is available
    DictionariesReady = 2,   // the content download (if any) has settled
    Finished = 3,
};

std::string_view LoadingStatusName(LoadingStatus status);

struct ReadyResponse {
    bool success = false;
    int32_t deployVersion = 0;
    std::string error;  // empty on success
};

// One answer of the fetch function: whether the exchange completed, and what
// the server said. Only a completed exchange with a 2xx status counts.
struct FetchResult {
    bool completed = false;
    int32_t status = 0;
    std::string body;
    std::string error;
};

// What one downloaded document, and a whole downloaded set, may take. The
// shipped documents are a few kilobytes each.
inline constexpr std::size_t kDefaultMaxDocumentBytes = 1024u * 1024u;
inline constexpr std::size_t kDefaultMaxDownloadBytes = 4u * 1024u * 1024u;

// Fetches one URL with GET and calls `done` exactly once, on any thread, at
// any time (also inside the call). The program wires it to its HTTP client.
using FetchCallback = std::function<void(FetchResult)>;
using Fetcher = std::function<void(const std::string& url, FetchCallback done)>;

// Hooks of the schema that the client calls around its storage.
struct StorageHooks {
    // The documents were read or replaced: parse them into models.
    std::function<void()> prepareModels;
    // The signed-in user changed. The stand-in never changes users, so it never calls this.
    std::function<void(const std::string& userId)> completeUserChange;
    // Clear every profile root of the user, then call done.
    std::function<void(const std::string& userId, std::function<void()> done)> resetAllProfiles;
    // Load the profile roots ahead of use.
    std::function<void(const std::string& userId, bool skipServerLoading)> preload;
};

struct Config {
    // The game at the service.
    std::string gameId;
    std::string publicKey;
    int32_t environment = 0;  // 0 development, 1 stage, 2 production
    bool offlineMode = false;
    bool autoLogin = true;
    int32_t preInit = 0;  // non-zero: documents and local profile ready before the client is
    int32_t platform = 1;
    int32_t updatePeriodSeconds = 300;
    int32_t updateType = 1;

    std::function<void(LoadingStatus)> onProgress;
    std::function<void(int32_t updatedDocuments)> onContentUpdated;
    std::function<void(const ReadyResponse&)> onReady;

    // Desktop settings of the stand-in.
    // Where the game's documents ship (content/LiveOps).
    std::filesystem::path contentFolder;
    // Local copy and profiles; empty: the data folder's "LiveOps".
    std::filesystem::path dataFolder;
    // Base address ("http://host:port/path") the documents are downloaded from; empty: no download.
    std::string contentAddress;
    // Real seconds a download may take before the local copy is used instead.
    double downloadTimeoutSeconds = 20.0;
    // A downloaded document beyond maxDocumentBytes, or a set beyond
    // maxDownloadBytes in all, is refused at once and the documents in hand stay.
    std::size_t maxDocumentBytes = kDefaultMaxDocumentBytes;
    std::size_t maxDownloadBytes = kDefaultMaxDownloadBytes;
    // The player's country code as the service would report it.
    std::string country;

    // Filled by the schema: the documents it declares, and a check of a downloaded
    // one (also applied to a downloaded set kept in the local copy).
    std::vector<std::string> documents;
    std::function<bool(const std::string& name, const std::string& text)> validateDocument;
};

struct Segment {
    std::string name;
    int64_t lastIn = 0;
    int64_t lastInSession = 0;
    int64_t lastOut = 0;
    bool isIn = false;
};

struct AbTest {
    std::optional<std::string> testName;
    std::optional<std::string> variantName;
};

} // namespace platform::liveops

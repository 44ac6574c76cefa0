#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/requests/CoreRequest.h"

namespace ZUDiru::CoreRequests {

// The offline store of cacheable requests: one file in the data folder,
//   bytes 0-3  signed 32-bit little-endian N, the length of the serialized list,
//   then       one gzip member whose content is exactly those N bytes.
// The N bytes are a JSON list with one object per request (method, endpoint,
// uri, postData, authPayload, requestHeaders, shouldCacheRequests, and the
// creation time "createdAt" when known). Callbacks
// are not kept, and neither is an Authorization header: such a request is
// stored with "authorizationDropped" set and gets its header again when sent.
class CoreRequestsCache {
public:
    static constexpr const char* CACHE_FILE_NAME = "core_requests_cache.dat.gz";
    // A cache that cannot be read is moved to the same name with this suffix.
    static constexpr const char* CORRUPT_SUFFIX = ".corrupt";
    // A length prefix beyond this (or below 0) marks the file as corrupt.
    static constexpr int32_t MAX_CACHE_BYTES = 16 * 1024 * 1024;

    // In the data folder as it is set now.
    CoreRequestsCache();
    // `maxBytes`: what the serialized list may take (at most MAX_CACHE_BYTES);
    // a longer list is written without its oldest requests.
    explicit CoreRequestsCache(std::filesystem::path directory, int32_t maxBytes = MAX_CACHE_BYTES);

    const std::filesystem::path& CacheDir() const { return m_cacheDir; }
    const std::filesystem::path& CachePath() const { return m_cachePath; }

    // Never fails: anything unreadable gives an empty list (and is logged).
    std::vector<std::shared_ptr<CoreRequest>> Read();
    // Replaces the file at once (atomically); an empty list removes it.
    void Write(const std::vector<std::shared_ptr<CoreRequest>>& requests);
    // Removes the file.
    void Clear();

    // The serialized list (the N bytes); none when the tree cannot be written.
    static std::optional<std::string> Serialize(const std::vector<std::shared_ptr<CoreRequest>>& requests);
    // None, with the reason, when the bytes are not a list of requests.
    static std::optional<std::vector<std::shared_ptr<CoreRequest>>> Deserialize(const std::string& bytes,
                                                                               std::string& error);

private:
    static std::optional<std::string> SerializeWithin(const std::vector<std::shared_ptr<CoreRequest>>& requests,
                                                      size_t maxBytes, size_t& dropped);
    std::optional<std::string> GetCacheStream(std::string& error) const;
    void MoveAside(const std::string& reason);

    std::filesystem::path m_cacheDir;
    std::filesystem::path m_cachePath;
    int32_t m_maxBytes;
    std::mutex m_cacheWriteLock;
};

}  // namespace ZUDiru::CoreRequests

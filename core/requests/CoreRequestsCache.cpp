/*
 * Keeps waiting requests on disk between runs, in one file: a four-byte length, then a gzip member
 * that holds a JSON list. Write turns the requests into JSON records, drops the oldest if they
 * exceed the size bound, compresses the list and replaces the file. Read goes the other way
 * through GetCacheStream, which checks the container, and Deserialize, which rebuilds the
 * requests. Failures are logged and not thrown to the caller, so a bad file reads as an empty
 * list. Write and Clear share one lock.
 */
#include "core/requests/CoreRequestsCache.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/json/JsonSerializer.h"
#include "platform/encoding/Gzip.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"

namespace ZUDiru::CoreRequests {

using Debugging::Debugger;
using Utils::JsonList;
using Utils::JsonSerializer;
using Utils::JsonTable;
using Utils::JsonValue;

namespace {

constexpr int32_t kChannel = SharedSystems::SERVER_CACHE;
// Size of the length prefix in front of the gzip member. Reader and writer both use it, so
// changing it makes existing files unreadable.
constexpr size_t kPrefixBytes = 4;

// The keys are part of the file format: RequestFromJson looks them up by the same names, and
// without the first two it rejects the whole record.
JsonValue HeaderToJson(const CoreRequestHeader& header) {
    JsonTable table;
    table.insert_or_assign("requestHeaderType", header.requestHeaderType);
    table.insert_or_assign("requestValue", header.requestValue);
    table.insert_or_assign("customHeader", header.customHeader);
    return table;
}

// Makes the stored record of a request. The callbacks have no stored form and are left out.
JsonValue RequestToJson(const CoreRequest& request) {
    JsonList headers;
    // Starts from the request's own flag, because a request read back from the cache no longer has
    // the header. Looking at the headers alone would lose the mark at the second write.
    bool dropped = request.authorizationDropped();
    for (const CoreRequestHeader& header : request.requestHeaders()) {
        // Credentials never reach the disk; the queue asks for them again when it sends.
        if (header.IsAuthorization()) {
            dropped = true;
            continue;
        }
        headers.push_back(HeaderToJson(header));
    }
    JsonTable table;
    table.insert_or_assign("method", static_cast<int32_t>(request.method()));
    table.insert_or_assign("endpoint", request.endpoint());
    table.insert_or_assign("uri", request.uri());
    // Missing post data is stored as null, which keeps it distinct from an empty body, stored as
    // empty text.
    table.insert_or_assign("postData", request.postData() ? JsonValue(*request.postData()) : JsonValue());
    table.insert_or_assign("authPayload", request.authPayload() ? JsonValue(*request.authPayload()) : JsonValue());
    table.insert_or_assign("requestHeaders", std::move(headers));
    table.insert_or_assign("shouldCacheRequests", request.shouldCacheRequests());
    // This key and createdAt are written just when they carry something; the reader takes a
    // missing one as false or 0.
    if (dropped) table.insert_or_assign("authorizationDropped", true);
    if (request.createdAtMs() != 0) table.insert_or_assign("createdAt", request.createdAtMs());
    return table;
}

// Null when the key is missing or its value is not text. The pointer leads into the table, so it
// is valid only while the table lives unchanged.
const std::string* Text(const JsonTable& table, const std::string& key) {
    const auto found = table.find(key);
    return found == table.end() ? nullptr : found->second.AsString();
}

// Null (or missing) reads as none; any other non-text makes the record invalid.
bool OptionalText(const JsonTable& table, const std::string& key, std::optional<std::string>& out) {
    const auto found = table.find(key);
    if (found == table.end() || found->second.IsNull()) return true;
    if (const std::string* text = found->second.AsString()) {
        out = *text;
        return true;
    }
    return false;
}

// Rebuilds a request from its record, or gives null if a required field is missing or a checked
// field has the wrong type. One bad header rejects the whole record, so a request is not sent with
// part of its headers. An unusable createdAt is milder: it reads as 0.
std::shared_ptr<CoreRequest> RequestFromJson(const JsonValue& value) {
    const JsonTable* table = value.AsTable();
    if (table == nullptr) return nullptr;
    const auto methodValue = table->find("method");
    if (methodValue == table->end() || !methodValue->second.IsInteger()) return nullptr;
    // The number comes from a file, so it is mapped through RequestMethodFromValue and not cast to
    // the enum; a value without a method leaves the optional empty and the record is rejected
    // below.
    const std::optional<RequestMethod> method = RequestMethodFromValue(methodValue->second.ToInt64(-1));
    const std::string* endpoint = Text(*table, "endpoint");
    const std::string* uri = Text(*table, "uri");
    if (!method || endpoint == nullptr || uri == nullptr) return nullptr;

    std::optional<std::string> postData;
    if (!OptionalText(*table, "postData", postData)) return nullptr;

    std::optional<JsonTable> authPayload;
    if (const auto found = table->find("authPayload"); found != table->end() && !found->second.IsNull()) {
        const JsonTable* payload = found->second.AsTable();
        if (payload == nullptr) return nullptr;
        authPayload = *payload;
    }

    std::vector<CoreRequestHeader> headers;
    if (const auto found = table->find("requestHeaders"); found != table->end() && !found->second.IsNull()) {
        const JsonList* list = found->second.AsList();
        if (list == nullptr) return nullptr;
        for (const JsonValue& entry : *list) {
            const JsonTable* header = entry.AsTable();
            if (header == nullptr) return nullptr;
            const std::string* name = Text(*header, "requestHeaderType");
            const std::string* headerValue = Text(*header, "requestValue");
            const std::string* custom = Text(*header, "customHeader");
            if (name == nullptr || headerValue == nullptr) return nullptr;
            // Takes the stored name as it is, since the kind it was resolved from is not in the
            // file. A missing custom name becomes empty text.
            headers.push_back(CoreRequestHeader::FromFields(*name, *headerValue, custom ? *custom : std::string()));
        }
    }

    // A record without the flag counts as cacheable; one whose flag is not a boolean is rejected.
    bool cacheable = true;
    if (const auto found = table->find("shouldCacheRequests"); found != table->end()) {
        if (!found->second.IsBool()) return nullptr;
        cacheable = found->second.GetBool();
    }
    bool dropped = false;
    if (const auto found = table->find("authorizationDropped"); found != table->end()) dropped = found->second.GetBool();
    // Files of earlier builds have no creation time; the queue gives them the time they are read.
    int64_t createdAt = 0;
    if (const auto found = table->find("createdAt"); found != table->end() && found->second.IsInteger())
        createdAt = found->second.ToInt64(0);

    // Both callbacks are empty, as the code that waited for the answer belonged to the earlier
    // run. Whoever finishes a restored request has to test them before calling.
    auto request = std::make_shared<CoreRequest>(*method, *endpoint, *uri, std::move(postData), std::move(authPayload),
                                                 std::move(headers), nullptr, nullptr, cacheable);
    request->SetAuthorizationDropped(dropped);
    request->SetCreatedAtMs(createdAt);
    return request;
}

// Writes the lowest byte first, whatever the byte order of the machine. For example 1000 is 0x3E8
// and becomes the bytes E8 03 00 00.
std::string LittleEndian32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    std::string out(kPrefixBytes, '\0');
    for (size_t i = 0; i < kPrefixBytes; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    return out;
}

// Reverses LittleEndian32; the caller must make sure that four bytes are there. The cast through
// unsigned char matters where char is signed: E8 would otherwise widen to FFFFFFE8 and spoil the
// higher bytes.
int32_t ReadLittleEndian32(const std::string& bytes) {
    uint32_t bits = 0;
    for (size_t i = 0; i < kPrefixBytes; ++i) bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<int32_t>(bits);
}

}  // namespace

CoreRequestsCache::CoreRequestsCache() : CoreRequestsCache(platform::DataFolder::Path()) {}

// m_cachePath is built from m_cacheDir, so the directory has to be declared first. The bound is at
// least 2, the size of an empty list "[]", which SerializeWithin can always reach. It is at most
// MAX_CACHE_BYTES, the largest length GetCacheStream accepts.
CoreRequestsCache::CoreRequestsCache(std::filesystem::path directory, int32_t maxBytes)
    : m_cacheDir(std::move(directory)),
      m_cachePath(m_cacheDir / CACHE_FILE_NAME),
      m_maxBytes(std::clamp(maxBytes, 2, MAX_CACHE_BYTES)) {}

// Encodes the whole list with no size bound; null entries are left out.
std::optional<std::string> CoreRequestsCache::Serialize(const std::vector<std::shared_ptr<CoreRequest>>& requests) {
    JsonList list;
    list.reserve(requests.size());
    for (const std::shared_ptr<CoreRequest>& request : requests)
        if (request) list.push_back(RequestToJson(*request));
    return JsonSerializer::JsonEncode(JsonValue(std::move(list)));
}

// The list as "[" record "," record ... "]", without the oldest records (earliest
// creation, then earliest in the list) that would take it past the bound.
std::optional<std::string> CoreRequestsCache::SerializeWithin(const std::vector<std::shared_ptr<CoreRequest>>& requests,
                                                              size_t maxBytes, size_t& dropped) {
    struct Record {
        int64_t createdAt;
        size_t index;
        std::string text;
    };
    std::vector<Record> records;
    records.reserve(requests.size());
    size_t total = 2;  // the brackets
    for (const std::shared_ptr<CoreRequest>& request : requests) {
        if (!request) continue;
        std::optional<std::string> text = JsonSerializer::JsonEncode(RequestToJson(*request));
        // One record that cannot be encoded fails the whole call, and Write then leaves the file
        // on disk as it was.
        if (!text) return std::nullopt;
        // Counts a comma before each record but the first. Records of 10, 20 and 30 bytes give 2 +
        // 10 + 21 + 31 = 64.
        total += text->size() + (records.empty() ? 0 : 1);
        records.push_back(Record{request->createdAtMs(), records.size(), std::move(*text)});
    }
    std::vector<bool> kept(records.size(), true);
    std::vector<size_t> byAge(records.size());
    for (size_t i = 0; i < byAge.size(); ++i) byAge[i] = i;
    // Sorts positions and not the records, so the output below keeps the order of the queue. The
    // stable sort makes the earlier of two equally old records go first.
    std::stable_sort(byAge.begin(), byAge.end(),
                     [&records](size_t a, size_t b) { return records[a].createdAt < records[b].createdAt; });
    size_t left = records.size();
    dropped = 0;
    for (size_t i = 0; i < byAge.size() && total > maxBytes; ++i) {
        kept[byAge[i]] = false;
        // A dropped record takes one comma with it unless it was the last one left. With the 64
        // bytes above, oldest first and a bound of 40, dropping 10 leaves 53 and dropping 20
        // leaves 32, which fits: two brackets and the 30-byte record.
        total -= records[byAge[i]].text.size() + (left > 1 ? 1 : 0);
        --left;
        ++dropped;
    }
    std::string out = "[";
    out.reserve(total);
    bool first = true;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!kept[i]) continue;
        if (!first) out += ",";
        out += records[i].text;
        first = false;
    }
    out += "]";
    return out;
}

// Fails only when the bytes are not JSON. JSON that is not a list gives an empty result, and
// entries that are not valid requests are skipped and counted, so one bad record does not cost the
// others.
std::optional<std::vector<std::shared_ptr<CoreRequest>>> CoreRequestsCache::Deserialize(const std::string& bytes,
                                                                                     std::string& error) {
    bool parsed = false;
    const JsonValue tree = JsonSerializer::JsonDecode(bytes, parsed);
    if (!parsed) {
        error = "the content is not JSON";
        return std::nullopt;
    }
    std::vector<std::shared_ptr<CoreRequest>> requests;
    const JsonList* list = tree.AsList();
    if (list == nullptr) return requests;
    size_t skipped = 0;
    for (const JsonValue& entry : *list) {
        if (std::shared_ptr<CoreRequest> request = RequestFromJson(entry))
            requests.push_back(std::move(request));
        else
            ++skipped;
    }
    if (skipped > 0)
        Debugger::Warning("Read() skipped " + std::to_string(skipped) + " entries that are not requests", kChannel);
    return requests;
}

// The N bytes the file holds, checked against its length prefix.
std::optional<std::string> CoreRequestsCache::GetCacheStream(std::string& error) const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(m_cachePath, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // A gzip member never grows much beyond its content, so a larger file cannot be ours.
    if (size < kPrefixBytes || size > kPrefixBytes + static_cast<uintmax_t>(MAX_CACHE_BYTES) + 1024u * 1024u) {
        error = "the file size " + std::to_string(size) + " is not that of a cache";
        return std::nullopt;
    }
    std::string readError;
    const std::optional<std::string> content = platform::Files::ReadAll(m_cachePath, &readError);
    if (!content) {
        error = readError;
        return std::nullopt;
    }
    // Checked again on the bytes actually read, as the file can change after its size was taken
    // and ReadLittleEndian32 does not test the length.
    if (content->size() < kPrefixBytes) {
        error = "the file is truncated";
        return std::nullopt;
    }
    const int32_t length = ReadLittleEndian32(*content);
    // A prefix with its top bit set reads as negative. It has to be refused before the cast to
    // size_t below, which would turn it into a huge limit.
    if (length < 0 || length > MAX_CACHE_BYTES) {
        error = "the length prefix " + std::to_string(length) + " is out of range";
        return std::nullopt;
    }
    const std::string_view member = std::string_view(*content).substr(kPrefixBytes);
    // One byte of room, so a member longer than its prefix shows up as a mismatch.
    const std::optional<platform::Bytes> inflated =
        platform::Gzip::Decompress(member, static_cast<size_t>(length) + 1);
    if (!inflated) {
        error = "the content is not a complete gzip member of at most " + std::to_string(length) + " bytes";
        return std::nullopt;
    }
    // With a prefix of 100 the limit above is 101, so a result of 99 or 101 bytes is caught here
    // and just 100 passes.
    if (inflated->size() != static_cast<size_t>(length)) {
        error = "the content holds " + std::to_string(inflated->size()) + " bytes, the length prefix says " +
                std::to_string(length);
        return std::nullopt;
    }
    return platform::ToString(*inflated);
}

// Renames the bad file by adding the suffix to its full name, replacing an earlier one set aside.
// If the rename fails the file is deleted, so that it does not stay under the cache's name.
void CoreRequestsCache::MoveAside(const std::string& reason) {
    std::filesystem::path aside = m_cachePath;
    aside += CORRUPT_SUFFIX;
    std::error_code ec;
    std::filesystem::rename(m_cachePath, aside, ec);
    if (ec) {
        Debugger::Error("Read() Could not move the unreadable cache aside (" + reason + "): " + ec.message());
        std::string removeError;
        if (!platform::Files::Remove(m_cachePath, &removeError))
            Debugger::Error("Read() Could not remove the unreadable cache: " + removeError);
        return;
    }
    Debugger::Log("Read() Unreadable cache moved to '" + aside.string() + "'", kChannel);
}

// Loads the stored requests; no file, a bad file and an exception all give an empty list. A file
// with a broken container is set aside, while one whose content is not JSON is deleted. After a
// successful read the file stays in place until Clear or a later Write.
std::vector<std::shared_ptr<CoreRequest>> CoreRequestsCache::Read() {
    Debugger::Log("Read()", kChannel);
    try {
        std::optional<std::string> stream;
        if (platform::Files::Exists(m_cachePath)) {
            std::string error;
            stream = GetCacheStream(error);
            if (!stream) {
                Debugger::Error("GetCacheStream() Failed to get stream at '" + m_cachePath.string() + "': " + error);
                // Out of the way, so the next start does not trip over it again and it can still be looked at.
                MoveAside(error);
            }
        }
        if (!stream) {
            Debugger::Log("Read() Cache does not exist", kChannel);
            return {};
        }
        std::string error;
        std::optional<std::vector<std::shared_ptr<CoreRequest>>> requests = Deserialize(*stream, error);
        if (!requests) {
            Debugger::Error("Read() Failed to read cache: " + error);
            std::string removeError;
            if (platform::Files::Exists(m_cachePath) && !platform::Files::Remove(m_cachePath, &removeError))
                Debugger::Error("Read() Could not remove the cache: " + removeError);
            Debugger::Log("Cache nuked!", kChannel);
            return {};
        }
        Debugger::Log("Read() Cache loaded successfully", kChannel);
        return std::move(*requests);
    } catch (const std::exception& e) {
        Debugger::Error(std::string("Read() Failed to read cache: ") + e.what());
    } catch (...) {
        Debugger::Error("Read() Failed to read cache");
    }
    return {};
}

// Replaces the file with the given list and appends nothing, so the caller has to pass all the
// requests that should survive a restart.
void CoreRequestsCache::Write(const std::vector<std::shared_ptr<CoreRequest>>& requests) {
    Debugger::Log("Write()", kChannel);
    // Held to the end of the call, so a Clear or a second Write cannot come between building the
    // content and storing it.
    std::lock_guard<std::mutex> lock(m_cacheWriteLock);
    try {
        if (requests.empty()) {
            // Nothing waits: no file is the same as an empty list, and leaves nothing to re-send.
            std::string error;
            if (!platform::Files::Remove(m_cachePath, &error))
                Debugger::Error("Failed to write cache to disk: " + error);
            else
                Debugger::Log("Write() cache written successfully", kChannel);
            return;
        }
        size_t dropped = 0;
        const std::optional<std::string> serialized =
            SerializeWithin(requests, static_cast<size_t>(m_maxBytes), dropped);
        if (!serialized) {
            Debugger::Error("Failed to write cache to disk: the requests cannot be serialized");
            return;
        }
        if (dropped > 0)
            Debugger::Warning("Write() the cache may hold " + std::to_string(m_maxBytes) + " bytes; the " +
                                  std::to_string(dropped) + " oldest of " + std::to_string(requests.size()) +
                                  " requests are left out",
                              kChannel);
        const std::optional<platform::Bytes> compressed = platform::Gzip::Compress(*serialized);
        if (!compressed) {
            Debugger::Error("Failed to write cache to disk: compression failed");
            return;
        }
        // The prefix is the size before compression, which is what the reader compares after
        // inflating. The cast cannot overflow: SerializeWithin keeps the text within m_maxBytes,
        // itself an int32_t.
        std::string file = LittleEndian32(static_cast<int32_t>(serialized->size()));
        file += platform::ToString(*compressed);
        std::string error;
        // The directory has to exist before the file can be written; if creating it fails, the
        // write is not tried and error holds that reason.
        if (!platform::Files::CreateDirectories(m_cacheDir, &error) ||
            !platform::Files::WriteAtomic(m_cachePath, file, &error)) {
            Debugger::Error("Failed to write cache to disk: " + error);
            return;
        }
        Debugger::Log("Write() cache written successfully", kChannel);
    } catch (const std::exception& e) {
        Debugger::Error(std::string("Failed to write cache to disk: ") + e.what());
    } catch (...) {
        Debugger::Error("Failed to write cache to disk");
    }
}

// Call it once the requests that were read are back in the queue: after this the file no longer
// holds a copy of them.
void CoreRequestsCache::Clear() {
    std::lock_guard<std::mutex> lock(m_cacheWriteLock);
    if (!platform::Files::Exists(m_cachePath)) return;
    std::string error;
    if (platform::Files::Remove(m_cachePath, &error))
        Debugger::Log("Clear() cache removed; its requests are queued", kChannel);
    else
        Debugger::Error("Clear() Could not remove the cache: " + error);
}

}  // namespace ZUDiru::CoreRequests

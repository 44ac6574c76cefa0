/*
 * Keeps one system's data sheet in step with the version the LiveOps data asks for. Start compares
 * the saved version with the required one, then hands over the cached sheet; the loading timer
 * running out repeats the comparison. A download passes through decompression, JSON decoding and
 * DataLoaded, and only a sheet accepted there is cached and has its version saved. The required
 * version, the downloading flag and the HTTP client are shared by these steps.
 */
#include "settings/datasheets/LoadDataFromServer.h"

#include <exception>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/json/JsonSerializer.h"
#include "core/loading/VLLoadGameSettings.h"
#include "core/requests/MainThreadHttp.h"
#include "core/save/buckets/game/BucketDataSheets.h"
#include "core/utils/UrlEscape.h"
#include "engine/time/Time.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "platform/http/HttpClient.h"
#include "settings/datasheets/DataSheetAnalytics.h"
#include "settings/datasheets/TextCompression.h"

namespace {

using ZUDiru::Debugging::Debugger;

constexpr int32_t kChannel = SharedSystems::GAME_SETTINGS;

// The static lives inside the function, so it is built on first use and can be set before other
// globals are ready.
LoadDataFromServer::HttpClientFactory& Factory() {
    static LoadDataFromServer::HttpClientFactory factory;
    return factory;
}

std::string& DefaultUrlSetting() {
    static std::string url;
    return url;
}

}  // namespace

void LoadDataFromServer::SetHttpClientFactory(HttpClientFactory factory) { Factory() = std::move(factory); }

void LoadDataFromServer::SetDefaultUrl(std::string url) { DefaultUrlSetting() = std::move(url); }

const std::string& LoadDataFromServer::DefaultUrl() { return DefaultUrlSetting(); }

LoadDataFromServer::LoadDataFromServer() = default;

LoadDataFromServer::~LoadDataFromServer() = default;

void LoadDataFromServer::Awake() {
    m_outOfTimeToken = VLGameCore::LoadGame::VLLoadGameSettings::OnTimerRunOut.Subscribe([this] { OutOfTime(); });
}

void LoadDataFromServer::OnDestroy() {
    // The subscribed lambda holds this object's address, so it must be removed before the object
    // goes away.
    VLGameCore::LoadGame::VLLoadGameSettings::OnTimerRunOut.Unsubscribe(m_outOfTimeToken);
    m_outOfTimeToken = 0;
    // No result may arrive for a loader that is gone.
    m_client.reset();
}

void LoadDataFromServer::Start() {
    const bool asked = CompareVersions();
    m_time = SecondsSinceStart();
    // LoadFromLocalStorage stands first in the condition so that the cached sheet is handed over
    // whatever the other two say. A new download is asked for only if that sheet failed, the
    // version was a downloaded one and CompareVersions has not asked already.
    if (!LoadFromLocalStorage() && HadDownloaded() && !asked) {
        Debugger::Warning("The cached " + m_system + " data sheet cannot be used; downloading it again.", kChannel);
        LoadFromServer(m_requiredVersion);
    }
}

void LoadDataFromServer::OutOfTime() { LoadFromGameSetting(); }

// For the system "Quality" and the version "1.2" this gives "Quality_data_sheet_1.2.txt"; without
// a version it gives "Quality_data_sheet.txt".
std::string LoadDataFromServer::GetFileName(const std::optional<std::string>& version) const {
    if (!version || version->empty()) return m_system + FILE_NAME_PART + FILE_EXTENSION;
    return m_system + FILE_NAME_PART + "_" + *version + FILE_EXTENSION;
}

std::string LoadDataFromServer::GetFileUrl(const std::string& version) const {
    std::string base = m_url.empty() ? DefaultUrl() : m_url;
    if (!base.empty() && base.back() != '/') base.push_back('/');
    if (version.empty()) return base + GetFileName(std::nullopt);
    // A version is remote data: escaped, it cannot add a path, a query or a host.
    return base + m_system + FILE_NAME_PART + "_" + ZUDiru::Utils::UrlEscape::EscapeDataString(version) +
           FILE_EXTENSION;
}

std::filesystem::path LoadDataFromServer::GetCachePath() const {
    // The cache name carries no version, so each new sheet replaces the one before and a system
    // has a single cached file.
    return platform::DataFolder::Path() / GetFileName(std::nullopt);
}

void LoadDataFromServer::LoadFromGameSetting() { CompareVersions(); }

bool LoadDataFromServer::CompareVersions() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    const std::string have = core ? core->GetString(BucketDataSheets::CURRENT_VERSION,
                                                    BucketDataSheets::DEFAULT_VERSION, m_system)
                                  : std::string(BucketDataSheets::DEFAULT_VERSION);
    std::optional<std::string> required = GetDataSheetVersion();
    // Without a required version nothing is changed: one found by an earlier call stays in
    // m_requiredVersion.
    if (!required) {
        Debugger::Warning("The LiveOps data names no " + m_system + " data-sheet version; keeping the sheet in hand.",
                          kChannel);
        return false;
    }
    m_requiredVersion = std::move(*required);
    m_hasRequiredVersion = true;
    if (have != m_requiredVersion) {
        LoadFromServer(m_requiredVersion);
        return true;
    }
    // The versions agree here, but a downloaded version is of no use without its file. For the
    // default version a missing file is normal and starts no download.
    if (HadDownloaded() && !platform::Files::Exists(GetCachePath())) {
        Debugger::Warning("The cached " + m_system + " data sheet is missing; downloading it again.", kChannel);
        LoadFromServer(m_requiredVersion);
        return true;
    }
    return false;
}

void LoadDataFromServer::LoadFromServer(const std::string& version) {
    // A call made during a download is dropped, not queued.
    if (m_downloading) return;
    try {
        StartCoroutine(DownloadFile(version));
    } catch (const std::exception& error) {
        m_downloading = false;
        if (DataSheetAnalytics* analytics = Analytics())
            analytics->ParseError(error.what(), m_requiredVersion, m_system);
        else
            Debugger::Error(error.what());
    }
}

// The version is taken by value because the task outlives the call: the caller passes
// m_requiredVersion, which a later CompareVersions may change during the wait.
engine::Task LoadDataFromServer::DownloadFile(std::string version) {
    const std::string url = GetFileUrl(version);
    // rfind at position 0 tests only the start of the text. With no base address the URL is a bare
    // file name such as "Quality_data_sheet_1.2.txt", which is stopped here before any request is
    // made.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        ReportError(std::string(DOWNLOAD_ERROR) + "no content host is set for the " + m_system + " data sheet");
        co_return;
    }
    // The client is made at the first download and kept for later ones, so a newly set factory
    // does not affect a loader that already has its client.
    if (!m_client) {
        m_client = Factory() ? Factory()() : ZUDiru::CoreRequests::MakeMainThreadHttpClient();
        if (!m_client) {
            ReportError(std::string(DOWNLOAD_ERROR) + "no HTTP client");
            co_return;
        }
    }

    platform::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutSeconds = m_timeoutSeconds;
    request.maxResponseBytes = TextCompression::kMaxTextBytes * 2;
    // The callback and the task each hold a share of the result, so a response that comes after
    // the task has gone still writes to live memory.
    auto result = std::make_shared<std::optional<platform::HttpResponse>>();
    m_downloading = true;
    m_client->Send(std::move(request), [result](platform::HttpResponse response) { *result = std::move(response); });
    // The frame keeps `result` alive; the predicate only looks at it. (A capturing
    // temporary inside co_await is destroyed twice by this compiler.)
    const std::optional<platform::HttpResponse>* arrived = result.get();
    engine::WaitUntil waitForResult([arrived] { return arrived->has_value(); });
    co_await waitForResult;
    // Cleared before the response is judged, so every exit below leaves the loader free for
    // another download.
    m_downloading = false;

    const platform::HttpResponse& response = **result;
    if (!response.IsSuccess()) {
        ReportError(DOWNLOAD_ERROR + response.ErrorText());
        co_return;
    }
    std::string failure;
    std::optional<std::string> json = TextCompression::DecompressString(response.body, &failure);
    // Both steps write their reason into the same text, and DataLoaded must have accepted the
    // sheet before anything is stored.
    if (!json || !LoadJson(*json, failure)) {
        ReportError(PARSE_ERROR + failure);
        co_return;
    }

    std::string writeError;
    if (!platform::Files::WriteAtomic(GetCachePath(), *json, &writeError))
        Debugger::Warning("The " + m_system + " data sheet could not be cached: " + writeError, kChannel);
    if (ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core()) {
        // The system is the sub-key, which keeps the versions of different sheets apart.
        // CompareVersions reads this value back at the next comparison.
        core->SetString(BucketDataSheets::CURRENT_VERSION, version, m_system);
        core->SaveBucketData();
    }
    if (DataSheetAnalytics* analytics = Analytics())
        analytics->ParseSuccess(m_requiredVersion, m_system, SecondsSinceStart() - m_time);
}

bool LoadDataFromServer::LoadJson(const std::string& json, std::string& failure) {
    bool decoded = false;
    ZUDiru::Utils::JsonValue root = ZUDiru::Utils::JsonSerializer::JsonDecode(json, decoded);
    const ZUDiru::Utils::JsonTable* table = decoded ? root.AsTable() : nullptr;
    // DataLoaded is called even when decoding failed or the root is not an object; it then gets
    // null and must cope with it.
    if (!DataLoaded(table)) {
        failure = table ? "the " + m_system + " data sheet's table cannot be used"
                        : "the " + m_system + " data sheet is not a JSON object";
        return false;
    }
    return true;
}

bool LoadDataFromServer::LoadFromLocalStorage() {
    const std::filesystem::path path = GetCachePath();
    // No cached file is not a failure: it answers true with nothing handed over, and
    // CompareVersions deals with a file that ought to be there.
    if (!platform::Files::Exists(path)) return true;
    std::string readError;
    std::optional<std::string> json = platform::Files::ReadAll(path, &readError);
    if (!json) {
        Debugger::Warning("The cached " + m_system + " data sheet cannot be read: " + readError, kChannel);
        return false;
    }
    std::string failure;
    if (!LoadJson(*json, failure)) {
        Debugger::Warning("The cached " + m_system + " data sheet was refused: " + failure, kChannel);
        return false;
    }
    return true;
}

void LoadDataFromServer::ReportError(const std::string& message) {
    Debugger::Error(message);
    // The event logs the line once more, as every failure report does.
    if (DataSheetAnalytics* analytics = Analytics()) analytics->ParseError(message, m_requiredVersion, m_system);
}

DataSheetAnalytics* LoadDataFromServer::Analytics() {
    // Looked up only while no component is set, so one given through SetAnalytics is used first.
    // The object may have none, which is why callers check for null.
    if (!m_analytics) m_analytics = GetComponent<DataSheetAnalytics>();
    return m_analytics.get();
}

bool LoadDataFromServer::HadDownloaded() const {
    // The flag matters because m_requiredVersion starts as the text "error", which would otherwise
    // pass for a downloaded version before CompareVersions has found a real one.
    return m_hasRequiredVersion && m_requiredVersion != BucketDataSheets::DEFAULT_VERSION;
}

int32_t LoadDataFromServer::SecondsSinceStart() const {
    // The cast drops the fraction, so a difference of two readings can be off by almost a second:
    // from 3.9 to 12.1 counts as 9.
    return static_cast<int32_t>(engine::Time::realtimeSinceStartup());
}

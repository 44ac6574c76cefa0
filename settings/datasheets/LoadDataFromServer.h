#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/json/JsonValue.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

namespace platform {
class HttpClient;
}

class DataSheetAnalytics;

// Loads one system's data sheet: the version the LiveOps data asks for is
// downloaded from the content host when it differs from the one saved (or the
// cached sheet is missing or unreadable), cached in the data folder and handed
// to the system through DataLoaded; on every start the cached sheet is handed
// over first. Main thread; the download is a task of this component.
class LoadDataFromServer : public engine::Behaviour {
public:
    static constexpr const char* FILE_NAME_PART = "_data_sheet";
    static constexpr const char* FILE_EXTENSION = ".txt";
    static constexpr const char* DOWNLOAD_ERROR = "Error downloading the file: ";
    static constexpr const char* PARSE_ERROR = "Error parsing the file: ";
    static constexpr const char* INITIAL_REQUIRED_VERSION = "error";
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 30.0;

    // Makes the HTTP client of each loader; tests and the program may replace it
    // (empty restores the default, whose results come through the main-thread dispatcher).
    using HttpClientFactory = std::function<std::unique_ptr<platform::HttpClient>()>;
    static void SetHttpClientFactory(HttpClientFactory factory);
    // The content host for loaders without a base address of their own; none by default.
    static void SetDefaultUrl(std::string url);
    static const std::string& DefaultUrl();

    LoadDataFromServer();
    ~LoadDataFromServer() override;

    // Settings of the scene object. The system names the sheet's files, its
    // save sub-key and its analytics event.
    void SetSystem(std::string system) { m_system = std::move(system); }
    const std::string& GetSystem() const { return m_system; }
    // The content host's base address, ending in "/"; empty takes DefaultUrl().
    void SetUrl(std::string url) { m_url = std::move(url); }
    const std::string& GetUrl() const { return m_url; }
    void SetTimeoutSeconds(double seconds) { m_timeoutSeconds = seconds; }
    void SetAnalytics(engine::Handle<DataSheetAnalytics> analytics) { m_analytics = std::move(analytics); }

    // system + "_data_sheet_" + version + ".txt"; system + "_data_sheet.txt" for no or an empty version.
    std::string GetFileName(const std::optional<std::string>& version) const;
    // The address of a version's sheet on the content host (the version escaped).
    std::string GetFileUrl(const std::string& version) const;
    // The cached sheet in the data folder.
    std::filesystem::path GetCachePath() const;

    const std::string& GetRequiredVersion() const { return m_requiredVersion; }
    bool IsDownloading() const { return m_downloading; }

    // Compares the saved version with the required one and downloads on a difference.
    void LoadFromGameSetting();
    // Starts a download unless one is under way.
    void LoadFromServer(const std::string& version);
    // The loading gate gave up waiting for the settings: look again.
    void OutOfTime();

protected:
    // The Version of the LiveOps model that names this sheet; none while the
    // LiveOps data holds no such model.
    virtual std::optional<std::string> GetDataSheetVersion() = 0;
    // Takes the column table, or null when the JSON root was not an object.
    // False when the table cannot be used: it is then neither cached nor saved.
    virtual bool DataLoaded(const ZUDiru::Utils::JsonTable* data) = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // LoadFromGameSetting; true when it asked for a download.
    bool CompareVersions();
    engine::Task DownloadFile(std::string version);
    // Decodes and hands over; false, with the reason, when the sheet was not taken.
    bool LoadJson(const std::string& json, std::string& failure);
    // False when a cached sheet exists but could not be used.
    bool LoadFromLocalStorage();
    void ReportError(const std::string& message);
    DataSheetAnalytics* Analytics();
    int32_t SecondsSinceStart() const;
    // Whether the version in hand came from a download (and so has a cached
    // sheet to lose): the default version is the table the build ships.
    bool HadDownloaded() const;

    std::string m_system;
    std::string m_url;
    std::string m_requiredVersion = INITIAL_REQUIRED_VERSION;
    bool m_hasRequiredVersion = false;
    bool m_downloading = false;
    int32_t m_time = 0;
    double m_timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
    engine::Handle<DataSheetAnalytics> m_analytics;
    engine::EventToken m_outOfTimeToken = 0;
    std::unique_ptr<platform::HttpClient> m_client;
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ZUDiru::LowEndDeviceTests {

// Download speed of a small test file, measured when the application goes to
// the background. The content host is a build setting with no default:
// while it is unset (or no downloader is installed) nothing is sent.
class BandwidthTest {
public:
    static constexpr const char* DOWNLOAD_PATH = "/tolvar-resources/creative-performance-check/";
    static constexpr const char* DOWNLOAD_FILE = "test-file-125KB";
    static constexpr int32_t FILE_SIZE = 128000;

    // An HTTP GET of the url. `done` runs once, on the main thread and never
    // inside the call; an empty error text means the file arrived.
    using Downloader =
        std::function<void(const std::string& url, std::function<void(const std::string& error)> done)>;

    // "https://cdn.example.org" or a bare host name (https is then assumed).
    static void SetContentHost(std::string host);
    static std::string GetContentHost();
    static void SetDownloader(Downloader downloader);
    // No host, no downloader.
    static void ResetForTests();
    // The test file's address; "" while no host is set.
    static std::string DownloadUrl();

    BandwidthTest();
    ~BandwidthTest();
    BandwidthTest(const BandwidthTest&) = delete;
    BandwidthTest& operator=(const BandwidthTest&) = delete;

    void SetEnabled(bool enabled) { m_isLowEndDeviceSupportTestEnabled = enabled; }
    bool IsEnabled() const { return m_isLowEndDeviceSupportTestEnabled; }
    // A pause starts a measurement when the test is on and none is running.
    void DoOnApplicationPause(bool paused);

    // Seconds and bytes per second of the last measurement; 0 until one succeeds.
    float GetDownloadTime() const { return m_downloadTime; }
    float GetDownloadSpeed() const { return m_downloadSpeed; }
    bool IsDownloadRunning() const { return m_downloadRunning; }

private:
    void OnDownloadFinished(double startedAt, const std::string& error);

    float m_downloadTime = 0.0f;
    float m_downloadSpeed = 0.0f;
    bool m_isLowEndDeviceSupportTestEnabled = false;
    bool m_downloadRunning = false;
    // Lets a late answer see that this test is gone.
    std::shared_ptr<BandwidthTest*> m_self;
};

}  // namespace ZUDiru::LowEndDeviceTests

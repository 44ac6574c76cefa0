/*
 * Times the download of a fixed-size file and turns the time into a speed. Host and downloader are
 * shared by all instances under g_mutex, while results and the running flag belong to one object.
 * DoOnApplicationPause builds the address, marks the download as running and hands the downloader
 * a callback; the answer or a thrown exception ends in OnDownloadFinished.
 */
#include "core/stats/BandwidthTest.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <mutex>
#include <sstream>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/time/Time.h"

namespace ZUDiru::LowEndDeviceTests {

namespace {

std::mutex g_mutex;
std::string g_contentHost;
BandwidthTest::Downloader g_downloader;

// A host setting with spaces or control characters could split the request line.
bool IsCleanHost(const std::string& host) {
    // The cast matters: passing a negative char to these functions is undefined. An empty host
    // passes here, so DownloadUrl checks for that itself.
    for (char c : host)
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

void BandwidthTest::SetContentHost(std::string host) {
    std::lock_guard lock(g_mutex);
    g_contentHost = std::move(host);
}

std::string BandwidthTest::GetContentHost() {
    std::lock_guard lock(g_mutex);
    return g_contentHost;
}

void BandwidthTest::SetDownloader(Downloader downloader) {
    std::lock_guard lock(g_mutex);
    g_downloader = std::move(downloader);
}

void BandwidthTest::ResetForTests() {
    std::lock_guard lock(g_mutex);
    g_contentHost.clear();
    g_downloader = nullptr;
}

std::string BandwidthTest::DownloadUrl() {
    std::string host = GetContentHost();
    while (!host.empty() && host.back() == '/') host.pop_back();
    // The trailing slashes are gone by now because DOWNLOAD_PATH brings its own, so a host of
    // slashes alone counts as unset too.
    if (host.empty() || !IsCleanHost(host)) return "";
    if (host.find("://") == std::string::npos) host = "https://" + host;
    return host + DOWNLOAD_PATH + DOWNLOAD_FILE;
}

BandwidthTest::BandwidthTest() : m_self(std::make_shared<BandwidthTest*>(this)) {}

// The callback holds only a weak pointer to m_self, which expires with this object; the null also
// stops one that has just locked it.
BandwidthTest::~BandwidthTest() { *m_self = nullptr; }

void BandwidthTest::DoOnApplicationPause(bool paused) {
    if (!paused || !m_isLowEndDeviceSupportTestEnabled || m_downloadRunning) return;
    const std::string url = DownloadUrl();
    Downloader downloader;
    {
        std::lock_guard lock(g_mutex);
        downloader = g_downloader;
    }
    if (url.empty() || !downloader) return;

    // Set before the call, because OnDownloadFinished ignores answers while no download is
    // running, including the ones from the catch blocks below.
    m_downloadRunning = true;
    const double startedAt = engine::Time::realtimeSinceStartup();
    std::weak_ptr<BandwidthTest*> self = m_self;
    try {
        downloader(url, [self, startedAt](const std::string& error) {
            if (auto test = self.lock(); test && *test) (*test)->OnDownloadFinished(startedAt, error);
        });
    } catch (const std::exception& e) {
        OnDownloadFinished(startedAt, e.what());
    } catch (...) {
        OnDownloadFinished(startedAt, "the downloader failed");
    }
}

void BandwidthTest::OnDownloadFinished(double startedAt, const std::string& error) {
    // Drops a repeated answer after a success, which would otherwise overwrite the result with a
    // longer time.
    if (!m_downloadRunning) return;
    if (!error.empty()) {
        // Stays marked as running: no further download in this run.
        Debugging::Debugger::Log("[LowEndDeviceTests] Error during file download:  " + error, SharedSystems::CORE);
        return;
    }
    m_downloadRunning = false;
    // Whole milliseconds, as a stopwatch counts them.
    const double elapsed = std::floor((engine::Time::realtimeSinceStartup() - startedAt) * 1000.0);
    const int64_t milliseconds = elapsed > 0.0 ? static_cast<int64_t>(elapsed) : 0;
    if (milliseconds <= 0) {
        // No measurable time: a speed would be infinite, so the last result stays.
        Debugging::Debugger::Log("[LowEndDeviceTests] Download finished without measurable time; speed not updated",
                                 SharedSystems::CORE);
        return;
    }
    m_downloadTime = static_cast<float>(milliseconds) / 1000.0f;
    // Uses the fixed FILE_SIZE, not a count of received bytes: 2000 ms gives 2.0 s and 128000 /
    // 2.0 = 64000 bytes per second.
    m_downloadSpeed = static_cast<float>(FILE_SIZE) / m_downloadTime;
    std::ostringstream line;
    line << "[LowEndDeviceTests] Download Time : " << m_downloadTime << ", Download Speed: " << m_downloadSpeed
         << " bytes per second";
    Debugging::Debugger::Log(line.str(), SharedSystems::CORE);
}

}  // namespace ZUDiru::LowEndDeviceTests

/*
 * Drives a real request handler from a test while the engine clock moves only when the test steps
 * it. SetUp puts the process-wide engine, logger, dispatcher, data folder and reachability into a
 * known state, and TearDown undoes it. In between, a test calls Start, builds requests with Make,
 * and runs frames with Advance or Settle. Results arrive in an Outcome, and timing is read from
 * the log lines, which carry the stepped time of their writing.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/requests/CoreRequest.h"
#include "core/requests/CoreRequestsCache.h"
#include "core/requests/CoreRequestsHandler.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "platform/files/DataFolder.h"
#include "platform/system/Reachability.h"
#include "tests/platform/files/TempDir.h"
#include "tests/platform/http/LoopbackServer.h"

namespace requeststest {

using ZUDiru::CoreRequests::CoreRequest;
using ZUDiru::CoreRequests::CoreRequestHeader;
using ZUDiru::CoreRequests::CoreRequestsCache;
using ZUDiru::CoreRequests::CoreRequestsHandler;
using ZUDiru::CoreRequests::RequestHeader;
using ZUDiru::CoreRequests::RequestMethod;

// What the callbacks of one request saw.
struct Outcome {
    // Each callback appends, so a request that answered twice shows two entries, and one that
    // never answered leaves both lists empty.
    std::vector<std::string> successes;
    std::vector<std::string> errors;
};

// A clean engine on its stepped clock, the data folder in a temporary folder,
// every log line kept with the stepped time it was written at.
class RequestsTest : public ::testing::Test {
protected:
    // Exactly representable, so ticks land on whole frames.
    static constexpr double kDt = 0.25;

    void SetUp() override {
        engine::Engine::Reset();
        ZUDiru::Debugging::Debugger::ResetForTests();
        ZUDiru::Debugging::Debugger::Init();
        ZUDiru::Debugging::Debugger::SubscribeLineSent([this](const std::string& line) {
            // Lines() copies under the same lock, so a line logged on another thread cannot change
            // the vector during the copy.
            std::lock_guard<std::mutex> lock(m_linesMutex);
            m_lines.emplace_back(engine::Time::realtimeSinceStartup(), line);
        });
        ZUDiru::Utils::ActionsDispatcher::ResetForTests();
        // Read before SetPath replaces it, because TearDown puts this path back.
        m_previousDataFolder = platform::DataFolder::Path();
        platform::DataFolder::SetPath(dir.Path());
        platform::Reachability::SetInternetReachable(true);
        CoreRequestsHandler::SetRequestTimeout(5.0);
    }
    void TearDown() override {
        // The handler goes first, while the engine, dispatcher and data folder it ran on are still
        // in place.
        handler.reset();
        engine::Engine::Reset();
        ZUDiru::Utils::ActionsDispatcher::ResetForTests();
        ZUDiru::Debugging::Debugger::ResetForTests();
        platform::DataFolder::SetPath(m_previousDataFolder);
        platform::Reachability::SetInternetReachable(true);
        CoreRequestsHandler::SetRequestTimeout(0.0);
        CoreRequestsHandler::SetRequestLifetime(0.0);
        CoreRequestsHandler::SetQueueLimits(0, 0);
    }

    std::filesystem::path CachePath() const { return dir.Path() / CoreRequestsCache::CACHE_FILE_NAME; }

    // A second call constructs the new handler before the assignment destroys the old one;
    // Initialise runs after both.
    CoreRequestsHandler& Start() {
        handler = std::make_unique<CoreRequestsHandler>();
        handler->Initialise();
        return *handler;
    }

    // A request whose callbacks write into `outcome`.
    static std::shared_ptr<CoreRequest> Make(RequestMethod method, const std::string& address, Outcome& outcome,
                                             std::optional<std::string> body = std::nullopt, bool cacheable = true,
                                             std::vector<CoreRequestHeader> headers = {},
                                             std::optional<ZUDiru::Utils::JsonTable> payload = std::nullopt,
                                             const std::string& endpoint = "") {
        // The callbacks hold the outcome by reference, so it must outlive the request and its last
        // callback.
        return std::make_shared<CoreRequest>(
            method, endpoint, address, std::move(body), std::move(payload), std::move(headers),
            [&outcome](const std::string& text) { outcome.successes.push_back(text); },
            [&outcome](const std::string& text) { outcome.errors.push_back(text); }, cacheable);
    }

    // Frames without stepped time until every exchange in flight has come back.
    void Settle() {
        // The limit is in real time, since the stepped clock stands still in this loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (handler && handler->HasRequestsInFlight()) {
            // A failed ASSERT leaves only Settle; a caller such as Advance carries on with its
            // next frame.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "an exchange never came back";
            engine::Engine::Step(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine::Engine::Step(0.0);  // the dispatcher pass after the last result
    }
    // Stepped time in frames of kDt, settling the network after each frame.
    void Advance(double seconds) {
        // Rounds up to whole frames: 1.0 gives four, 0.6 gives three and so 0.75 stepped seconds,
        // and zero gives none.
        for (double done = 0.0; done < seconds; done += kDt) {
            engine::Engine::Step(kDt);
            Settle();
        }
    }

    std::vector<std::pair<double, std::string>> Lines() {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        return m_lines;
    }
    // Stepped times of the lines that contain `part`.
    std::vector<double> TimesOf(const std::string& part) {
        // Times keep the order of logging, and a line counts once however often it contains the
        // text.
        std::vector<double> times;
        for (const auto& [time, line] : Lines())
            if (line.find(part) != std::string::npos) times.push_back(time);
        return times;
    }
    bool Logged(const std::string& part) { return !TimesOf(part).empty(); }
    // TimesOf and Logged search for plain text, so this has to follow the wording of the log line
    // exactly.
    static constexpr const char* kSendLine = "HTTP_REQUEST :: SendRequestToServer() coreRequest.method";

    TempDir dir;
    // Null until Start; Settle then runs just its final frame.
    std::unique_ptr<CoreRequestsHandler> handler;

private:
    std::filesystem::path m_previousDataFolder;
    std::mutex m_linesMutex;
    std::vector<std::pair<double, std::string>> m_lines;
};

}  // namespace requeststest

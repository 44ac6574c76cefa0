// The program's analytics delivery end to end: three headless runs of the
// built program against an endpoint on 127.0.0.1 that keeps the first copy of
// each event id and answers in turn 200, 500 then 200, a reset connection, no
// reply in time, an oversized 200, a 302 and a 303, and refuses for good (400)
// every batch holding one chosen event. The first two runs are killed (SIGKILL)
// at seeded moments; the third runs until everything is in, then quits.
//
// Every event a run logged and saved before it ended must be at the endpoint
// (the refused one aside, which the program sets aside with a warning), every
// copy of an id must be the same event, and no batch may ever arrive as a GET.
#include <gtest/gtest.h>

#include "tests/platform/http/LoopbackServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analytics/redshift/RedshiftAnalyticsProvider.h"
#include "platform/http/HttpRequest.h"
#include "tests/analytics/redshift/AnalyticsTestKit.h"
#include "tests/app/program/ChildProcess.h"
#include "tests/platform/files/TempDir.h"

namespace {

namespace fs = std::filesystem;
using apptest::Child;
using Clock = std::chrono::steady_clock;
using VLAnalytics::Analytics::RedshiftAnalyticsProvider;

// The client's time-out in these runs; "no reply" holds the answer longer.
constexpr double kRequestTimeout = 1.5;
// The third run plays on until the runs have logged at least this many events to check.
constexpr size_t kEnoughEvents = 20;

// Ends the server side of the connection from this peer port with a reset.
void ResetConnection(int localPort, int peerPort) {
    // The request handler is not given its socket, so the descriptor is looked up among the ones
    // this process has open. The client is another process, so only the server's end of the
    // connection can match here.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t length = sizeof(local);
        // Files and pipes fail this call, and sockets of other families are passed over.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET)
            continue;
        length = sizeof(peer);
        // Fails for the listening socket, which shares the local port but has no peer.
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
        // Ports are stored in network byte order and must be converted before comparing. Both are
        // needed: the local port alone would match any connection to this server.
        if (ntohs(local.sin_port) != localPort || ntohs(peer.sin_port) != peerPort) continue;
        // Lingering switched on with a time of zero makes the close drop the connection with a
        // reset instead of ending it in an orderly way.
        const linger abort{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
        // The server still owns the descriptor: an unconnected socket takes its
        // place, and the connection closes (with a reset) right here.
        const int spare = ::socket(AF_INET, SOCK_STREAM, 0);
        // dup2 closes the connection and puts the spare socket under the same number in one step,
        // so the number is never free for another thread to get. The server's later write and
        // close then fall on the unconnected socket.
        if (spare >= 0) {
            ::dup2(spare, fd);
            ::close(spare);
        }
        return;
    }
}

// How a batch may be treated. Ok, Reset, NoReply and Oversized all keep the events, although with
// some of them the client cannot tell; the others keep nothing.
enum class Answer { Ok, ServerError, Reset, NoReply, Oversized, Found, SeeOther, RefuseOneForGood };

const char* Name(Answer answer) {
    switch (answer) {
        case Answer::Ok: return "200";
        case Answer::ServerError: return "500";
        case Answer::Reset: return "reset";
        case Answer::NoReply: return "no reply";
        case Answer::Oversized: return "oversized 200";
        case Answer::Found: return "302";
        case Answer::SeeOther: return "303";
        case Answer::RefuseOneForGood: return "lasting 400";
    }
    return "?";
}

// The analytics endpoint: keeps the first copy of each event id.
class Endpoint {
public:
    Endpoint() {
        m_server.server().Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
            Handle(request, response);
        });
        // Catches what a followed redirect, or a batch sent with the wrong method, would look
        // like. It answers 200 and notes the problem, which the test reports at the end.
        auto stray = [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            m_problems.push_back(request.method + " " + request.path + ": a batch followed a redirect or lost its method");
            response.status = 200;
        };
        m_server.server().Get("/events", stray);
        m_server.server().Get("/moved", stray);
        m_server.server().Post("/moved", stray);
    }

    bool ok() const { return m_server.ok(); }
    std::string Url() const { return m_server.Url("/events"); }
    void Stop() { m_server.Stop(); }

    std::map<std::string, std::string> Accepted() const {
        std::lock_guard lock(m_mutex);
        return m_accepted;
    }
    std::vector<std::string> Problems() const {
        std::lock_guard lock(m_mutex);
        return m_problems;
    }
    // Empty until the script has reached its lasting refusal and an event has been chosen.
    std::string Bad() const {
        std::lock_guard lock(m_mutex);
        return m_bad;
    }
    // True once the last answer has been handed to a batch, which may be before that answer is
    // sent.
    bool ScriptDone() const {
        std::lock_guard lock(m_mutex);
        return m_script.empty();
    }
    std::vector<std::string> Unused() const {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> names;
        for (Answer answer : m_script) names.push_back(Name(answer));
        return names;
    }
    size_t Copies() const {
        std::lock_guard lock(m_mutex);
        return m_copies;
    }
    size_t Requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    // Works in two parts: under the lock it picks the answer and records the events, then it
    // replies without the lock. The pause for "no reply" would otherwise block other requests and
    // the getters the test polls.
    void Handle(const httplib::Request& request, httplib::Response& response) {
        const std::vector<std::string> ids = Split(request.get_header_value(RedshiftAnalyticsProvider::EVENT_IDS_HEADER));
        const std::vector<std::string> objects = analyticstest::SplitObjects(request.body);
        Answer answer = Answer::Ok;
        {
            std::lock_guard lock(m_mutex);
            ++m_requests;
            std::string joined;
            for (const std::string& object : objects) joined += object;
            // The header must name exactly one id per object, and the objects put together must
            // give the whole body, so stray bytes between them are noticed too.
            if (ids.empty() || ids.size() != objects.size() || joined != request.body)
                m_problems.push_back("a batch of " + std::to_string(objects.size()) + " objects with " +
                                     std::to_string(ids.size()) + " ids");
            // Tested before the script, so further batches holding the refused event get their 400
            // without using up a scripted answer.
            const bool holdsBad = !m_bad.empty() && std::find(ids.begin(), ids.end(), m_bad) != ids.end();
            if (holdsBad) {
                answer = Answer::RefuseOneForGood;
            } else if (!m_script.empty()) {
                answer = m_script.front();
                m_script.pop_front();
                // The first event of this batch becomes the refused one for the rest of the test.
                // With ids x, y, z it is x, while y and z are accepted once they arrive without
                // it.
                if (answer == Answer::RefuseOneForGood && !ids.empty()) m_bad = ids.front();
            }
            // Covers the cases where the events are in but the client may see a failure. It then
            // sends them again, and those copies must be recognised by their ids.
            const bool kept = answer == Answer::Ok || answer == Answer::Reset || answer == Answer::NoReply ||
                              answer == Answer::Oversized;
            for (size_t i = 0; kept && i < ids.size() && i < objects.size(); ++i) {
                // emplace leaves an existing entry alone, so the first copy stays and a later one
                // is only counted and compared with it.
                auto [at, added] = m_accepted.emplace(ids[i], objects[i]);
                if (added) continue;
                ++m_copies;
                if (at->second != objects[i]) m_problems.push_back("a copy of event " + ids[i] + " differs");
            }
        }
        switch (answer) {
            case Answer::Ok:
                response.set_content("ok", "text/plain");
                break;
            case Answer::ServerError:
                response.status = 500;
                break;
            case Answer::Reset:
                // The events are already recorded, so the client loses only the answer and has to
                // send the batch again.
                ResetConnection(m_server.port(), request.remote_port);
                break;
            case Answer::NoReply:
                // Holds the answer for 2.5 seconds against the client's 1.5, so the client gives
                // up first.
                std::this_thread::sleep_for(std::chrono::duration<double>(kRequestTimeout + 1.0));
                response.set_content("late", "text/plain");
                break;
            case Answer::Oversized:
                // Goes 1 MiB over what the client reads of a reply. It is still a 200, and the
                // events count as accepted.
                response.set_content_provider(
                    platform::HttpRequest::kDefaultMaxResponseBytes + 1024u * 1024u, "text/plain",
                    [](size_t, size_t length, httplib::DataSink& sink) {
                        static const std::string chunk(64u * 1024u, 'x');
                        return sink.write(chunk.data(), std::min(length, chunk.size()));
                    });
                break;
            case Answer::Found:
                response.set_redirect("/moved", 302);
                break;
            case Answer::SeeOther:
                response.set_redirect("/moved", 303);
                break;
            case Answer::RefuseOneForGood:
                response.status = 400;
                break;
        }
    }

    // Drops empty parts, so an empty header gives no ids and a doubled comma shows up as a wrong
    // number of ids.
    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> parts;
        std::stringstream stream(text);
        for (std::string part; std::getline(stream, part, ',');)
            if (!part.empty()) parts.push_back(part);
        return parts;
    }

    LoopbackServer m_server;
    mutable std::mutex m_mutex;
    // Used up from the front, one answer per batch, and carried across the runs because the
    // endpoint outlives each child. Once it is empty, batches get 200. The 500 is followed by a
    // 200 so that a retry can succeed.
    std::deque<Answer> m_script{Answer::Ok,    Answer::RefuseOneForGood, Answer::ServerError, Answer::Ok,
                                Answer::Reset, Answer::NoReply,          Answer::Oversized,   Answer::Found,
                                Answer::SeeOther};
    std::string m_bad;
    std::map<std::string, std::string> m_accepted;
    std::vector<std::string> m_problems;
    // Events that arrived again under an id already held. Only reported, since resending is
    // expected here.
    size_t m_copies = 0;
    size_t m_requests = 0;
};

// What one run's development log says about its events.
struct RunLog {
    // In logging order.
    std::vector<std::string> logged;
    // Logged before the store was last saved: a kill after that keeps them.
    std::set<std::string> saved;
    // Logged before the run's last delivery that left no page behind.
    std::set<std::string> delivered;
    std::vector<std::string> lines;

    // Reads the log from the start on each call, so it can be used on a running child. The order
    // of lines matters: for A, B, a save and then C, logged holds A, B and C but saved only A and
    // B.
    static RunLog Read(const fs::path& file) {
        RunLog log;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            log.lines.push_back(line);
            const std::string cache = "Firehose CacheEvent() ";
            if (const size_t at = line.find(cache); at != std::string::npos) {
                const size_t id = line.find(", id ", at);
                if (id != std::string::npos) {
                    // The marker ", id " is five characters long, and the 36 characters after it
                    // are the id.
                    const std::string eventId = line.substr(id + 5, 36);
                    log.logged.push_back(eventId);
                }
            } else if (line.find("AnalyticProviderLocalStorage saved, pages:") != std::string::npos) {
                // A save covers everything logged so far. Ids already in the set are ignored, so
                // inserting the whole list again is harmless.
                log.saved.insert(log.logged.begin(), log.logged.end());
            }
            if (line.find("events delivered, 0 pages left") != std::string::npos)
                log.delivered.insert(log.logged.begin(), log.logged.end());
        }
        return log;
    }
    bool Says(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

class AnalyticsDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(endpoint.ok());
        // The shipped content with small batches, so each run sends several.
        fs::copy(fs::path(TT_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        const fs::path settings = content / "LiveOps" / "Settings.Core.json";
        std::ifstream in(settings);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string from = "\"CountToSend\": 10";
        const size_t at = text.find(from);
        // If the shipped settings no longer hold this exact text, the test stops here and does not
        // run on with larger batches.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), "\"CountToSend\": 3");
        // The temporary stream is closed at the end of the statement, so the new text is on disk
        // before a child starts.
        std::ofstream(settings, std::ios::trunc) << text;
    }

    // The same for each run. The shared data folder is what lets a run pick up the events a killed
    // one left behind.
    std::vector<std::string> Args() const {
        return {TT_PROGRAM,
                "--headless",
                "--data-dir",
                data.string(),
                "--content-dir",
                content.string(),
                "--dev-log",
                "--analytics-endpoint",
                endpoint.Url(),
                "--request-timeout",
                std::to_string(kRequestTimeout),
                "--input",
                (fs::path(TT_SOURCE_DIR) / "tests/app/play/win_first_levels.txt").string()};
    }
    RunLog ReadLog() const { return RunLog::Read(data / "quibbet_log.txt"); }

    // Must stay ahead of data and content, which are built from its path; members are initialised
    // in the order they are declared.
    TempDir dir;
    const fs::path data = dir.Path() / "data";
    const fs::path content = dir.Path() / "content";
    Endpoint endpoint;
};

TEST_F(AnalyticsDeliveryTest, EveryEventReachesADeduplicatingEndpointOnceAcrossKillsAndOddReplies) {
    // Counted from the run's first batch, so a slow start (a sanitizer build) still sends some.
    std::mt19937 random(20261227);
    // The fixed seed gives the same delays each time with a given standard library, so a failing
    // pair of kill times can be repeated.
    std::uniform_int_distribution<int> killAfterMs(0, 2500);
    std::vector<RunLog> runs;

    for (int run = 0; run < 2; ++run) {
        Child child(Args());
        ASSERT_TRUE(child.Started());
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        // Waits for the first batch to show in the log. A child that ends early or stays silent
        // for a minute also ends the wait.
        while (Clock::now() < deadline && child.Running() && !ReadLog().Says("Firehose AddEventToServer()"))
            child.Wait(std::chrono::milliseconds(20));
        const int ms = killAfterMs(random);
        // Wait must time out here. If the child has already ended, the kill would test nothing.
        EXPECT_FALSE(child.Wait(std::chrono::milliseconds(ms))) << "run " << run << " ended before its kill";
        // SIGKILL cannot be caught, so the program gets no chance to flush and only what it had
        // saved before survives.
        child.Signal(SIGKILL);
        ASSERT_TRUE(child.Wait(std::chrono::seconds(10)));
        runs.push_back(ReadLog());
    }

    std::set<std::string> required;
    // Events logged after the last save may be lost with the kill, so only saved ones are
    // demanded.
    for (const RunLog& run : runs) required.insert(run.saved.begin(), run.saved.end());
    // Captures by reference, so a call made after required has grown checks the added events too.
    auto missing = [&] {
        const std::map<std::string, std::string> accepted = endpoint.Accepted();
        const std::string bad = endpoint.Bad();
        std::vector<std::string> out;
        for (const std::string& id : required)
            if (id != bad && !accepted.count(id)) out.push_back(id);
        return out;
    };

    // The third run goes on until the endpoint has every earlier event, has
    // given every answer, and the refused event has been set aside.
    {
        Child child(Args());
        ASSERT_TRUE(child.Started());
        const auto deadline = Clock::now() + std::chrono::seconds(75);
        bool done = false;
        bool setAside = false;
        while (!done && Clock::now() < deadline && child.Running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const RunLog log = ReadLog();
            const std::string bad = endpoint.Bad();
            const std::string warning = "(id " + bad + ") with status 400; it is set aside";
            // The refused event may have been set aside before one of the kills, in which case the
            // warning is in an earlier log and is not repeated in this one.
            setAside = !bad.empty() && (log.Says(warning) || std::any_of(runs.begin(), runs.end(), [&](const RunLog& r) {
                                            return r.Says(warning);
                                        }));
            // The earlier runs' saved events together with what this run has delivered. The run
            // goes on until this is large enough to mean something.
            std::set<std::string> checked = required;
            checked.insert(log.delivered.begin(), log.delivered.end());
            done = endpoint.ScriptDone() && missing().empty() && !log.delivered.empty() && setAside &&
                   checked.size() >= kEnoughEvents;
            child.Wait(std::chrono::milliseconds(0));
        }
        // Asks the program to end, where the earlier runs were killed outright, so this run leaves
        // by its quit path.
        child.Signal(SIGTERM);
        ASSERT_TRUE(child.Wait(std::chrono::seconds(30)));
        runs.push_back(ReadLog());
        EXPECT_TRUE(done) << "the endpoint never got everything: answers not given " << endpoint.Unused().size()
                          << ", events missing " << missing().size() << ", a delivery with no page left "
                          << !runs.back().delivered.empty() << ", the refused event set aside " << setAside;
    }
    // No request can change the records after this, so the checks below look at a fixed state.
    endpoint.Stop();

    const std::map<std::string, std::string> accepted = endpoint.Accepted();
    const std::string bad = endpoint.Bad();
    // For the last run only delivered events are demanded, since those still stored when it quits
    // would leave with a later run. This must come before missing() is called below.
    required.insert(runs[2].delivered.begin(), runs[2].delivered.end());
    std::set<std::string> logged;
    for (const RunLog& run : runs) logged.insert(run.logged.begin(), run.logged.end());

    for (const std::string& problem : endpoint.Problems()) ADD_FAILURE() << problem;
    for (const std::string& answer : endpoint.Unused()) ADD_FAILURE() << "never answered with " << answer;
    for (const std::string& id : missing()) ADD_FAILURE() << "event " << id << " never arrived";
    ASSERT_FALSE(bad.empty());
    EXPECT_EQ(accepted.count(bad), 0u) << "the refused event was accepted";
    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&bad](const RunLog& run) {
        return run.Says("(id " + bad + ") with status 400; it is set aside");
    })) << "no warning about the refused event";
    std::set<std::string> contents;
    for (const auto& [id, object] : accepted) {
        EXPECT_TRUE(logged.count(id)) << "event " << id << " was never logged";
        // Ids are already unique as map keys, so this looks for the same text under two ids, which
        // would mean that an event got a new id when it was sent again and slipped past the
        // deduplication.
        EXPECT_TRUE(contents.insert(object).second) << "event " << id << " arrived a second time under another id";
    }
    EXPECT_GE(required.size(), kEnoughEvents) << "the runs logged too little to tell";
    // These counts go into the test report and decide nothing.
    RecordProperty("events", static_cast<int>(accepted.size()));
    RecordProperty("copies_dropped", static_cast<int>(endpoint.Copies()));
    RecordProperty("requests", static_cast<int>(endpoint.Requests()));
}

}  // namespace

/*
 * Tests SNTP packet encoding and decoding, the time manager's exchange with a server, and the
 * wall-clock and date helpers. The exchange tests talk to a UDP responder on loopback that answers
 * from its own thread, while the test thread steps engine frames by hand. Two kinds of time run
 * side by side: socket waits take real time, whereas retry delays advance with the seconds passed
 * to each engine step. Engine, debugger and network time are reached through static calls, so each
 * fixture resets what it uses before and after a test.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/time/NTPServerTimeManager.h"
#include "core/time/SntpPacket.h"
#include "core/time/TimeUtils.h"
#include "engine/time/Clock.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::DayOfWeek;
using ZUDiru::Utils::NTPServerSettings;
using ZUDiru::Utils::NTPServerTimeManager;
using ZUDiru::Utils::SntpPacket;
using ZUDiru::Utils::TimeUtils;

namespace {

// 2024-01-01T00:00:00.500Z as an NTP time stamp: E9 3C 7F 00 80 00 00 00.
constexpr uint64_t kExampleTransmit = 0xE93C7F0080000000ULL;
// The same instant in Unix milliseconds: 0xE93C7F00 is 3913056000 s since 1900, less the
// 2208988800 s up to 1970 gives 1704067200 s, and the fraction 0x80000000 is half of 2^32, hence
// 500 ms.
constexpr int64_t kExampleMs = 1704067200500LL;
// 2030-06-01T00:00:00Z, a time only a stranger would send.
constexpr uint64_t kStrangerTransmit = (uint64_t{3800217600u} << 32);

// Writes big-endian, as NTP fields are on the wire, by filling from the last byte backwards while
// shifting the value down. The caller must provide eight writable bytes at `p`.
void PutU64(uint8_t* p, uint64_t v) {
    for (int i = 7; i >= 0; --i, v >>= 8) p[i] = static_cast<uint8_t>(v & 0xFF);
}

// Inverse of PutU64: the first byte ends up as the most significant one, whatever the host's byte
// order.
uint64_t GetU64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

// A well-formed server reply to a request whose transmit field was `originate`.
std::vector<uint8_t> ServerReply(uint64_t originate, uint64_t transmit) {
    std::vector<uint8_t> reply(48, 0);
    reply[0] = 0x24;  // leap 0, version 4, mode 4 (server)
    reply[1] = 2;     // stratum
    // The 64-bit stamps sit at fixed offsets: originate at 24, receive at 32, transmit at 40.
    // Receive and transmit get the same value, as if the server answered at once.
    PutU64(reply.data() + 24, originate);
    PutU64(reply.data() + 32, transmit);
    PutU64(reply.data() + 40, transmit);
    return reply;
}

// Returns a UDP socket that the caller must close. Binding to port 0 lets the system pick a free
// port, so parallel test runs do not collide.
int BoundLoopbackSocket(uint16_t* port = nullptr) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    if (port) {
        // The chosen port is known only after the bind, so it is read back from the socket and
        // converted from network byte order.
        socklen_t len = sizeof(addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        *port = ntohs(addr.sin_port);
    }
    return fd;
}

// An SNTP server on 127.0.0.1 with a scripted answer.
class SntpResponder {
public:
    // Most answers spoil one field of an otherwise good reply, so that a refusal can be traced to
    // a single check.
    enum class Answer {
        Good,
        WrongMode,
        KissOfDeath,
        ZeroTransmit,
        WrongOriginate,
        Short,
        Silent,
        StrangerThenGood,
        ForgedThenGood,  // a refused datagram from the server's own address first
        LateGood,        // the good reply after 300 ms of real time
    };

    // The thread starts last because Run uses both sockets straight away.
    explicit SntpResponder(Answer answer) : m_answer(answer) {
        m_fd = BoundLoopbackSocket(&m_port);
        m_stranger = BoundLoopbackSocket();
        m_thread = std::thread([this] { Run(); });
    }
    // Join comes before the closes so that the thread never polls or sends on a closed descriptor.
    // Run sees the flag after its current 10 ms poll, or after the 300 ms sleep of a late answer.
    ~SntpResponder() {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
        ::close(m_stranger);
    }

    uint16_t port() const { return m_port; }
    // Counts requests that were handled, including those left without a reply on purpose.
    int requests() const { return m_requests.load(); }
    // Takes effect from the next request that reaches the switch in Run, so a test can change the
    // script while the thread is running.
    void SetAnswer(Answer answer) { m_answer = answer; }
    // Returns a copy made under the lock, because the thread may overwrite the bytes when another
    // request arrives.
    std::vector<uint8_t> lastRequest() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastRequest;
    }

private:
    void Run() {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            // The short timeout is what lets the loop look at `m_stop` again when no request comes
            // in.
            if (::poll(&p, 1, 10) <= 0) continue;
            uint8_t buffer[512];
            sockaddr_in from{};
            socklen_t len = sizeof(from);
            const ssize_t n = ::recvfrom(m_fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) continue;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_lastRequest.assign(buffer, buffer + n);
            }
            // The client's transmit stamp, bytes 40 to 47 of the request, must come back as the
            // reply's originate stamp. A request too short to hold it is answered with 0.
            const uint64_t originate = n >= 48 ? GetU64(buffer + 40) : 0;
            std::vector<uint8_t> reply = ServerReply(originate, kExampleTransmit);
            int fd = m_fd;
            switch (m_answer.load()) {
                case Answer::Good: break;
                // 0x23 is binary 00 100 011: leap 0, version 4, mode 3, which marks a client
                // packet instead of a server one.
                case Answer::WrongMode: reply[0] = 0x23; break;
                case Answer::KissOfDeath: reply[1] = 0; break;
                case Answer::ZeroTransmit: PutU64(reply.data() + 40, 0); break;
                // Flipping the lowest bit shows that the whole stamp is compared, down to its last
                // bit.
                case Answer::WrongOriginate: PutU64(reply.data() + 24, originate ^ 1); break;
                // One byte below the 48-byte header, the nearest length that must be refused.
                case Answer::Short: reply.resize(47); break;
                // An empty reply marks "send nothing" for the check after the switch.
                case Answer::Silent: reply.clear(); break;
                case Answer::StrangerThenGood: {
                    // This packet echoes the right originate stamp and is well formed, so its
                    // source port is all that gives it away. The good reply follows it.
                    const auto fake = ServerReply(originate, kStrangerTransmit);
                    ::sendto(m_stranger, fake.data(), fake.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
                    break;
                }
                case Answer::ForgedThenGood: {
                    // Both forgeries leave from the real server socket, so the sender check passes
                    // and the originate stamp has to expose them: one is a single bit off, the
                    // other is zero.
                    for (uint64_t forgedOriginate : {originate ^ 1, uint64_t{0}}) {
                        const auto fake = ServerReply(forgedOriginate, kStrangerTransmit);
                        ::sendto(m_fd, fake.data(), fake.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
                    }
                    break;
                }
                case Answer::LateGood:
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    break;
            }
            // Counted after the request is stored and before the reply goes out, so a test that
            // has seen the reply also finds the count and lastRequest() up to date.
            m_requests.fetch_add(1);
            if (!reply.empty())
                ::sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
        }
    }

    std::atomic<Answer> m_answer;
    int m_fd = -1;
    int m_stranger = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    // Guards `m_lastRequest`; the other values shared while the thread runs are atomic.
    std::mutex m_mutex;
    std::vector<uint8_t> m_lastRequest;
    std::thread m_thread;
};

// ---- reply decoding ----

TEST(SntpPacketTest, RequestCarriesTheHeaderAndOurTransmitStamp) {
    const auto request = SntpPacket::BuildRequest(0x0102030405060708ULL);
    ASSERT_EQ(request.size(), 48u);
    EXPECT_EQ(request[0], 0x23);
    EXPECT_EQ(GetU64(request.data() + 40), 0x0102030405060708ULL);
    // Everything between the first byte and the transmit stamp must be zero, so the request gives
    // away no other client data.
    for (size_t i = 1; i < 40; ++i) EXPECT_EQ(request[i], 0) << i;
}

// NTP seconds wrap every 2^32 s. The top bit of the seconds picks the era: set means counted from
// 1900, clear means counted from the wrap in 2036. For example 0x80000000 gives 2147483648 -
// 2208988800 = -61505152 s, while 0 gives 4294967296 - 2208988800 = 2085978496 s. The all-ones
// fraction is 999.9999998 ms and must round up, carrying into the next second.
TEST(SntpPacketTest, ConvertsTransmitStampsAcrossTheEraRollOver) {
    struct Case {
        uint32_t seconds;
        uint32_t fraction;
        int64_t epochMs;
    };
    const Case cases[] = {
        {0xE93C7F00u, 0x80000000u, kExampleMs},         // 2024-01-01T00:00:00.500Z
        {0x80000000u, 0u, -61505152000LL},              // 1968-01-20, last stretch of era 0 read as era 0
        {0x00000000u, 0u, 2085978496000LL},             // 2036-02-07T06:28:16Z, start of era 1
        {0x00000001u, 0xFFFFFFFFu, 2085978498000LL},    // all-ones fraction is one full second
        {0x7FFFFFFFu, 0u, 4233462143000LL},             // 2104, end of era 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SntpPacket::ToEpochMilliseconds(c.seconds, c.fraction), c.epochMs) << std::hex << c.seconds;
    }
    // Our own stamps wrap the same way.
    const uint64_t era1 = SntpPacket::FromEpochMilliseconds(2085978497250LL);
    // The input lies 1.25 s into era 1, so the seconds word has wrapped to 1 and the fraction is a
    // quarter of 2^32, which survives the round trip exactly.
    EXPECT_EQ(SntpPacket::ToEpochMilliseconds(static_cast<uint32_t>(era1 >> 32), static_cast<uint32_t>(era1)),
              2085978497250LL);
}

TEST(SntpPacketTest, AcceptsOnlyAValidAnswerToOurRequest) {
    constexpr uint64_t ours = 0x1122334455667788ULL;
    using Status = SntpPacket::Status;
    // `change` edits a fresh valid reply, so each row differs from an accepted packet in one
    // respect.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
        Status expected;
    };
    // The first byte packs leap, version and mode: 0x25 is mode 5 (broadcast), 0x21 is mode 1
    // (symmetric), and 0xE4 is leap 3 with mode 4, a server whose clock is not synchronised. Bytes
    // beyond the 48-byte header must not affect the result.
    const Case cases[] = {
        {"good", [](auto&) {}, Status::Ok},
        {"broadcast mode", [](auto& r) { r[0] = 0x25; }, Status::Ok},
        {"longer datagram", [](auto& r) { r.resize(68, 0xAB); }, Status::Ok},
        {"47 bytes", [](auto& r) { r.resize(47); }, Status::TooShort},
        {"client mode", [](auto& r) { r[0] = 0x23; }, Status::WrongMode},
        {"symmetric mode", [](auto& r) { r[0] = 0x21; }, Status::WrongMode},
        {"kiss-o'-death", [](auto& r) { r[1] = 0; }, Status::BadStratum},
        {"stratum 16", [](auto& r) { r[1] = 16; }, Status::BadStratum},
        {"alarm leap", [](auto& r) { r[0] = 0xE4; }, Status::Unsynchronised},
        {"zero transmit", [](auto& r) { PutU64(r.data() + 40, 0); }, Status::ZeroTransmit},
        {"other originate", [](auto& r) { PutU64(r.data() + 24, ours + 1); }, Status::WrongOriginate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> reply = ServerReply(ours, kExampleTransmit);
        c.change(reply);
        int64_t ms = -1;
        EXPECT_EQ(SntpPacket::DecodeReply(reply.data(), reply.size(), ours, ms), c.expected);
        // The output time is checked for accepted replies only; what it holds after a refusal is
        // not part of this test.
        if (c.expected == Status::Ok) {
            EXPECT_EQ(ms, kExampleMs);
        }
    }
}

// ---- the exchange against a loopback server ----

class NtpServerTimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        // Fetched after the engine reset so that the fixture steers the clock the engine now uses.
        // The cast fails, and the test stops, if that clock is not a manual one.
        clock = std::dynamic_pointer_cast<engine::ManualClock>(engine::Time::GetClock());
        ASSERT_TRUE(clock);
        Debugger::ResetForTests();
        Debugger::Init();
        Debugger::SubscribeLineSent([this](const std::string& line) {
            // Lines can be sent from a thread other than the one running the test body, hence the
            // lock here and in CountLines.
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        });
        ResetNetworkTime();
    }
    // Kept apart from SetUp so that a test can run several exchanges, each starting from unknown
    // network time and zeroed counters.
    void ResetNetworkTime() {
        NTPServerTimeManager::ResetForTests();
        completed = 0;
        initialised = 0;
        NTPServerTimeManager::OnRequestCompleted.Subscribe([this] { ++completed; });
        NTPServerTimeManager::OnNTPInitialised.Subscribe([this] { ++initialised; });
    }
    void TearDown() override {
        // The manager goes first, while its server still exists and before the static state is
        // cleared, so it is never left running against a reset environment.
        manager.reset();
        responder.reset();
        NTPServerTimeManager::ResetForTests();
        Debugger::ResetForTests();
        engine::Engine::Reset();
    }

    // The order matters: the responder must be bound before its port can go into the settings, and
    // the settings must be in place before Initialise starts the exchange. Tests that expect no
    // valid reply pass a short timeout, since the worker waits it out in real time.
    void Start(SntpResponder::Answer answer, double receiveTimeout = 2.0) {
        responder = std::make_unique<SntpResponder>(answer);
        NTPServerSettings settings;
        settings.host = "127.0.0.1";
        settings.port = responder->port();
        settings.receiveTimeoutSeconds = receiveTimeout;
        // Reads the flag on every call, so a test can cut and restore the network while the
        // manager is running.
        settings.isNetworkReachable = [this] { return reachable.load(); };
        NTPServerTimeManager::SetSettings(settings);
        manager = std::make_unique<NTPServerTimeManager>();
        manager->Initialise();
    }

    // Frames without engine time, until the worker's real-time work shows.
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            // A zero step lets engine tasks run without moving game time, so waiting here uses up
            // none of the retry delay that a test measures afterwards.
            engine::Engine::Step(0.0);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // The default of 0.25 s is exact in binary, so 12 frames add up to exactly 3 s with no
    // rounding drift.
    void StepFrames(int count, double dt = 0.25) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(dt);
    }
    // Counts matching lines, not matches: a line holding the text twice counts once.
    int CountLines(const std::string& part) {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    bool HasLine(const std::string& part) { return CountLines(part) > 0; }

    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<SntpResponder> responder;
    std::unique_ptr<NTPServerTimeManager> manager;
    std::atomic<bool> reachable{true};
    int completed = 0;
    int initialised = 0;
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST_F(NtpServerTimeManagerTest, GoodReplySetsNetworkTimeThatFollowsRealTime) {
    EXPECT_FALSE(TimeUtils::GetEpochTimeMillsNTP().has_value());
    EXPECT_FALSE(TimeUtils::GetDateTimeNTP().has_value());
    EXPECT_EQ(TimeUtils::GetEpochTimeMills(), engine::ManualClock::kDefaultEpochMilliseconds);

    // Ten hours in: a float of the update time would be a millisecond off here.
    clock->SetNowSeconds(36000.3);
    Start(SntpResponder::Answer::Good);
    ASSERT_TRUE(StepUntil([] { return NTPServerTimeManager::IsTimeInitialized(); }));

    const auto request = responder->lastRequest();
    ASSERT_EQ(request.size(), 48u);
    EXPECT_EQ(request[0], 0x23);
    EXPECT_NE(GetU64(request.data() + 40), 0u);  // the stamp the reply must echo
    // Exact equality holds because StepUntil moved no engine time after the reply was taken in.
    EXPECT_EQ(TimeUtils::GetEpochTimeMillsNTP(), kExampleMs);
    EXPECT_EQ(NTPServerTimeManager::AttemptCount(), 0);
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(HasLine("CORE :: NTP - Server Time Set: 2024-01-01 00:00:00.500 UTC"));

    // Real time moves it; the device clock and the time scale do not.
    clock->SetEpochMilliseconds(0);
    engine::Time::SetTimeScale(0.0f);
    // Six frames of 0.25 s make 1500 ms, which must show up in full although the time scale is 0
    // and the device clock was set back.
    StepFrames(6);
    EXPECT_EQ(TimeUtils::GetEpochTimeMillsNTP(), kExampleMs + 1500);
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochTime(*TimeUtils::GetDateTimeNTP()), kExampleMs + 1500);

    // One answer per run: no further exchange.
    engine::Time::SetTimeScale(1.0f);
    // Ten seconds of game time, more than three retry delays, so an unwanted second exchange would
    // show.
    StepFrames(40);
    EXPECT_EQ(responder->requests(), 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(NtpServerTimeManagerTest, RefusedRepliesLeaveNetworkTimeUnknown) {
    using Answer = SntpResponder::Answer;
    const std::pair<Answer, const char*> cases[] = {
        {Answer::WrongMode, "CORE :: NTP - Error setting NTP. received time data refused: not a server reply"},
        {Answer::KissOfDeath, "CORE :: NTP - Error setting NTP. received time data refused: bad stratum"},
        {Answer::ZeroTransmit, "CORE :: NTP - Error setting NTP. received time data refused: no transmit time"},
        {Answer::WrongOriginate, "CORE :: NTP - Error setting NTP. received time data refused: does not answer"},
        {Answer::Short, "CORE :: NTP - Error setting NTP. received time data is too short"},
    };
    // `lines` is not cleared between cases. That works because each expected text is different, so
    // a line from an earlier case cannot satisfy a later one.
    for (const auto& [answer, line] : cases) {
        SCOPED_TRACE(line);
        // Ends the previous case's manager before the static state it reports to is cleared.
        manager.reset();
        ResetNetworkTime();
        // The worker waits out its receive time for a valid reply after a refused one.
        Start(answer, 0.2);
        // The text is copied into the lambda because C++17 does not let a lambda capture a
        // structured binding.
        ASSERT_TRUE(StepUntil([&, l = std::string(line)] { return HasLine(l); }));
        EXPECT_FALSE(NTPServerTimeManager::IsTimeInitialized());
        EXPECT_FALSE(TimeUtils::GetEpochTimeMillsNTP().has_value());
        EXPECT_EQ(initialised, 0);
        // A refused reply is a failed attempt: readers must not wait on it forever.
        EXPECT_EQ(NTPServerTimeManager::AttemptCount(), 1);
    }
}

TEST_F(NtpServerTimeManagerTest, DatagramsFromOtherSendersAreIgnored) {
    Start(SntpResponder::Answer::StrangerThenGood);
    ASSERT_TRUE(StepUntil([] { return NTPServerTimeManager::IsTimeInitialized(); }));
    // The stranger's packet arrives first with a different time, so this value proves that the
    // second datagram was used.
    EXPECT_EQ(TimeUtils::GetEpochTimeMillsNTP(), kExampleMs);
    EXPECT_TRUE(HasLine("NTP - Ignored a datagram that did not come from the time server"));
}

// A forged refused datagram from the server's address ahead of the real reply does
// not cost the attempt: the worker reads on until its deadline.
TEST_F(NtpServerTimeManagerTest, RefusedDatagramsBeforeTheRealReplyAreSkipped) {
    Start(SntpResponder::Answer::ForgedThenGood);
    ASSERT_TRUE(StepUntil([] { return NTPServerTimeManager::IsTimeInitialized(); }));
    EXPECT_EQ(TimeUtils::GetEpochTimeMillsNTP(), kExampleMs);
    EXPECT_EQ(NTPServerTimeManager::AttemptCount(), 0);
    // Once a valid reply has arrived, the refusals before it are not reported as an error.
    EXPECT_FALSE(HasLine("received time data refused"));
}

// The reply wait is real time: a headless run stepping whole seconds per frame in a
// few milliseconds still gives the exchange its time.
TEST_F(NtpServerTimeManagerTest, FastSteppedFramesDoNotCutTheExchangeShort) {
    Start(SntpResponder::Answer::LateGood);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // The reply takes 300 ms while each turn sleeps about 2 ms and steps 1 s, so well over a
    // hundred seconds of game time may pass before it arrives. A wait measured in game time would
    // give up long before that.
    while (!NTPServerTimeManager::IsTimeInitialized() && std::chrono::steady_clock::now() < deadline) {
        engine::Engine::Step(1.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(NTPServerTimeManager::IsTimeInitialized());
    EXPECT_EQ(NTPServerTimeManager::AttemptCount(), 0);
    EXPECT_FALSE(HasLine("Attempt 1"));
    EXPECT_EQ(responder->requests(), 1);
}

TEST_F(NtpServerTimeManagerTest, NoReplyFailsTheAttemptAndRetriesThreeSecondsLater) {
    Start(SntpResponder::Answer::Silent, 0.1);
    ASSERT_TRUE(StepUntil([&] { return responder->requests() == 1; }));
    // However many frames pass meanwhile, the attempt lasts the worker's real receive wait.
    ASSERT_TRUE(StepUntil([] { return NTPServerTimeManager::AttemptCount() == 1; }));
    EXPECT_TRUE(HasLine("CORE :: NTP - Error setting NTP Server Time. Attempt 1"));
    EXPECT_FALSE(NTPServerTimeManager::HasExceededMaxRetries());

    // The failure was reached with zero steps, so the delay counts from here: 11 × 0.25 s stays
    // just short of 3 s and the twelfth frame reaches it.
    StepFrames(11);  // 2.75 s of game time
    EXPECT_EQ(completed, 0);
    StepFrames(1);  // 3 s: a new exchange begins
    // A failed exchange is reported as completed when its retry delay ends, not at the moment of
    // failure.
    EXPECT_EQ(completed, 1);
    ASSERT_TRUE(StepUntil([&] { return responder->requests() == 2; }));

    ASSERT_TRUE(StepUntil([] { return NTPServerTimeManager::AttemptCount() == 2; }));
    EXPECT_TRUE(HasLine("Attempt 2"));
    StepFrames(12);
    ASSERT_TRUE(StepUntil([&] { return responder->requests() == 3; }));
    ASSERT_TRUE(StepUntil([] { return NTPServerTimeManager::AttemptCount() == 3; }));
    // The limit is reached at three failures. Retries still go on afterwards, but the third
    // failure no longer logs its attempt line.
    EXPECT_TRUE(NTPServerTimeManager::HasExceededMaxRetries());
    EXPECT_FALSE(HasLine("Attempt 3"));

    // Offline: the retry waits in steps of 3 s until the network is back.
    reachable = false;
    // Nine seconds offline span three retry delays. `completed` was raised to 2 by the second
    // retry and must stay there, as no exchange starts without a network.
    StepFrames(12 * 3);
    EXPECT_EQ(completed, 2);
    // Set before the network returns, so that the next exchange cannot meet the silent script.
    responder->SetAnswer(SntpResponder::Answer::Good);
    reachable = true;
    StepFrames(12);
    EXPECT_EQ(completed, 3);
    ASSERT_TRUE(StepUntil([] { return NTPServerTimeManager::IsTimeInitialized(); }));
    // Three silent requests and the good one; none were sent while offline.
    EXPECT_EQ(responder->requests(), 4);
    EXPECT_EQ(NTPServerTimeManager::AttemptCount(), 0);
    EXPECT_FALSE(NTPServerTimeManager::HasExceededMaxRetries());
}

TEST_F(NtpServerTimeManagerTest, WorkerEndsOnItsOwnReceiveTimeout) {
    Start(SntpResponder::Answer::Silent, 0.05);
    // The worker logs its own reason first, and the attempt is counted once the engine side sees
    // that the worker has finished.
    ASSERT_TRUE(StepUntil([&] { return HasLine("CORE :: NTP - Cannot get time via NTP: no reply in time"); }));
    // Seen by the waiting task before its own 2 s are up.
    ASSERT_TRUE(StepUntil([&] { return HasLine("Attempt 1"); }));
}

TEST_F(NtpServerTimeManagerTest, QuitUnblocksAndJoinsTheWorker) {
    Start(SntpResponder::Answer::Silent, 60.0);
    ASSERT_TRUE(StepUntil([&] { return responder->requests() == 1; }));

    auto quit = std::async(std::launch::async, [this] { manager->DoOnApplicationQuit(); });
    // Five seconds is far below the 60 s receive timeout, so quitting in time proves that the
    // blocked receive was interrupted rather than waited out.
    ASSERT_EQ(quit.wait_for(std::chrono::seconds(5)), std::future_status::ready);

    // The waiting task is over: no attempt counted, no retry.
    StepFrames(40);
    EXPECT_EQ(NTPServerTimeManager::AttemptCount(), 0);
    EXPECT_EQ(responder->requests(), 1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(HasLine("Cannot get time via NTP"));
}

TEST_F(NtpServerTimeManagerTest, WithoutAServerNothingIsSentAndReadersDoNotWait) {
    // No settings have been given since the reset, so there is no host to ask. Two managers and a
    // Reset between them must still log the missing server just once.
    NTPServerTimeManager manager1;
    manager1.Initialise();
    manager1.Reset();
    NTPServerTimeManager manager2;
    manager2.Initialise();
    StepFrames(40);
    EXPECT_EQ(CountLines("CORE :: NTP - No time server set"), 1);
    EXPECT_FALSE(TimeUtils::GetEpochTimeMillsNTP().has_value());
    // Reporting the retries as used up tells readers at once that no time will come, even though
    // no attempt was made.
    EXPECT_TRUE(NTPServerTimeManager::HasExceededMaxRetries());
    EXPECT_EQ(completed, 0);

    // Set later, the next start uses it.
    Start(SntpResponder::Answer::Good);
    ASSERT_TRUE(StepUntil([] { return NTPServerTimeManager::IsTimeInitialized(); }));
    EXPECT_FALSE(NTPServerTimeManager::HasExceededMaxRetries());
}

// ---- TimeUtils ----

class TimeUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        clock = std::dynamic_pointer_cast<engine::ManualClock>(engine::Time::GetClock());
        ASSERT_TRUE(clock);
    }
    void TearDown() override { engine::Engine::Reset(); }
    std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(TimeUtilsTest, DeviceTimeAndOffsetComeFromTheEngineWallClock) {
    EXPECT_EQ(TimeUtils::GetEpochTimeMills(), 1704067200000LL);
    engine::Engine::Step(1.75);
    EXPECT_EQ(TimeUtils::GetEpochTimeMills(), 1704067201750LL);
    // Whole seconds drop the 750 ms instead of rounding up to 1704067202.
    EXPECT_EQ(TimeUtils::GetEpochTimeSeconds(), 1704067201LL);

    // Minutes are cut towards zero: -210 / 60 is -3.5 and gives -3, and -59 gives 0, not -1.
    const std::pair<int32_t, int32_t> offsets[] = {{-210, -3}, {330, 5}, {0, 0}, {-59, 0}, {-60, -1}, {840, 14}};
    for (const auto& [minutes, hours] : offsets) {
        clock->SetUtcOffsetMinutes(minutes);
        EXPECT_EQ(TimeUtils::GetUTCOffsetHours(), hours) << minutes;
    }
}

TEST_F(TimeUtilsTest, DayOfTheWeekWrapsIntoTheWeek) {
    constexpr int64_t kSaturday = 1704499200000LL;  // 2024-01-06
    // The last millisecond of the day checks that the weekday depends on the date alone and does
    // not tip over into Monday.
    constexpr int64_t kSunday = 1704585600000LL + 86399999;  // last ms of 2024-01-07
    struct Case {
        int64_t now;
        int32_t offset;
        DayOfWeek expected;
    };
    // The offset is in days and may exceed a week either way: Sunday - 8 is one week and one day
    // back, so Saturday, and + 14 lands on Sunday again.
    const Case cases[] = {
        {kSunday, -1, DayOfWeek::Saturday}, {kSaturday, 2, DayOfWeek::Monday}, {kSunday, 0, DayOfWeek::Sunday},
        {kSunday, 14, DayOfWeek::Sunday},   {kSunday, -8, DayOfWeek::Saturday},
    };
    for (const Case& c : cases) {
        clock->SetEpochMilliseconds(c.now);
        EXPECT_EQ(TimeUtils::GetDayOfTheWeek(c.offset), c.expected) << c.now << " " << c.offset;
    }
}

TEST_F(TimeUtilsTest, DateTexts) {
    constexpr int64_t kMarch5 = 1709596800000LL;  // 2024-03-05
    EXPECT_EQ(TimeUtils::GetDateStringFromEpochTime(kMarch5), "5 March 2024");
    // In the number format the day is not padded while month and year take two digits. The last
    // millisecond of the day must still give the same date.
    EXPECT_EQ(TimeUtils::GetDateStringAsNumberFormatFromEpochTime(kMarch5 + 86399999), "5.03.24");
    EXPECT_EQ(TimeUtils::GetDateStringFromEpochTime(0), "1 January 1970");
    EXPECT_EQ(TimeUtils::GetDateStringAsNumberFormatFromEpochTime(0), "1.01.70");
    // One millisecond before 1970 belongs to the day before, so negative times must round down to
    // the day, not towards zero.
    EXPECT_EQ(TimeUtils::GetDateStringAsNumberFormatFromEpochTime(-1), "31.12.69");
    EXPECT_EQ(TimeUtils::GetDateStringFromEpochTime(1735084800000LL), "25 December 2024");
    // Times whose year cannot be represented give an empty text instead of a wrong date.
    EXPECT_EQ(TimeUtils::GetDateStringFromEpochTime(std::numeric_limits<int64_t>::max()), "");
    EXPECT_EQ(TimeUtils::GetDateStringAsNumberFormatFromEpochTime(std::numeric_limits<int64_t>::min()), "");
}

TEST_F(TimeUtilsTest, DatesAndMilliseconds) {
    struct Case {
        int32_t y, m, d;
        int64_t ms;
    };
    // Impossible dates and dates before 1970 both return 0: 1969-12-31 would be -86400000 but
    // yields 0. As 1970-01-01 is 0 as well, a caller cannot tell that day from an invalid one.
    const Case cases[] = {
        {2024, 1, 1, 1704067200000LL}, {2024, 2, 29, 1709164800000LL}, {1970, 1, 2, 86400000LL},
        {1970, 1, 1, 0},               {1969, 12, 31, 0},              {2023, 2, 29, 0},
        {2024, 13, 1, 0},              {2024, 0, 1, 0},                {-5, 1, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeUtils::GetTimeMills(c.y, c.m, c.d), c.ms) << c.y << "-" << c.m << "-" << c.d;

    // Unlike GetTimeMills, this pair keeps times before 1970 and the milliseconds, so -1 and the
    // half second of the example come back unchanged.
    for (int64_t ms : {int64_t{0}, int64_t{-1}, kExampleMs})
        EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochTime(TimeUtils::GetDateTimeFromEpochTime(ms)), ms);
    EXPECT_DOUBLE_EQ(TimeUtils::MillisecondsToSeconds(1500), 1.5);
    EXPECT_EQ(TimeUtils::MillisecondsToSeconds(0), 0.0);
}

}  // namespace

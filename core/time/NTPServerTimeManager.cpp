/*
 * Fetches network time over UDP in the background and keeps it for the whole process. Begin
 * creates an Exchange, starts the WaitForReply task and then a worker thread; the worker sends the
 * request, receives into that Exchange and clears `running`, after which the task decodes the
 * reply and hands it to SetTime. After a failure the task waits and calls Reset, which joins the
 * old worker and begins again with a new exchange and a new task. Time, attempt count and settings
 * sit in one locked NetworkTime shared by all managers; the thread and the current exchange belong
 * to one Impl.
 */
#include "core/time/NTPServerTimeManager.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/utils/CoroutineHelper.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/time/SntpPacket.h"
#include "engine/tasks/Task.h"
#include "engine/time/Time.h"
#include "platform/encoding/Hash.h"

namespace ZUDiru::Utils {

using ZUDiru::Debugging::Debugger;

// Invoked after an accepted reply and also right after a retry has begun, so a subscriber has to
// ask IsTimeInitialized which of the two it was.
engine::Event<> NTPServerTimeManager::OnRequestCompleted;
engine::Event<> NTPServerTimeManager::OnNTPInitialised;

namespace {

constexpr int32_t kChannel = SharedSystems::CORE;
// Real seconds the waiting task allows the worker beyond its receive wait (name
// resolution, socket set-up).
constexpr double kWorkerSlackSeconds = 0.5;
// Room for replies with extension fields; only the first 48 bytes are read.
constexpr size_t kReceiveBufferSize = 512;

// Process-wide network time. Main thread in practice; locked so readers on other
// threads stay safe.
struct NetworkTime {
    // Not recursive: code that holds it must not run subscribers, the reachability hook or the
    // static getters, which lock it again.
    std::mutex mutex;
    bool initialized = false;
    DateTime ntpDate{};
    // Seconds since start-up as a double: a float drops milliseconds after a few hours.
    double updateTime = 0.0;
    // Raised once per attempt and set back to 0 by SetTime. Reset leaves it alone, so failures add
    // up across retries.
    int32_t attempt = 0;
    bool serverMissing = false;
    bool serverMissingLogged = false;
    NTPServerSettings settings;
};

NetworkTime& State() {
    static NetworkTime state;
    return state;
}

// One attempt. Shared by the waiting task and the worker, so a worker that outlives
// its attempt only ever writes into its own object.
struct Exchange {
    std::string host;
    uint16_t port = NTPServerTimeManager::NTP_SERVER_PORT;
    double receiveTimeoutSeconds = NTPServerTimeManager::NTP_TIMEOUT;
    SntpPacket::Bytes request{};
    uint64_t requestTransmit = 0;

    // Cleared by the worker after `received` is stored (release), read with acquire.
    std::atomic<bool> running{true};
    // Belongs to the worker while `running` is true; the main thread reads it and `hasDatagram`
    // only after seeing `running` false.
    std::vector<uint8_t> received;
    bool hasDatagram = false;

    // Guards `socket` so a stop never touches a descriptor the worker has closed.
    std::mutex socketMutex;
    int socket = -1;
    std::atomic<bool> stopRequested{false};
};

std::string ErrnoText(int error) { return std::system_category().message(error); }

void WorkerLog(const Exchange& exchange, const std::string& text) {
    // A deliberate stop is not a failure.
    if (!exchange.stopRequested.load()) Debugger::Log(text, kChannel);
}

// True when address and port both match; both sides are in network byte order, so they compare as
// stored. The IPv6 flow label and scope are ignored, and an address of another family counts as a
// stranger.
bool SameEndpoint(const sockaddr_storage& a, const sockaddr* b, socklen_t bLength) {
    if (b == nullptr || a.ss_family != b->sa_family) return false;
    if (a.ss_family == AF_INET && bLength >= static_cast<socklen_t>(sizeof(sockaddr_in))) {
        const auto* x = reinterpret_cast<const sockaddr_in*>(&a);
        const auto* y = reinterpret_cast<const sockaddr_in*>(b);
        return x->sin_port == y->sin_port && x->sin_addr.s_addr == y->sin_addr.s_addr;
    }
    if (a.ss_family == AF_INET6 && bLength >= static_cast<socklen_t>(sizeof(sockaddr_in6))) {
        const auto* x = reinterpret_cast<const sockaddr_in6*>(&a);
        const auto* y = reinterpret_cast<const sockaddr_in6*>(b);
        return x->sin6_port == y->sin6_port &&
               std::memcmp(&x->sin6_addr, &y->sin6_addr, sizeof(in6_addr)) == 0;
    }
    return false;
}

// A second call finds -1 and does nothing, so WorkerMain can call it whether or not RunWorker got
// as far as publishing a socket.
void CloseSocket(Exchange& exchange) {
    std::lock_guard<std::mutex> lock(exchange.socketMutex);
    if (exchange.socket >= 0) {
        ::close(exchange.socket);
        exchange.socket = -1;
    }
}

// Waits for a valid reply from the server itself until the deadline. Datagrams from
// other senders are dropped; so are refused ones from the server's address (anyone
// who knows it can forge one ahead of the real reply), but the last of those is kept
// so a failed attempt can say why.
void ReceiveReply(Exchange& exchange, int fd, const sockaddr_storage& server) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(exchange.receiveTimeoutSeconds));
    bool reportedStranger = false;
    std::vector<uint8_t> buffer(kReceiveBufferSize);
    while (!exchange.stopRequested.load()) {
        // Cut to whole milliseconds: with 0.4 ms left this is 0 and the wait ends.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            // With a refused datagram in hand nothing is logged here; WaitForReply decodes it
            // again and logs the reason.
            if (!exchange.hasDatagram) WorkerLog(exchange, "NTP - Cannot get time via NTP: no reply in time");
            return;
        }
        pollfd wait{fd, POLLIN, 0};
        // The cap keeps a long timeout within poll's int. A slice that runs out early just goes
        // round again: 90 s is waited as 60 s and then 30 s.
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, 60000)));
        if (ready < 0) {
            if (errno == EINTR) continue;
            WorkerLog(exchange, "NTP - Cannot get time via NTP: " + ErrnoText(errno));
            return;
        }
        if (ready == 0) continue;
        if (exchange.stopRequested.load()) return;

        sockaddr_storage from{};
        socklen_t fromLength = sizeof(from);
        // MSG_DONTWAIT because poll can report a datagram that is then discarded, for instance for
        // a bad checksum; a blocking read could run past the deadline.
        const ssize_t n = ::recvfrom(fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            WorkerLog(exchange, "NTP - Cannot get time via NTP: " + ErrnoText(errno));
            return;
        }
        if (exchange.stopRequested.load()) return;
        if (!SameEndpoint(server, reinterpret_cast<const sockaddr*>(&from), fromLength)) {
            if (!reportedStranger) WorkerLog(exchange, "NTP - Ignored a datagram that did not come from the time server");
            reportedStranger = true;
            continue;
        }
        // Replaces an earlier refused datagram. An empty one has n = 0 and is later refused as too
        // short.
        exchange.received.assign(buffer.begin(), buffer.begin() + n);
        exchange.hasDatagram = true;
        int64_t epochMs = 0;
        // Only an Ok reply ends the wait early. The decoded time is dropped here; the waiting task
        // decodes the same bytes again before it calls SetTime.
        if (SntpPacket::DecodeReply(exchange.received.data(), exchange.received.size(), exchange.requestTransmit,
                                    epochMs) == SntpPacket::Status::Ok)
            return;
    }
}

void RunWorker(Exchange& exchange) {
    exchange.received.clear();
    exchange.hasDatagram = false;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(exchange.port);
    const int resolved = ::getaddrinfo(exchange.host.c_str(), port.c_str(), &hints, &found);
    if (resolved != 0 || found == nullptr) {
        WorkerLog(exchange, std::string("NTP - Cannot get time via NTP: ") + ::gai_strerror(resolved));
        if (found != nullptr) ::freeaddrinfo(found);
        return;
    }
    sockaddr_storage server{};
    std::memcpy(&server, found->ai_addr, std::min<size_t>(found->ai_addrlen, sizeof(server)));
    const socklen_t serverLength = found->ai_addrlen;
    const int family = found->ai_family;
    ::freeaddrinfo(found);

    const int fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        WorkerLog(exchange, "NTP - Cannot open UDP port: " + ErrnoText(errno));
        return;
    }
    sockaddr_storage local{};
    local.ss_family = static_cast<sa_family_t>(family);  // any address, port chosen by the system
    const socklen_t localLength =
        family == AF_INET6 ? static_cast<socklen_t>(sizeof(sockaddr_in6)) : static_cast<socklen_t>(sizeof(sockaddr_in));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), localLength) != 0) {
        WorkerLog(exchange, "NTP - Cannot open UDP port: " + ErrnoText(errno));
        ::close(fd);
        return;
    }
    {
        // The stop check and the publishing share one lock. If Dispose came first it saw -1 and
        // had nothing to shut down, so the worker closes the socket itself; if it comes later it
        // finds `fd` and can wake the worker.
        std::lock_guard<std::mutex> lock(exchange.socketMutex);
        if (exchange.stopRequested.load()) {
            ::close(fd);
            return;
        }
        exchange.socket = fd;
    }

    const ssize_t sent = ::sendto(fd, exchange.request.data(), exchange.request.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&server), serverLength);
    // A short send does not set errno, so EMSGSIZE is reported in its place.
    if (sent != static_cast<ssize_t>(exchange.request.size())) {
        WorkerLog(exchange, "NTP - Cannot get time via NTP: " + ErrnoText(sent < 0 ? errno : EMSGSIZE));
    } else {
        ReceiveReply(exchange, fd, server);
    }
    CloseSocket(exchange);
}

// Holds its own reference, so the Exchange lives until the thread is done. Exceptions stop here,
// because one that leaves a thread function ends the process.
void WorkerMain(std::shared_ptr<Exchange> exchange) {
    try {
        RunWorker(*exchange);
    } catch (const std::exception& e) {
        WorkerLog(*exchange, std::string("NTP - Cannot get time via NTP: ") + e.what());
        CloseSocket(*exchange);
    } catch (...) {
        WorkerLog(*exchange, "NTP - Cannot get time via NTP: unknown failure");
        CloseSocket(*exchange);
    }
    // Must stay the last step: the release store makes `received` and `hasDatagram` visible to the
    // task, which may read them as soon as it loads false.
    exchange->running.store(false, std::memory_order_release);
}

// A value the server must echo in its originate field: random, so an off-path
// sender cannot guess it; the device time if no random bytes are to be had.
uint64_t RequestTransmit() {
    const platform::Bytes bytes = platform::RandomBytes(8);
    uint64_t value = 0;
    if (bytes.size() == 8)
        for (uint8_t b : bytes) value = (value << 8) | b;
    if (value == 0) value = SntpPacket::FromEpochMilliseconds(engine::Time::EpochMilliseconds());
    // Never 0, so a reply whose originate field was left at zero cannot match the request.
    return value == 0 ? 1 : value;
}

std::string FormatDate(DateTime date) {
    using namespace std::chrono;
    const auto day = floor<days>(date);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> time{date - day};
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u %02lld:%02lld:%02lld.%03lld UTC", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()), static_cast<long long>(time.subseconds().count()));
    return text;
}

// Stores the server's date and the local reading as a pair, since NTPDate adds the time elapsed
// between them. The lock is released before the event and the log, because NTPDate takes it again.
void SetTime(int64_t epochMilliseconds) {
    {
        NetworkTime& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.ntpDate = DateTime(std::chrono::milliseconds(epochMilliseconds));
        s.updateTime = engine::Time::realtimeSinceStartup();
        s.initialized = true;
        s.attempt = 0;
    }
    NTPServerTimeManager::OnNTPInitialised.Invoke();
    Debugger::Log("NTP - Server Time Set: " + FormatDate(NTPServerTimeManager::NTPDate()), kChannel);
}

// Copies the hook out and calls it without the lock, so the hook may use the static getters. One
// that throws counts as unreachable, which only delays the retry.
bool NetworkReachable() {
    std::function<bool()> reachable;
    {
        NetworkTime& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        reachable = s.settings.isNetworkReachable;
    }
    if (!reachable) return true;
    try {
        return reachable();
    } catch (...) {
        return false;
    }
}

}  // namespace

// The task holds only a weak pointer to this object, so a waiting task does not keep a dropped
// manager alive. weak_from_this needs the object to be owned by a shared_ptr.
struct NTPServerTimeManager::Impl : std::enable_shared_from_this<NTPServerTimeManager::Impl> {
    std::shared_ptr<Exchange> exchange;  // the current attempt, or null
    std::thread worker;                  // its worker; always joined, never detached

    ~Impl() { Dispose(); }

    // Starts one attempt. A stored exchange, running or finished, makes this a no-op, so a second
    // Initialise starts no second worker; after a success only Reset or Dispose clears the way.
    // With no server set nothing is stored, and a later call can try again.
    void Begin() {
        if (exchange) return;
        NTPServerSettings settings;
        bool firstMiss = false;
        {
            NetworkTime& s = State();
            std::lock_guard<std::mutex> lock(s.mutex);
            settings = s.settings;
            s.serverMissing = settings.host.empty();
            if (s.serverMissing) {
                firstMiss = !s.serverMissingLogged;
                s.serverMissingLogged = true;
            }
        }
        if (settings.host.empty()) {
            if (firstMiss) Debugger::Log("NTP - No time server set: network time stays unknown", kChannel);
            return;
        }
        CoroutineHelper* host = CoroutineHelper::Instance();
        if (host == nullptr) return;  // quitting

        auto next = std::make_shared<Exchange>();
        next->host = settings.host;
        next->port = settings.port;
        next->receiveTimeoutSeconds = settings.receiveTimeoutSeconds > 0.0 ? settings.receiveTimeoutSeconds : NTP_TIMEOUT;
        next->requestTransmit = RequestTransmit();
        next->request = SntpPacket::BuildRequest(next->requestTransmit);

        // Stored before the task starts, since the task compares it with its own exchange to tell
        // whether it is still wanted.
        exchange = next;
        const engine::Coroutine waiting = host->Run(WaitForReply(weak_from_this(), next));
        if (!waiting.IsValid()) {
            exchange.reset();
            return;
        }
        try {
            worker = std::thread(WorkerMain, next);
        } catch (const std::exception& e) {
            Debugger::Log(std::string("NTP - Cannot get time via NTP: ") + e.what(), kChannel);
            // Without a thread nobody else would clear `running`. The task then sees an attempt
            // without a datagram and retries as usual.
            next->running.store(false, std::memory_order_release);
        }
    }

    // Returns with no worker left. The lock has to be released before the join, because the worker
    // takes it in CloseSocket. Dropping the exchange makes the waiting task end at its next check,
    // and a repeated call finds nothing to do.
    void Dispose() {
        if (exchange) {
            std::lock_guard<std::mutex> lock(exchange->socketMutex);
            exchange->stopRequested.store(true);
            // Wakes a worker blocked on the socket; the worker closes it after the join point.
            if (exchange->socket >= 0) ::shutdown(exchange->socket, SHUT_RDWR);
        }
        if (worker.joinable()) worker.join();
        exchange.reset();
    }

    // Network time is unknown from here until the new exchange succeeds. Dispose must come before
    // Begin, which returns at once while an exchange is stored.
    void Reset() {
        {
            NetworkTime& s = State();
            std::lock_guard<std::mutex> lock(s.mutex);
            s.initialized = false;
        }
        Dispose();
        Begin();
    }

    // False once the manager is gone or the exchange was dropped or replaced; an old task then
    // ends without touching the newer attempt.
    static bool IsCurrent(const std::shared_ptr<Impl>& self, const std::shared_ptr<Exchange>& ex) {
        return self && self->exchange == ex;
    }

    // The exchange happens in real time, so the wait is real time too: frames stepped
    // faster than the clock (a headless run) must not cut the worker short. It lasts
    // at least as long as the worker's own receive wait.
    static engine::Task WaitForReply(std::weak_ptr<Impl> weak, std::shared_ptr<Exchange> ex) {
        using Clock = std::chrono::steady_clock;
        // The default receive wait of 2.0 s gives 2.5 s; a wait of 1.0 s sums to 1.5 s, so the
        // floor of 2.0 s applies.
        const double limitSeconds = std::max(NTP_TIMEOUT, ex->receiveTimeoutSeconds + kWorkerSlackSeconds);
        const auto deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limitSeconds));
        while (ex->running.load(std::memory_order_acquire) && Clock::now() < deadline) {
            co_await engine::WaitForNextFrame();
            if (!IsCurrent(weak.lock(), ex)) co_return;
        }
        // When the deadline ended the loop the worker may still be writing, so the datagram fields
        // are read only if this is true.
        const bool finished = !ex->running.load(std::memory_order_acquire);

        int32_t attempt = 0;
        {
            NetworkTime& s = State();
            std::lock_guard<std::mutex> lock(s.mutex);
            attempt = ++s.attempt;
        }
        if (finished && ex->hasDatagram) {
            int64_t epochMs = 0;
            const SntpPacket::Status status =
                SntpPacket::DecodeReply(ex->received.data(), ex->received.size(), ex->requestTransmit, epochMs);
            if (status == SntpPacket::Status::Ok) {
                SetTime(epochMs);
                // Subscribers run inside SetTime and may have reset or disposed the manager, hence
                // the fresh check before the join. The exchange stays stored, which keeps a later
                // Begin from asking again.
                if (auto self = weak.lock(); IsCurrent(self, ex) && self->worker.joinable()) self->worker.join();
                OnRequestCompleted.Invoke();
                co_return;
            }
            // A refused reply is a failed attempt like no reply at all.
            if (status == SntpPacket::Status::TooShort)
                Debugger::Log("NTP - Error setting NTP. received time data is too short", kChannel);
            else
                Debugger::Log("NTP - Error setting NTP. received time data refused: " +
                                  std::string(SntpPacket::StatusText(status)),
                              kChannel);
        } else if (attempt <= 2) {
            Debugger::Log("NTP - Error setting NTP Server Time. Attempt " + std::to_string(attempt), kChannel);
        }

        // Each round waits 3 game seconds. An unreachable network costs another round but is not
        // counted, since `attempt` rises only after an exchange.
        while (true) {
            co_await engine::WaitForSeconds(static_cast<float>(RELOAD_WAIT_TIME_NO_CONNECTION));
            auto self = weak.lock();
            if (!IsCurrent(self, ex)) co_return;
            if (NetworkReachable()) {
                // Reset starts a new task for the new exchange, so this one is finished
                // afterwards. `self` keeps the Impl alive even if a subscriber drops the manager.
                self->Reset();
                OnRequestCompleted.Invoke();
                co_return;
            }
        }
    }
};

NTPServerTimeManager::NTPServerTimeManager() : m_impl(std::make_shared<Impl>()) {}

// Does not leave the stop to ~Impl: when a subscriber destroys the manager, the task may hold a
// strong pointer at that moment and the Impl outlives this call.
NTPServerTimeManager::~NTPServerTimeManager() { Dispose(); }

void NTPServerTimeManager::Initialise() { m_impl->Begin(); }

void NTPServerTimeManager::DoOnApplicationQuit() { Dispose(); }

void NTPServerTimeManager::Reset() { m_impl->Reset(); }

void NTPServerTimeManager::Dispose() { m_impl->Dispose(); }

DateTime NTPServerTimeManager::NTPDate() {
    NetworkTime& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    const double elapsed = engine::Time::realtimeSinceStartup() - s.updateTime;
    // Through whole microseconds, so 1.5 s of frames is 1500 ms and not 1499.
    const auto micros = static_cast<int64_t>(std::llround(elapsed * 1e6));
    return s.ntpDate + std::chrono::milliseconds(micros / 1000);
}

bool NTPServerTimeManager::IsTimeInitialized() {
    NetworkTime& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.initialized;
}

int32_t NTPServerTimeManager::AttemptCount() {
    NetworkTime& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.attempt;
}

bool NTPServerTimeManager::HasExceededMaxRetries() {
    NetworkTime& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Counts 0 to 2 give false, 3 gives true. A missing server is tested apart, because no
    // exchange runs then and the count would not rise.
    return s.attempt > MAX_NTP_RETRIES - 1 || s.serverMissing;
}

// Leaves the timeout and the reachability hook as they are, whereas SetSettings replaces the whole
// set. A running exchange keeps the host and port it copied.
void NTPServerTimeManager::SetServer(std::string host, uint16_t port) {
    NetworkTime& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.settings.host = std::move(host);
    s.settings.port = port;
}

void NTPServerTimeManager::SetSettings(NTPServerSettings settings) {
    NetworkTime& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.settings = std::move(settings);
}

NTPServerSettings NTPServerTimeManager::Settings() {
    NetworkTime& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.settings;
}

void NTPServerTimeManager::ResetForTests() {
    {
        NetworkTime& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.initialized = false;
        s.ntpDate = DateTime{};
        s.updateTime = 0.0;
        s.attempt = 0;
        s.serverMissing = false;
        s.serverMissingLogged = false;
        s.settings = NTPServerSettings{};
    }
    OnRequestCompleted.Clear();
    OnNTPInitialised.Clear();
}

}  // namespace ZUDiru::Utils

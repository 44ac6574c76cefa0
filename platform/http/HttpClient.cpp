/*
 * Runs HTTP exchanges on a background thread and hands their outcomes back through a poster. Send
 * vets a request, starts the worker when first needed and queues a Transfer under a mutex; the
 * worker takes the queue over, drives the curl handles and applies cancellations. Finish turns
 * curl's result into a response, and Deliver wraps it with its callback for the owner's thread.
 * The client, the worker and each posted result hold the same Shared object, so a late result can
 * still check whether the client is open.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/system/PlatformLog.h"

namespace platform {

namespace {

// Response headers beyond this end the exchange, like an oversized body.
constexpr std::size_t kMaxHeaderBytes = 1024u * 1024u;
// A sixth redirect makes curl give up, and Finish reports that as a NetworkError.
constexpr long kMaxRedirects = 5;
// The worker wakes at least this often even when nothing happens.
constexpr int kIdleWaitMs = 1000;

// Global set-up runs once per process, at the first request that passes the checks. A failure is
// remembered too, so later calls answer false without trying again.
bool CurlReady()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// RFC 9110 token characters: what a method and a header name may hold.
bool IsToken(std::string_view text)
{
    if (text.empty())
        return false;
    static constexpr std::string_view kExtra = "!#$%&'*+-.^_`|~";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && kExtra.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

// No line breaks or NUL: a value must not start another header.
bool IsHeaderValue(std::string_view text)
{
    // The explicit length keeps the NUL in the set; a view built from the bare literal would end
    // before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool IsAllowedUrl(const std::string& url)
{
    const std::string lower = Lower(url.substr(0, 8));
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)
        return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

// Gives the reason for the first check that fails, or an empty string when the request may go out.
// Send relies on this having passed before Configure builds header lines from the names and
// values.
std::string RefusalOf(const HttpRequest& request)
{
    if (!IsAllowedUrl(request.url))
        return "refused: only http and https addresses without spaces or control characters are sent";
    if (!IsToken(request.method))
        return "refused: malformed method";
    for (const auto& [name, value] : request.headers) {
        if (!IsToken(name))
            return "refused: malformed header name";
        if (!IsHeaderValue(value))
            return "refused: line break in the value of header " + name;
    }
    return {};
}

// Loopback addresses never go through a proxy, whatever the environment says.
std::string NoProxyList()
{
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            list += ",";
            list += value;
            break;
        }
    }
    return list;
}

// One exchange with all that curl points into while it runs: the request body, the error buffer
// and the object itself as callback data. It must therefore keep its address, which is why it
// cannot be copied and is passed around in a unique_ptr.
struct Transfer {
    HttpClient::RequestId id = 0;
    HttpRequest request;
    HttpClient::Callback done;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string noProxy;
    std::size_t maxBody = HttpRequest::kDefaultMaxResponseBytes;
    bool truncate = false;
    // The body reached maxBody and the rest was left unread (truncate only).
    bool bodyCut = false;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::size_t headerBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer()
    {
        // The handle goes first because it still refers to the header list.
        if (easy != nullptr)
            curl_easy_cleanup(easy);
        if (headerList != nullptr)
            curl_slist_free_all(headerList);
    }
};

// Collects the body and enforces the limit. With maxBody 100 and 90 bytes held, a chunk of 10
// still fits, while a chunk of 25 ends the transfer: Truncate keeps its first 10 bytes, Fail keeps
// none of it. Curl then reports CURLE_WRITE_ERROR, and the flags set here tell Finish which case
// it was.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBody) {
        if (transfer->truncate) {
            transfer->body.append(data, transfer->maxBody - transfer->body.size());
            transfer->bodyCut = true;
        } else {
            transfer->tooLarge = true;
        }
        return 0;  // anything but `bytes` aborts the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Not reset when a new response begins, so the limit covers the headers of all redirects in
    // the exchange together.
    transfer->headerBytes += bytes;
    if (transfer->headerBytes > kMaxHeaderBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    const std::string_view line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after a redirect or an interim one): only the last one's headers count.
        transfer->headers.clear();
        return bytes;
    }
    // Status lines are handled above; the blank line that closes the headers has no colon and is
    // skipped here. Splitting at the first colon leaves later ones, as in a Location address,
    // inside the value.
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return bytes;
    transfer->headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    return bytes;
}

// lowerName must already be in lower case, since only the request's own names are lowered before
// comparing.
bool HasHeader(const HttpRequest& request, const std::string& lowerName)
{
    return std::any_of(request.headers.begin(), request.headers.end(),
                       [&lowerName](const auto& header) { return Lower(header.first) == lowerName; });
}

// On failure curl_slist_append returns null and leaves the old list alone. Keeping the old pointer
// in that case lets the Transfer destructor still free it.
bool Append(curl_slist*& list, const std::string& line)
{
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (grown == nullptr)
        return false;
    list = grown;
    return true;
}

// Sets the easy handle up for its request; the error text when it cannot.
std::string Configure(Transfer& t)
{
    t.easy = curl_easy_init();
    if (t.easy == nullptr)
        return "could not create a transfer";
    const HttpRequest& r = t.request;
    // A zero, negative or NaN timeout fails this test and takes the default.
    const double seconds = r.timeoutSeconds > 0.0 ? r.timeoutSeconds : HttpRequest::kDefaultTimeoutSeconds;
    // 2.5 seconds become 2500 ms. 0.0004 seconds would round down to 0, which curl reads as no
    // limit at all, so 1 ms is the least.
    const long timeoutMs = std::max(1L, static_cast<long>(seconds * 1000.0));
    t.maxBody = r.maxResponseBytes > 0 ? r.maxResponseBytes : HttpRequest::kDefaultMaxResponseBytes;
    t.truncate = r.longBody == HttpRequest::LongBody::Truncate;
    t.noProxy = NoProxyList();
    // curl would turn a POST into a body-less GET on a 301, 302 or 303; only
    // requests with nothing to lose follow redirects.
    const bool followsRedirects = (r.method == "GET" || r.method == "HEAD") && r.body.empty();

    CURL* e = t.easy;
    bool ok = true;
    // Remembers whether any option failed, so the long run of calls needs just one check at its
    // end.
    auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, followsRedirects ? 1L : 0L));
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs));
    set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(e, CURLOPT_NOPROXY, t.noProxy.c_str()));
    // A body that is cut is still read up to the limit, whatever its announced length.
    if (!t.truncate)
        set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody)));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader));
    set(curl_easy_setopt(e, CURLOPT_HEADERDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
    set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));

    // The body stays in t.request for the whole transfer, so curl need not copy it.
    bool sendsBody = false;
    // HEAD is tested first, so a body given with it is never sent.
    if (r.method == "HEAD") {
        set(curl_easy_setopt(e, CURLOPT_NOBODY, 1L));
    } else if (r.method == "GET" && r.body.empty()) {
        set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    } else {
        // Other methods, and a GET with a body, only replace the method name. Setting POSTFIELDS
        // makes curl send a body, and the custom name keeps a PUT from going out as a POST.
        if (r.method == "POST") {
            set(curl_easy_setopt(e, CURLOPT_POST, 1L));
        } else {
            set(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str()));
        }
        // PUT and PATCH carry a (possibly empty) body with its length, as servers expect.
        sendsBody = !r.body.empty() || r.method == "POST" || r.method == "PUT" || r.method == "PATCH";
        // The size is given explicitly because the body may hold NUL bytes, where curl would
        // otherwise stop measuring.
        if (sendsBody) {
            set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size())));
            set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data()));
        }
    }
    if (!ok)
        return "could not set the transfer up";

    for (const auto& [name, value] : r.headers) {
        // "Name;" is curl's way to send a header with no value.
        if (!Append(t.headerList, value.empty() ? name + ";" : name + ": " + value))
            return "could not set the headers up";
    }
    // curl would otherwise label a raw body as a form.
    if (sendsBody && !HasHeader(r, "content-type") &&
        !Append(t.headerList, r.body.empty() ? "Content-Type:" : "Content-Type: application/octet-stream"))
        return "could not set the headers up";
    // No waiting for "100 Continue" on larger bodies.
    if (!HasHeader(r, "expect") && !Append(t.headerList, "Expect:"))
        return "could not set the headers up";
    // Attached after the last append, because the list head is null until the first one. Lines
    // that end in a bare colon, such as "Expect:", tell curl to leave out a header it would add by
    // itself.
    if (curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList) != CURLE_OK)
        return "could not set the headers up";
    return {};
}

// Turns curl's verdict into a response and moves body and headers out of the transfer, so it can
// run only once for each.
HttpResponse Finish(Transfer& t, CURLcode result)
{
    HttpResponse response;
    long status = 0;
    // The status is kept for failures too: an exchange that times out after its 200 arrived is
    // TimedOut with status 200, so callers must look at kind before status.
    if (curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK)
        response.status = static_cast<int>(status);
    // A cut body ends the transfer from our side; the answer itself was complete up to there.
    const bool cut = t.bodyCut && !t.tooLarge && result == CURLE_WRITE_ERROR && response.status > 0;
    if (result == CURLE_OK || cut) {
        response.kind = HttpResultKind::Ok;
        response.body = std::move(t.body);
        response.headers = std::move(t.headers);
        response.truncated = cut;
        return response;
    }
    std::string detail = curl_easy_strerror(result);
    // The buffer holds curl's detail on this very failure, where there is any; curl_easy_strerror
    // only names the kind of error.
    if (t.errorBuffer[0] != '\0')
        detail += std::string(": ") + t.errorBuffer;
    // Tested before the size limit, so a result that curl calls a timeout is always reported as
    // one.
    if (result == CURLE_OPERATION_TIMEDOUT) {
        response.kind = HttpResultKind::TimedOut;
        response.error = "timed out: " + detail;
    } else if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.kind = HttpResultKind::NetworkError;
        response.error = "response larger than " + std::to_string(t.maxBody) + " bytes";
    } else {
        response.kind = HttpResultKind::NetworkError;
        response.error = detail;
    }
    return response;
}

HttpResponse Failure(HttpResultKind kind, std::string error)
{
    HttpResponse response;
    response.kind = kind;
    response.error = std::move(error);
    return response;
}

}  // namespace

// State shared by the owner's thread and the worker. It is held by shared_ptr because posted
// results may run after the client is destroyed. Only the fields below the mutex are guarded by
// it; the others rely on the thread or the order of calls noted beside them.
struct HttpClient::Shared {
    MainThreadPoster poster;
    // Cleared by Shutdown; a result that runs afterwards is dropped. Owner thread.
    std::atomic<bool> open{true};

    // Owner thread only.
    RequestId nextId = 1;
    bool shutDown = false;
    std::thread worker;

    // Set before the worker starts and cleaned up after it is joined;
    // curl_multi_wakeup is the one call made on it from the owner's thread.
    CURLM* multi = nullptr;

    // Hand-over to the worker.
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    // Ids to cancel, kept for a single pass of the worker; those that match no active transfer are
    // forgotten.
    std::vector<RequestId> cancels;
    // Every exchange with a lower id is cancelled (CancelAll).
    RequestId cancelBelow = 0;
    bool stop = false;
};

namespace {

using Shared = HttpClient::Shared;

// Hands a result to the poster, from the worker or from within Send. Without a callback or a
// poster the result is dropped. Exceptions from the poster are caught here so that one failed
// hand-over does not end the worker and the other transfers with it.
void Deliver(const std::shared_ptr<Shared>& shared, HttpClient::Callback done, HttpResponse response)
{
    if (!done || !shared->poster)
        return;
    try {
        // open is read when the closure runs, not when it is posted, so a Shutdown in between
        // still silences the callback. The closure moves its response out and is meant to run
        // once.
        shared->poster([shared, done = std::move(done), response = std::move(response)]() mutable {
            if (!shared->open.load())
                return;
            try {
                done(std::move(response));
            } catch (const std::exception& e) {
                PlatformLog::Error(std::string("HttpClient: a result callback failed: ") + e.what());
            } catch (...) {
                PlatformLog::Error("HttpClient: a result callback failed");
            }
        });
    } catch (...) {
        PlatformLog::Error("HttpClient: could not hand a result to the main thread");
    }
}

// The worker's loop. Each pass takes over what the owner queued, starts new transfers, applies
// cancellations, lets curl make progress, delivers what has finished and then sleeps until
// something happens. The easy handles are created and used on this thread alone.
void RunWorker(const std::shared_ptr<Shared>& shared)
{
    CURLM* multi = shared->multi;
    std::vector<std::unique_ptr<Transfer>> active;

    auto takeOut = [&](std::vector<std::unique_ptr<Transfer>>::iterator it) {
        // Moved out before erase, which would otherwise destroy the transfer while its handle is
        // still in the multi handle.
        std::unique_ptr<Transfer> transfer = std::move(*it);
        active.erase(it);
        curl_multi_remove_handle(multi, transfer->easy);
        return transfer;
    };

    for (;;) {
        std::vector<std::unique_ptr<Transfer>> incoming;
        std::vector<HttpClient::RequestId> cancels;
        HttpClient::RequestId cancelBelow = 0;
        {
            // Requests and cancellations are taken under one lock, so a Cancel made after its Send
            // never arrives in an earlier pass than the request. Swapping keeps the lock short,
            // with curl's work done outside it.
            std::lock_guard lock(shared->mutex);
            if (shared->stop)
                break;
            incoming.swap(shared->incoming);
            cancels.swap(shared->cancels);
            cancelBelow = shared->cancelBelow;
        }

        // New transfers start before cancellations are looked at. A request sent and cancelled
        // between two passes is therefore found in active and still gets its Cancelled result.
        for (std::unique_ptr<Transfer>& transfer : incoming) {
            std::string error = Configure(*transfer);
            if (error.empty() && curl_multi_add_handle(multi, transfer->easy) != CURLM_OK)
                error = "could not start the transfer";
            if (!error.empty()) {
                Deliver(shared, std::move(transfer->done), Failure(HttpResultKind::NetworkError, error));
                continue;
            }
            active.push_back(std::move(transfer));
        }

        auto cancelled = [&](const std::unique_ptr<Transfer>& t) {
            return t->id < cancelBelow || std::find(cancels.begin(), cancels.end(), t->id) != cancels.end();
        };
        // Searches from the start after each removal, because erase invalidates the iterators.
        for (auto it = std::find_if(active.begin(), active.end(), cancelled); it != active.end();
             it = std::find_if(active.begin(), active.end(), cancelled)) {
            std::unique_ptr<Transfer> transfer = takeOut(it);
            Deliver(shared, std::move(transfer->done), Failure(HttpResultKind::Cancelled, "cancelled"));
        }

        int running = 0;
        // Does not block: it moves each transfer as far as it can go now and queues a message for
        // those that ended.
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // Both values are copied before takeOut, because removing the handle from the multi
            // handle invalidates the message.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            auto it = std::find_if(active.begin(), active.end(), [easy](const auto& t) { return t->easy == easy; });
            if (it == active.end())
                continue;
            std::unique_ptr<Transfer> transfer = takeOut(it);
            HttpResponse response = Finish(*transfer, result);
            Deliver(shared, std::move(transfer->done), std::move(response));
        }

        // Wakes on socket activity, curl's own timers, or curl_multi_wakeup.
        curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
    }

    // Reached on stop, without calling back. The handles must leave the multi handle before active
    // is destroyed and cleans them up.
    for (std::unique_ptr<Transfer>& transfer : active)
        curl_multi_remove_handle(multi, transfer->easy);
}

// Takes its own shared_ptr, which keeps the state alive while the thread runs. An exception that
// left a thread function would end the whole program, so it is logged here instead.
void WorkerMain(std::shared_ptr<Shared> shared)
{
    try {
        RunWorker(shared);
    } catch (const std::exception& e) {
        PlatformLog::Error(std::string("HttpClient: the worker stopped: ") + e.what());
    } catch (...) {
        PlatformLog::Error("HttpClient: the worker stopped");
    }
}

// A wake-up sent while the worker is not yet polling makes its next poll return at once, so work
// queued just before the wait is not held up for kIdleWaitMs. The handle is null when no request
// has started the worker.
void Wake(Shared& shared)
{
    if (shared.multi != nullptr)
        curl_multi_wakeup(shared.multi);
}

}  // namespace

HttpClient::HttpClient(MainThreadPoster poster) : m_shared(std::make_shared<Shared>())
{
    m_shared->poster = std::move(poster);
}

HttpClient::~HttpClient() { Shutdown(); }

std::string HttpClient::Refusal(const HttpRequest& request) { return RefusalOf(request); }

// Queues the request and returns its id without waiting for the network. Ids start at 1, which
// leaves 0 free to mean that nothing was sent. A refused request uses up an id as well and gets
// its result through the poster.
HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback done)
{
    Shared& s = *m_shared;
    if (s.shutDown)
        return 0;
    const RequestId id = s.nextId++;
    try {
        if (std::string refusal = RefusalOf(request); !refusal.empty()) {
            Deliver(m_shared, std::move(done), Failure(HttpResultKind::NetworkError, std::move(refusal)));
            return id;
        }
        if (!CurlReady()) {
            Deliver(m_shared, std::move(done), Failure(HttpResultKind::NetworkError, "libcurl is not available"));
            return id;
        }
        if (!s.worker.joinable()) {
            // The handle must exist before the thread starts, since the worker reads it without
            // the lock. One left over from an attempt whose thread could not start is used again.
            if (s.multi == nullptr)
                s.multi = curl_multi_init();
            if (s.multi == nullptr) {
                Deliver(m_shared, std::move(done), Failure(HttpResultKind::NetworkError, "could not start HTTP"));
                return id;
            }
            s.worker = std::thread(WorkerMain, m_shared);
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->id = id;
        transfer->request = std::move(request);
        transfer->done = std::move(done);
        {
            std::lock_guard lock(s.mutex);
            s.incoming.push_back(std::move(transfer));
        }
        Wake(s);
    } catch (const std::exception& e) {
        PlatformLog::Error(std::string("HttpClient: could not send: ") + e.what());
        Deliver(m_shared, std::move(done), Failure(HttpResultKind::NetworkError, e.what()));
    }
    return id;
}

// Only leaves a note for the worker, which ends the transfer and posts the result. A transfer that
// finishes first keeps its real result.
void HttpClient::Cancel(RequestId id)
{
    Shared& s = *m_shared;
    if (s.shutDown || id == 0)
        return;
    {
        std::lock_guard lock(s.mutex);
        s.cancels.push_back(id);
    }
    Wake(s);
}

void HttpClient::CancelAll()
{
    Shared& s = *m_shared;
    if (s.shutDown)
        return;
    {
        std::lock_guard lock(s.mutex);
        // With nextId at 5 this cancels 1 to 4, and the next request gets 5 and is spared. The
        // mark need not be reset, as ids only grow.
        s.cancelBelow = s.nextId;
    }
    Wake(s);
}

// The order matters: open is cleared first so that results still being posted are dropped, then
// the worker is told to stop, woken and joined, and only then is the multi handle it was using
// cleaned up. A second call, such as the destructor's after an explicit one, returns at once.
void HttpClient::Shutdown()
{
    Shared& s = *m_shared;
    if (s.shutDown)
        return;
    s.shutDown = true;
    s.open.store(false);
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
    }
    Wake(s);
    if (s.worker.joinable())
        s.worker.join();
    {
        std::lock_guard lock(s.mutex);
        s.incoming.clear();
        s.cancels.clear();
    }
    if (s.multi != nullptr) {
        curl_multi_cleanup(s.multi);
        s.multi = nullptr;
    }
}

}  // namespace platform

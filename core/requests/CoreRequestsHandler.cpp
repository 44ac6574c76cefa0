/*
 * Delivers HTTP requests from a queue, retries failed ones with growing pauses and keeps the
 * cacheable ones in a file meanwhile. A request waits in queue or pending, moves to inFlight when
 * ProcessQueue sends it, and OnResult either lets it go or puts it back in pending. The
 * constructor reads the file, Initialise makes those requests ready and starts the ticker that
 * drives ProcessQueue, and Stop ends all of this for good. The lists carry no lock, so calls and
 * answers must arrive on one thread; only the settings at the top are atomic.
 */
#include "core/requests/CoreRequestsHandler.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/json/JsonSerializer.h"
#include "core/requests/CoreRequestsCache.h"
#include "core/requests/MainThreadHttp.h"
#include "core/time/TimeUtils.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/tasks/Task.h"
#include "engine/time/Time.h"
#include "platform/http/HttpClient.h"
#include "platform/http/UrlEscape.h"
#include "platform/http/UrlRedaction.h"
#include "platform/system/Reachability.h"
#include "core/debug/Guarded.h"

namespace ZUDiru::CoreRequests {

using Debugging::Debugger;

namespace {

// These settings belong to the process, not to one handler. They are read afresh at each use, so a
// change also affects requests that are already waiting.
std::atomic<double> s_requestTimeout{platform::HttpRequest::kDefaultTimeoutSeconds};
std::atomic<double> s_requestLifetime{CoreRequestsHandler::DEFAULT_REQUEST_LIFETIME};
std::atomic<size_t> s_maxRequests{CoreRequestsHandler::DEFAULT_MAX_REQUESTS};
std::atomic<size_t> s_maxBytes{CoreRequestsHandler::DEFAULT_MAX_BYTES};

// The text form of a query value: texts as they are, null as "null", anything else as its JSON.
std::string QueryValue(const Utils::JsonValue& value) {
    if (const std::string* text = value.AsString()) return *text;
    if (value.IsNull()) return "null";
    // A value that cannot be encoded becomes an empty text, so its key is still sent, as "key=".
    return Utils::JsonSerializer::JsonEncode(value).value_or("");
}

// Keys and values are both escaped, so an "&" or "=" inside them cannot split a pair. A table with
// a = "x", n = null and k = 5 gives the pairs a=x, n=null and k=5 joined by "&", in the table's
// own order.
std::string QueryString(const Utils::JsonTable& payload) {
    std::string query;
    for (const auto& [key, value] : payload) {
        if (!query.empty()) query += "&";
        query += platform::FormUrlEscape(key);
        query += "=";
        query += platform::FormUrlEscape(QueryValue(value));
    }
    return query;
}

// Where the request goes, without its query (which may carry the auth payload)
// and without the address's user and password: what the logs show.
std::string LoggedAddress(const CoreRequest& request) {
    return platform::RedactUrl(request.uri() + request.endpoint());
}

// The two parts are joined as they stand, so a slash needed between them must come from one of
// them. The result can carry the auth payload in its query; use LoggedAddress for anything that is
// logged.
std::string ComposeAddress(const CoreRequest& request) {
    std::string address = request.uri() + request.endpoint();
    if (request.method() == RequestMethod::GET && request.authPayload() && !request.authPayload()->empty())
        address += "?" + QueryString(*request.authPayload());
    return address;
}

bool SendsBody(RequestMethod method) { return method != RequestMethod::GET && method != RequestMethod::HEAD; }

size_t BodyLength(const CoreRequest& request) { return request.postData() ? request.postData()->size() : 0; }

// What a waiting request holds in memory, roughly: its address and its body.
size_t HeldBytes(const CoreRequest& request) {
    // Headers and the auth payload are not counted, so the byte limit of the queue is an estimate
    // and not a hard cap on memory.
    return request.uri().size() + request.endpoint().size() + BodyLength(request);
}

// No answer, an answer that says "later", or a redirect (uploads do not follow
// one, so they keep their method and body): worth another attempt.
bool IsRetryable(const platform::HttpResponse& response) {
    // Without an Ok result there is no status to judge by, so this test comes first. After it,
    // 503, 429 and 302 are tried again, while 400 and 404 are final.
    if (response.kind != platform::HttpResultKind::Ok) return true;
    return response.status >= 500 || response.status == 408 || response.status == 429 ||
           (response.status >= 300 && response.status < 400);
}

// What a failed attempt tells the caller: the server's text trimmed, the address
// without its query, and the length of the body instead of the body.
std::string ErrorText(const std::string& error, int status, const std::string& body, const CoreRequest& request) {
    // The limit counts bytes. A body of exactly that length is shown whole, and only a longer one
    // is cut and marked with dots.
    std::string message = body.substr(0, CoreRequestsHandler::ERROR_MESSAGE_LIMIT);
    if (body.size() > CoreRequestsHandler::ERROR_MESSAGE_LIMIT) message += "...";
    return std::string("SendRequestToServer() - ") + CoreRequestsHandler::HTTP_CLIENT_NAME +
           " web request failed with error: " + error + "\nResponse Code : " + std::to_string(status) + "\n" +
           "message: " + message + "\nuri: " + LoggedAddress(request) + "\npostData: " +
           std::to_string(BodyLength(request)) + " bytes";
}

void Call(const CoreRequest::Callback& callback, const std::string& text, const char* which) {
    if (callback)
        Debugging::RunGuarded(std::string("SendRequestToServer() the ") + which + " callback failed",
                              [&] { callback(text); });
}

}  // namespace

// Must be owned by a shared_ptr, because the ticker and the HTTP answers hold weak pointers made
// with weak_from_this. An answer that comes after the handler is gone then finds nothing to call.
struct CoreRequestsHandler::Impl : std::enable_shared_from_this<CoreRequestsHandler::Impl> {
    struct Entry {
        std::shared_ptr<CoreRequest> request;
        // Counts the failures of this run only: the file does not hold it, so a restored request
        // starts again with the shortest pause.
        int32_t failures = 0;
        // Real time (engine clock) from which a failed request may go again.
        double retryAt = 0.0;
        // Is 0 until the first attempt. Each attempt gets a new number, so an answer can only
        // match the attempt it belongs to.
        uint64_t sendId = 0;
        // Order of arrival in this run (restored requests first): the oldest goes first when the queue is full.
        uint64_t order = 0;
    };

    CoreRequestsCache cache;
    std::deque<Entry> queue;
    // Read from the cache and not yet queued, or failed and waiting for their retry.
    std::vector<Entry> pending;
    std::vector<Entry> inFlight;
    std::unique_ptr<platform::HttpClient> client;
    engine::Coroutine ticker;
    AuthorizationSource authorizationSource;
    // Set by Initialise and not cleared by Stop, so it tells that processing was started, not that
    // it still runs.
    bool active = false;
    // Once set it stays set: a stopped handler cannot be initialised again.
    bool stopped = false;
    // The cacheable requests waiting differ from what the file holds.
    bool cacheDirty = false;
    uint64_t lastSendId = 0;
    uint64_t lastOrder = 0;

    void Initialise();
    void Add(std::shared_ptr<CoreRequest> request);
    Entry Stamped(std::shared_ptr<CoreRequest> request);
    void ProcessQueue();
    void Send(Entry entry);
    void OnResult(uint64_t sendId, platform::HttpResponse response);
    bool Expired(const Entry& entry) const;
    // `tellCaller`: the error callback hears of it (not when it just heard of the failed attempt).
    void GiveUp(const Entry& entry, const std::string& why, bool tellCaller = true);
    void DropExpired();
    void KeepWithinBounds();
    void CacheRequests();
    void WriteCacheIfChanged();
    void Stop();

    static engine::Task Ticker(std::weak_ptr<Impl> weak);
};

void CoreRequestsHandler::Impl::Initialise() {
    if (stopped) return;
    // Set even when no task host is found below; a later call can then still start the ticker.
    active = true;
    // A request both read back and queued again by hand goes once.
    std::vector<Entry> waiting = pending;
    // Walks a copy, because the loop erases from pending itself. Requests are compared by pointer,
    // so two separate objects with the same content both go. A second call also queues requests
    // that are waiting for a retry, without regard to the rest of their pause.
    for (Entry& entry : waiting) {
        const bool queued = std::any_of(queue.begin(), queue.end(),
                                        [&entry](const Entry& other) { return other.request == entry.request; });
        if (!queued) queue.push_back(entry);
        std::erase_if(pending, [&entry](const Entry& other) { return other.request == entry.request; });
    }
    // The file keeps them until each is done: a kill before then loses none of them.
    KeepWithinBounds();

    // A second call must not start a second ticker, which would double the sending rate.
    if (ticker.IsRunning()) return;
    Utils::CoroutineHelper* host = Utils::CoroutineHelper::Instance();
    if (host == nullptr) {
        Debugger::Error("CoreRequestsHandler: no task host; requests are not sent");
        return;
    }
    ticker = host->Run(Ticker(weak_from_this()));
}

// Static and given a weak pointer, so that the suspended coroutine does not keep the Impl alive.
// The shared pointer is taken only after the wait and is released at the end of each round, before
// the next wait begins.
engine::Task CoreRequestsHandler::Impl::Ticker(std::weak_ptr<Impl> weak) {
    while (true) {
        co_await engine::WaitForSecondsRealtime(QUEUE_REFRESH_TIME);
        std::shared_ptr<Impl> self = weak.lock();
        if (!self || self->stopped) co_return;
        self->ProcessQueue();
    }
}

void CoreRequestsHandler::Impl::Add(std::shared_ptr<CoreRequest> request) {
    if (!request) {
        Debugger::Error("AddNewCoreRequest() - no request given");
        return;
    }
    if (!active) Debugger::Error("AddNewCoreRequest() - Request added before queue is active");
    // Nothing is sent here; the request waits for a later ProcessQueue. One added before
    // Initialise is logged as an error but queued all the same.
    Entry entry = Stamped(std::move(request));
    if (entry.request->shouldCacheRequests()) cacheDirty = true;
    queue.push_back(std::move(entry));
    // The new request is counted too. As it has the highest order it is the last to be dropped,
    // but a body larger than the whole byte limit pushes out every older waiting request and then
    // itself.
    KeepWithinBounds();
}

CoreRequestsHandler::Impl::Entry CoreRequestsHandler::Impl::Stamped(std::shared_ptr<CoreRequest> request) {
    const int64_t now = Utils::TimeUtils::GetEpochTimeMills();
    // A time from before the clock was set back would hold the request past its limit.
    if (request->createdAtMs() == 0 || request->createdAtMs() > now) request->SetCreatedAtMs(now);
    Entry entry;
    entry.request = std::move(request);
    entry.order = ++lastOrder;
    return entry;
}

// Measured with the epoch clock, since the age has to carry over from one run to the next; retryAt
// uses the engine clock, which only has meaning within a run. The limit itself counts as expired:
// created at 10000 ms, with a lifetime of 60 s, a request expires at 70000 ms.
bool CoreRequestsHandler::Impl::Expired(const Entry& entry) const {
    const int64_t ageMs = Utils::TimeUtils::GetEpochTimeMills() - entry.request->createdAtMs();
    return static_cast<double>(ageMs) / 1000.0 >= RequestLifetime();
}

// The caller must have taken the entry out of its list already, because the error callback may add
// a request and so change the lists. This only marks the cache as changed; the write comes with
// the next WriteCacheIfChanged.
void CoreRequestsHandler::Impl::GiveUp(const Entry& entry, const std::string& why, bool tellCaller) {
    const CoreRequest& request = *entry.request;
    Debugger::Warning("SendRequestToServer() " + RequestMethodName(request.method()) + " " + LoggedAddress(request) +
                          " is given up: " + why,
                      SharedSystems::HTTP_REQUEST);
    if (tellCaller) Call(request.errorCallback(), ErrorText("given up: " + why, 0, "", request), "error");
    if (request.shouldCacheRequests()) cacheDirty = true;
}

void CoreRequestsHandler::Impl::DropExpired() {
    // Taken out first: an error callback may hand in a new request while they are given up.
    std::vector<Entry> expired;
    auto sweep = [this, &expired](auto& list) {
        for (auto it = list.begin(); it != list.end();) {
            if (Expired(*it)) {
                expired.push_back(std::move(*it));
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    };
    // Requests in flight are not swept, as their answer may still be a success; OnResult checks
    // their age when they fail.
    sweep(pending);
    sweep(queue);
    for (const Entry& entry : expired) GiveUp(entry, "not delivered within its time limit");
}

// The oldest waiting request (queued or waiting for its retry) goes first; one in flight is left to finish.
void CoreRequestsHandler::Impl::KeepWithinBounds() {
    auto byOrder = [](const Entry& a, const Entry& b) { return a.order < b.order; };
    while (true) {
        // Counted afresh each time: an error callback may hand in another request.
        size_t count = 0;
        size_t bytes = 0;
        auto add = [&count, &bytes](const Entry& entry) {
            ++count;
            bytes += HeldBytes(*entry.request);
        };
        std::for_each(queue.begin(), queue.end(), add);
        std::for_each(pending.begin(), pending.end(), add);
        std::for_each(inFlight.begin(), inFlight.end(), add);
        // Both limits are inclusive, and requests in flight count although they cannot be dropped.
        // With a limit of 4, two in flight, orders 5 and 6 queued and order 4 pending, the count
        // is 5, so order 4 goes and the loop ends.
        if (count <= MaxQueuedRequests() && bytes <= MaxQueuedBytes()) return;

        const auto queued = std::min_element(queue.begin(), queue.end(), byOrder);
        const auto waiting = std::min_element(pending.begin(), pending.end(), byOrder);
        const bool takeQueued = queued != queue.end() && (waiting == pending.end() || queued->order < waiting->order);
        Entry entry;
        // The entry is moved out and erased before GiveUp runs, since its callback may add to
        // these lists and make the iterators invalid.
        if (takeQueued) {
            entry = std::move(*queued);
            queue.erase(queued);
        } else if (waiting != pending.end()) {
            entry = std::move(*waiting);
            pending.erase(waiting);
        } else {
            return;  // only requests in flight are left
        }
        GiveUp(entry, "the queue is full (" + std::to_string(MaxQueuedRequests()) + " requests, " +
                          std::to_string(MaxQueuedBytes()) + " bytes)");
    }
}

void CoreRequestsHandler::Impl::ProcessQueue() {
    if (stopped) return;
    // Both steps come before the reachability test, so requests also expire and the file stays
    // current while offline. Expiry is first so that what it removes leaves the file in the same
    // round.
    DropExpired();
    WriteCacheIfChanged();
    if (!platform::Reachability::IsInternetReachable()) {
        Debugger::Log("HasInternetConnection() Couldn't connect to server. Please check your internet connection... ",
                      SharedSystems::XPROMO);
        return;
    }
    // Failed requests whose pause is over go to the back of the queue, in the order they failed.
    const double now = engine::Time::realtimeSinceStartup();
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->retryAt <= now) {
            queue.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    if (queue.empty()) return;
    // At most one request starts per call, which spreads a long queue over many rounds. Nothing
    // waits for earlier answers, so several requests can be in flight at once.
    Entry entry = std::move(queue.front());
    queue.pop_front();
    Send(std::move(entry));
}

void CoreRequestsHandler::Impl::Send(Entry entry) {
    const CoreRequest& request = *entry.request;
    const std::string methodName = RequestMethodName(request.method());
    Debugger::Log("SendRequestToServer() coreRequest.method : " + methodName + " , request.method: " + methodName +
                      ", URI: " + LoggedAddress(request) + ", coreRequest.postData length: " +
                      std::to_string(BodyLength(request)),
                  SharedSystems::HTTP_REQUEST);

    platform::HttpRequest http;
    http.method = methodName;
    http.url = ComposeAddress(request);
    http.timeoutSeconds = RequestTimeout();
    for (const CoreRequestHeader& header : request.requestHeaders()) {
        if (header.requestHeaderType.empty()) continue;
        http.headers.emplace_back(header.requestHeaderType, header.requestValue);
    }
    // The source is asked at each attempt, so a retry gets the header that is valid by then.
    // Without one the request still goes out, and the server's status decides what follows; a 401,
    // for example, is not retried.
    if (request.authorizationDropped()) {
        std::optional<std::string> authorization;
        if (authorizationSource) {
            try {
                authorization = authorizationSource(request);
            } catch (...) {
                Debugger::Error("SendRequestToServer() the authorization source failed");
            }
        }
        if (authorization)
            http.headers.emplace_back("Authorization", *authorization);
        else
            Debugger::Warning("SendRequestToServer() no authorization for a request read back from the cache",
                              SharedSystems::HTTP_REQUEST);
    }
    if (SendsBody(request.method()) && request.postData()) http.body = *request.postData();
    // With a limit of 0 the client's own default stays in force.
    if (request.responseBodyLimit() > 0) {
        http.maxResponseBytes = request.responseBodyLimit();
        http.longBody = platform::HttpRequest::LongBody::Truncate;
    }

    // An address or header that can never be sent is given up at once, not retried for ever.
    if (const std::string refusal = platform::HttpClient::Refusal(http); !refusal.empty()) {
        Call(request.errorCallback(), ErrorText(refusal, 0, "", request), "error");
        Debugger::Warning("SendRequestToServer() " + methodName + " " + LoggedAddress(request) + " cannot be sent (" +
                              refusal + "); it is dropped",
                          SharedSystems::HTTP_REQUEST);
        return;
    }

    if (!client) client = MakeMainThreadHttpClient();
    // The number is copied before the entry is moved away, and the entry is in inFlight before the
    // client is called, so that OnResult can find it however early the answer comes.
    entry.sendId = ++lastSendId;
    const uint64_t sendId = entry.sendId;
    inFlight.push_back(std::move(entry));
    std::weak_ptr<Impl> weak = weak_from_this();
    client->Send(std::move(http), [weak, sendId](platform::HttpResponse response) {
        if (std::shared_ptr<Impl> self = weak.lock()) self->OnResult(sendId, std::move(response));
    });
}

void CoreRequestsHandler::Impl::OnResult(uint64_t sendId, platform::HttpResponse response) {
    auto it = std::find_if(inFlight.begin(), inFlight.end(), [sendId](const Entry& e) { return e.sendId == sendId; });
    // An answer whose entry is no longer listed is ignored, so a send is settled only once.
    if (it == inFlight.end()) return;
    Entry entry = std::move(*it);
    inFlight.erase(it);
    // Refers to the request object and not to the entry, so it stays valid for the last log line
    // after the entry has moved to pending.
    const CoreRequest& request = *entry.request;
    const std::string methodName = RequestMethodName(request.method());

    if (response.IsSuccess()) {
        Call(request.successCallback(), response.body, "success");
        if (request.shouldCacheRequests()) cacheDirty = true;
    } else {
        const std::string error =
            response.kind == platform::HttpResultKind::Ok ? "HTTP status " + std::to_string(response.status)
                                                          : response.error;
        // Runs after every failed attempt, including those that will be retried, so one request
        // can report several errors before it succeeds.
        Call(request.errorCallback(), ErrorText(error, response.status, response.body, request), "error");
        if (stopped) {
            // Kept for the record only; the cache was written at the quit.
        } else if (IsRetryable(response) && Expired(entry)) {
            GiveUp(entry, "not delivered within its time limit", false);
        } else if (IsRetryable(response)) {
            ++entry.failures;
            const double delay = RetryDelay(entry.failures);
            entry.retryAt = engine::Time::realtimeSinceStartup() + delay;
            Debugger::Log("SendRequestToServer() " + methodName + " " + LoggedAddress(request) + " failed (" + error +
                              "); sent again in " + std::to_string(static_cast<int>(std::ceil(delay))) + " s",
                          SharedSystems::HTTP_RESPONSE);
            // The request was already counted while in flight and is still undelivered, so neither
            // the queue limits nor the cache need another look.
            pending.push_back(std::move(entry));
        } else {
            Debugger::Warning("SendRequestToServer() " + methodName + " " + LoggedAddress(request) +
                                  " was refused with status " + std::to_string(response.status) +
                                  "; it is not sent again",
                              SharedSystems::HTTP_RESPONSE);
            if (request.shouldCacheRequests()) cacheDirty = true;
            // Called only for a final status such as 400 or 404, and after the error callback has
            // heard of the same failure.
            if (const CoreRequest::RefusedCallback& refused = request.refusedCallback()) {
                try {
                    refused(response.status);
                } catch (...) {
                    Debugger::Error("SendRequestToServer() the refused callback failed");
                }
            }
        }
    }
    // Done with: out of the file now, or a kill would send it again at the next start.
    if (!stopped) WriteCacheIfChanged();
    Debugger::Log("SendRequestToServer() Response Code : " + std::to_string(response.status) +
                      " coreRequest.method : " + methodName + ", request.method: " + methodName +
                      ", URI: " + LoggedAddress(request) + ", request.response.Text length: " +
                      std::to_string(response.body.size()),
                  SharedSystems::HTTP_RESPONSE);
}

// Everything not yet confirmed by the server: failed, in flight (the exchange may
// never finish), then queued, in the order they will go.
void CoreRequestsHandler::Impl::CacheRequests() {
    std::vector<std::shared_ptr<CoreRequest>> cacheable;
    auto collect = [&cacheable](const Entry& entry) {
        if (entry.request && entry.request->shouldCacheRequests()) cacheable.push_back(entry.request);
    };
    // The order of the three lists matters: the next run numbers requests in file order, so those
    // written first count as the oldest and are the first to go when the queue is full.
    std::for_each(pending.begin(), pending.end(), collect);
    std::for_each(inFlight.begin(), inFlight.end(), collect);
    std::for_each(queue.begin(), queue.end(), collect);
    cache.Write(cacheable);
    cacheDirty = false;
}

void CoreRequestsHandler::Impl::WriteCacheIfChanged() {
    if (cacheDirty) CacheRequests();
}

void CoreRequestsHandler::Impl::Stop() {
    // Set before the client shuts down, so that an answer arriving during the shutdown is neither
    // queued for a retry nor written to the cache. The cache is not written here;
    // DoOnApplicationQuit does that beforehand.
    stopped = true;
    if (ticker.IsRunning())
        if (Utils::CoroutineHelper* host = Utils::CoroutineHelper::Instance()) host->Stop(ticker);
    if (client) client->Shutdown();
}

CoreRequestsHandler::CoreRequestsHandler() : m_impl(std::make_shared<Impl>()) {
    for (std::shared_ptr<CoreRequest>& request : m_impl->cache.Read()) {
        if (!request) continue;
        // Read before the request is moved, because Stamped may replace the time. A stored 0
        // becomes the current time, the two differ, and the file is marked for rewriting.
        const int64_t stored = request->createdAtMs();
        m_impl->pending.push_back(m_impl->Stamped(std::move(request)));
        // A file of an earlier build has no creation times: kept from now on, so the limit does not restart each run.
        if (m_impl->pending.back().request->createdAtMs() != stored) m_impl->cacheDirty = true;
    }
}

// The Impl can live a little longer than the handler when a callback destroys it, because the
// running ticker round or answer holds a shared pointer; the stopped flag then ends its work.
CoreRequestsHandler::~CoreRequestsHandler() { m_impl->Stop(); }

void CoreRequestsHandler::Initialise() { m_impl->Initialise(); }

void CoreRequestsHandler::AddNewCoreRequest(std::shared_ptr<CoreRequest> request) { m_impl->Add(std::move(request)); }

void CoreRequestsHandler::DoOnApplicationPause(bool paused) {
    Debugger::Log(std::string("DoOnApplicationPause(), pause: ") + (paused ? "True" : "False"), SharedSystems::CORE);
    if (!paused) return;
    // Written even when nothing is marked as changed, and before the next send, since a paused app
    // may be killed without a quit.
    m_impl->CacheRequests();
    m_impl->ProcessQueue();
}

void CoreRequestsHandler::DoOnApplicationQuit() {
    Debugger::Log("DoOnApplicationQuit", SharedSystems::CORE);
    if (m_impl->stopped) return;
    // Written before Stop, while the lists are complete; requests still in flight are included and
    // go again in the next run.
    m_impl->CacheRequests();
    m_impl->Stop();
}

const CoreRequestsCache& CoreRequestsHandler::Cache() const { return m_impl->cache; }

void CoreRequestsHandler::SetAuthorizationSource(AuthorizationSource source) {
    m_impl->authorizationSource = std::move(source);
}

bool CoreRequestsHandler::IsProcessActive() const { return m_impl->active; }

bool CoreRequestsHandler::HasRequestsInFlight() const { return !m_impl->stopped && !m_impl->inFlight.empty(); }

// Unwraps JSON that was embedded as quoted text: {"a":"{\"b\":1}"} becomes {"a":{"b":1}}. All
// backslashes are removed, also those that belong to an escaped value.
std::string CoreRequestsHandler::BeautifyJsonSubstring(const std::string& text) {
    auto replaceAll = [](std::string value, std::string_view from, std::string_view to) {
        std::string out;
        out.reserve(value.size());
        size_t start = 0;
        // The search goes on behind each match in the input, so replaced text is not scanned
        // again. An empty "from" would never advance.
        for (size_t at = value.find(from); at != std::string::npos; at = value.find(from, start)) {
            out.append(value, start, at - start);
            out.append(to);
            start = at + from.size();
        }
        out.append(value, start, std::string::npos);
        return out;
    };
    std::string out = replaceAll(replaceAll(replaceAll(text, "\"{", "{"), "}\"", "}"), "\\", "");
    // Takes the quotes off an embedded array: {"a":"[1,2]"} becomes {"a":[1,2]}. Only the first
    // "[" and the first "]" are handled, and their outer neighbours are taken to be quotes. The
    // closing bracket is searched afterwards because the first erase shifts it.
    if (const size_t open = out.find('['); open != std::string::npos && open > 0) out.erase(open - 1, 1);
    if (const size_t close = out.find(']'); close != std::string::npos && close + 1 < out.size())
        out.erase(close + 1, 1);
    return out;
}

void CoreRequestsHandler::SetRequestTimeout(double seconds) {
    // Zero, a negative number and NaN all fail the comparison and bring back the default.
    s_requestTimeout.store(seconds > 0.0 ? seconds : platform::HttpRequest::kDefaultTimeoutSeconds);
}

double CoreRequestsHandler::RequestTimeout() { return s_requestTimeout.load(); }

void CoreRequestsHandler::SetRequestLifetime(double seconds) {
    s_requestLifetime.store(seconds > 0.0 ? seconds : DEFAULT_REQUEST_LIFETIME);
}

double CoreRequestsHandler::RequestLifetime() { return s_requestLifetime.load(); }

void CoreRequestsHandler::SetQueueLimits(size_t maxRequests, size_t maxBytes) {
    // Zero means the default, not "no limit". Lower limits do not drop anything by themselves;
    // they take effect at the next Add or Initialise.
    s_maxRequests.store(maxRequests > 0 ? maxRequests : DEFAULT_MAX_REQUESTS);
    s_maxBytes.store(maxBytes > 0 ? maxBytes : DEFAULT_MAX_BYTES);
}

size_t CoreRequestsHandler::MaxQueuedRequests() { return s_maxRequests.load(); }

size_t CoreRequestsHandler::MaxQueuedBytes() { return s_maxBytes.load(); }

// The pause doubles with each failure: 1, 2, 4 and 8 times the first delay after failures 1 to 4,
// up to the maximum. For a very high count the power becomes infinite, and the minimum still gives
// the maximum delay.
double CoreRequestsHandler::RetryDelay(int32_t failures) {
    if (failures <= 1) return RETRY_FIRST_DELAY;
    return std::min(RETRY_MAX_DELAY, RETRY_FIRST_DELAY * std::pow(2.0, static_cast<double>(failures - 1)));
}

}  // namespace ZUDiru::CoreRequests

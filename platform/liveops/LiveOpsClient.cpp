/*
 * Starts the LiveOps service for the game, keeps its documents fresh and reports back through
 * callbacks. Init loads the stored or shipped documents, signs the user in and, given a content
 * address, begins a download; Update has to be called regularly to move everything on. Fetch
 * answers land in a locked inbox from any thread, and Update takes them, settles the download and
 * then delivers callbacks. Those callbacks go through one queue in posting order and wait for a
 * later frame. The rest of the state has no lock and belongs to the thread that runs Update.
 */
#include "platform/liveops/LiveOpsClient.h"

#include "platform/encoding/Hash.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "platform/http/UrlRedaction.h"
#include "platform/liveops/LiveOpsIds.h"
#include "platform/system/PlatformLog.h"
#include "platform/system/Reachability.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <utility>

namespace platform::liveops {

namespace fs = std::filesystem;

// Answers of the fetch function, handed in from any thread. The client holds
// the only strong reference, so an answer after the client is gone is dropped.
struct LiveOpsClient::Inbox {
    struct Answer {
        uint64_t download = 0;
        std::string key;
        FetchResult result;
    };
    std::mutex mutex;
    std::vector<Answer> answers;
};

namespace {

std::unique_ptr<LiveOpsClient>& InstanceSlot()
{
    static std::unique_ptr<LiveOpsClient> instance;
    return instance;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") + 1 - begin);
}

bool IsHttpAddress(const std::string& address)
{
    const bool scheme = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
    if (!scheme)
        return false;
    // unsigned char keeps bytes above 0x7F positive, so non-ASCII letters pass while spaces and
    // control characters do not.
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// Returns the first problem found, or an empty text for a usable configuration. An empty content
// address is allowed and means that nothing is downloaded.
std::string Validate(const Config& config)
{
    if (config.gameId.empty())
        return "the game id is empty";
    if (config.publicKey.empty())
        return "the public key is empty";
    if (config.environment < 0 || config.environment > 2)
        return "unknown environment " + std::to_string(config.environment);
    if (config.updatePeriodSeconds <= 0)
        return "the update period must be positive";
    if (!config.contentAddress.empty() && !IsHttpAddress(config.contentAddress))
        return "the content address must be an http or https address";
    return {};
}

// Keeps an exception from a hook or callback out of the client's own flow: it is logged under the
// given name and the caller goes on.
template <class F>
void Guarded(const std::string& what, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        PlatformLog::Error("LiveOps: " + what + " failed: " + e.what());
    } catch (...) {
        PlatformLog::Error("LiveOps: " + what + " failed");
    }
}

} // namespace

LiveOpsClient::LiveOpsClient() : LiveOpsClient(Host{}) {}

LiveOpsClient::LiveOpsClient(Host host) : m_host(std::move(host)), m_inbox(std::make_shared<Inbox>()) {}

LiveOpsClient::~LiveOpsClient() = default;

LiveOpsClient& LiveOpsClient::Instance()
{
    auto& slot = InstanceSlot();
    if (!slot)
        slot = std::make_unique<LiveOpsClient>();
    return *slot;
}

void LiveOpsClient::ResetInstanceForTests()
{
    InstanceSlot() = std::make_unique<LiveOpsClient>();
}

void LiveOpsClient::SetHost(Host host)
{
    m_host = std::move(host);
}

void LiveOpsClient::SetFetcher(Fetcher fetcher)
{
    m_fetcher = std::move(fetcher);
}

void LiveOpsClient::SetStorageHooks(StorageHooks hooks)
{
    m_hooks = std::move(hooks);
}

void LiveOpsClient::SetListeners(std::shared_ptr<ISmartObjectsEvents> objects, std::shared_ptr<IStoreEvents> store)
{
    m_objectsListener = std::move(objects);
    m_storeListener = std::move(store);
}

// Without a frame source from the host, the count of Update calls serves as the frame number, so
// callbacks still wait for a later Update.
int64_t LiveOpsClient::Frame() const
{
    return m_host.frame ? m_host.frame() : m_updates;
}

double LiveOpsClient::Now() const
{
    if (m_host.now)
        return m_host.now();
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void LiveOpsClient::Post(std::string what, std::function<void()> action)
{
    m_pending.push_back(Pending{Frame(), std::move(what), std::move(action)});
}

void LiveOpsClient::Init(Config config)
{
    Note("Init");
    if (m_started) {
        PlatformLog::Warning("LiveOps: the client is already started");
        return;
    }
    // Stored before the check because Fail takes onReady from m_config.
    m_config = std::move(config);
    if (const std::string error = Validate(m_config); !error.empty()) {
        Fail(error);
        return;
    }
    // Set only after the check, so a refused configuration can be followed by another Init.
    // ProfileId, used for the preload below, gives an empty id until this is set.
    m_started = true;
    if (m_config.dataFolder.empty())
        m_config.dataFolder = DataFolder::Path() / "LiveOps";
    m_profiles.SetFolder(m_config.dataFolder / kProfilesFolder);

    m_documents = std::make_unique<DocumentStore>(m_config.contentFolder, m_config.dataFolder, m_config.documents);
    // Has to come before Load, which checks a downloaded local copy with it.
    m_documents->SetValidator(m_config.validateDocument);
    m_documents->Load();
    PlatformLog::Info("LiveOps: documents from the " + m_documents->Origin() + ", version " +
                      std::to_string(m_documents->Version()));
    Identify();
    if (m_config.preInit != 0)
        PrepareModels();
    if (m_hooks.preload)
        Guarded("profile preload", [&] { m_hooks.preload(ProfileId(), true); });

    auto onProgress = m_config.onProgress;
    for (LoadingStatus status : {LoadingStatus::StaticDataLoaded, LoadingStatus::LocalProfileLoaded}) {
        Post("progress", [onProgress, status] {
            if (onProgress)
                onProgress(status);
        });
    }
    // Counted from Init: a period of 300 seconds and a start at 1000 make the first refresh due at
    // 1300, provided the client is ready and no download is running.
    m_nextRefresh = Now() + m_config.updatePeriodSeconds;
    if (m_config.contentAddress.empty())
        PostStartFinished();
    else
        StartDownload(true);
}

// The failure reaches the game as a success does, through the queue, so Update must still run for
// onReady to be called.
void LiveOpsClient::Fail(const std::string& error)
{
    PlatformLog::Error("[ERROR] " + error);
    auto onReady = m_config.onReady;
    Post("ready", [onReady, error] {
        if (onReady)
            onReady(ReadyResponse{false, 0, error});
    });
}

// Settles who is playing. In offline mode or without automatic login the id stays empty and
// ProfileId falls back to the offline id. Otherwise the stored id is reused, and a new one is made
// when the file cannot be read or its content is refused.
void LiveOpsClient::Identify()
{
    m_userId.clear();
    m_isNewUser = false;
    if (m_config.offlineMode || !m_config.autoLogin)
        return;
    const fs::path path = m_config.dataFolder / kUserFile;
    if (auto text = Files::ReadAll(path)) {
        std::string id = Trimmed(*text);
        if (IsSafeId(id)) {
            m_userId = std::move(id);
            return;
        }
        PlatformLog::Warning("LiveOps: the stored user id is unusable; signing in as a new user");
    }
    const Bytes random = RandomBytes(16);
    if (random.empty()) {
        PlatformLog::Error("LiveOps: no user id could be made; playing as the local user");
        return;
    }
    // 16 random bytes give 32 hex digits, so the id has 33 characters.
    m_userId = "u" + Hash::ToHex(random);
    m_isNewUser = true;
    std::string error;
    // If this fails the new id still serves for this run, but a later run cannot pick it up and
    // has to make another.
    if (!Files::CreateDirectories(m_config.dataFolder, &error) || !Files::WriteAtomic(path, m_userId + "\n", &error))
        PlatformLog::Error("LiveOps: the user id could not be kept: " + error);
}

std::string LiveOpsClient::ProfileId() const
{
    if (!m_started)
        return {};
    return m_userId.empty() ? std::string(kOfflineUserId) : m_userId;
}

void LiveOpsClient::PrepareModels()
{
    m_modelsPrepared = true;
    if (m_hooks.prepareModels)
        Guarded("model preparation", [&] { m_hooks.prepareModels(); });
}

const std::map<std::string, std::string>& LiveOpsClient::Documents() const
{
    static const std::map<std::string, std::string> kNone;
    return m_documents ? m_documents->Documents() : kNone;
}

std::optional<std::string> LiveOpsClient::Document(const std::string& name) const
{
    return m_documents ? m_documents->Document(name) : std::nullopt;
}

int32_t LiveOpsClient::DeployVersion() const
{
    return m_documents ? m_documents->Version() : 0;
}

std::string LiveOpsClient::ContentOrigin() const
{
    return m_documents ? m_documents->Origin() : std::string();
}

// Sets up m_download before the early exits, because SettleDownload takes the download from there.
// Needs a non-empty content address, which Init and Update check first.
void LiveOpsClient::StartDownload(bool atStart)
{
    Download download;
    download.id = m_nextDownloadId++;
    download.atStart = atStart;
    download.deadline = Now() + m_config.downloadTimeoutSeconds;
    // The version file is fetched like a document, so three documents make four keys.
    download.keys.push_back(DocumentStore::kVersionFile);
    for (const auto& name : m_documents->Names())
        download.keys.push_back(name + ".json");
    m_download = std::move(download);

    if (!Reachability::IsInternetReachable()) {
        SettleDownload("offline");
        return;
    }
    if (!m_fetcher) {
        SettleDownload("no way to fetch");
        return;
    }
    // An address ending in "live" and one ending in "live/" both give "live/version.txt".
    std::string base = m_config.contentAddress;
    if (base.back() != '/')
        base += '/';
    const uint64_t id = m_download->id;
    const std::vector<std::string> keys = m_download->keys;
    for (const auto& key : keys) {
        const std::string url = base + key;
        Note("Fetch " + RedactUrl(url));
        std::weak_ptr<Inbox> inbox = m_inbox;
        // Only files the answer, even when the fetcher calls it at once, so the download is not
        // settled in the middle of this loop.
        auto done = [inbox, id, key](FetchResult result) {
            if (auto box = inbox.lock()) {
                std::lock_guard lock(box->mutex);
                box->answers.push_back(Inbox::Answer{id, key, std::move(result)});
            }
        };
        try {
            m_fetcher(url, done);
        } catch (...) {
            // A fetch that throws still has to leave an answer, or the download would wait for its
            // deadline.
            done(FetchResult{false, 0, {}, "the fetch could not start"});
        }
    }
}

void LiveOpsClient::TakeAnswers()
{
    std::vector<Inbox::Answer> answers;
    {
        std::lock_guard lock(m_inbox->mutex);
        answers.swap(m_inbox->answers);
    }
    for (auto& answer : answers) {
        // Late answers of a download that already settled are dropped.
        if (!m_download || m_download->id != answer.download)
            continue;
        FetchResult& result = answer.result;
        // Only a good answer's body is of use; the rest need not be held.
        if (!result.completed || result.status < 200 || result.status > 299)
            result.body = std::string();
        // One oversized document fails the whole download; the remaining answers of this batch
        // then fail the check above and are skipped.
        if (result.body.size() > m_config.maxDocumentBytes) {
            SettleDownload(answer.key + ": larger than " + std::to_string(m_config.maxDocumentBytes) + " bytes");
            continue;
        }
        m_download->heldBytes += result.body.size();
        m_download->results.insert_or_assign(answer.key, std::move(result));
        if (m_download->heldBytes > m_config.maxDownloadBytes)
            SettleDownload("the documents take more than " + std::to_string(m_config.maxDownloadBytes) + " bytes");
    }
    // results is keyed by file, so two answers for one file count once and the download settles
    // here only when every file has one.
    if (m_download && m_download->results.size() >= m_download->keys.size())
        SettleDownload({});
}

// Ends the current download, which must exist, either with the given failure or, when that is
// empty, by checking the results. It is all or nothing: the first reason found skips the later
// steps, and the present documents stay in use. Only without a reason is the new set adopted, with
// its version.
void LiveOpsClient::SettleDownload(const std::string& failure)
{
    Download download = std::move(*m_download);
    // Emptied first, so later answers of this download no longer match and are dropped.
    m_download.reset();

    std::string reason = failure;
    std::map<std::string, std::string> documents;
    int32_t version = 0;
    if (reason.empty()) {
        for (const auto& key : download.keys) {
            const FetchResult& result = download.results[key];
            if (!result.completed) {
                reason = key + ": " + (result.error.empty() ? std::string("no answer") : result.error);
                break;
            }
            if (result.status < 200 || result.status > 299) {
                reason = key + ": HTTP " + std::to_string(result.status);
                break;
            }
        }
    }
    if (reason.empty()) {
        if (auto parsed = DocumentStore::ParseVersion(download.results[DocumentStore::kVersionFile].body))
            version = *parsed;
        else
            reason = std::string(DocumentStore::kVersionFile) + " is not a version number";
    }
    if (reason.empty()) {
        for (const auto& name : m_documents->Names()) {
            std::string body = std::move(download.results[name + ".json"].body);
            bool valid = true;
            if (m_config.validateDocument)
                Guarded("document check", [&] { valid = m_config.validateDocument(name, body); });
            if (!valid) {
                reason = name + ".json is not a valid document";
                break;
            }
            documents.emplace(name, std::move(body));
        }
    }

    if (reason.empty()) {
        const int32_t changed = m_documents->Adopt(std::move(documents), version);
        PlatformLog::Info("LiveOps: downloaded documents, version " + std::to_string(version) + ", " +
                          std::to_string(changed) + " changed");
        if (changed > 0)
            PrepareModels();
        if (!download.atStart) {
            auto onContentUpdated = m_config.onContentUpdated;
            Post("content updated", [onContentUpdated, changed] {
                if (onContentUpdated)
                    onContentUpdated(changed);
            });
        }
    } else {
        PlatformLog::Warning("LiveOps: content download failed (" + reason + "); keeping the " +
                             m_documents->Origin());
    }
    // Reached after a failure too, so the game starts with the documents it has.
    if (download.atStart)
        PostStartFinished();
}

void LiveOpsClient::PostStartFinished()
{
    // Without pre-initialisation the models are first prepared now.
    if (!m_modelsPrepared)
        PrepareModels();
    auto onProgress = m_config.onProgress;
    auto onReady = m_config.onReady;
    Post("progress", [onProgress] {
        if (onProgress)
            onProgress(LoadingStatus::DictionariesReady);
    });
    const int32_t version = DeployVersion();
    Post("ready", [this, onReady, version] {
        // Set on delivery, not on posting, so Update starts no refresh before the ready callback
        // is due.
        m_ready = true;
        if (onReady)
            onReady(ReadyResponse{true, version, {}});
    });
    Post("progress", [onProgress] {
        if (onProgress)
            onProgress(LoadingStatus::Finished);
    });
    PostObjectsInitialized();
}

void LiveOpsClient::PostObjectsInitialized()
{
    Post("objects initialised", [this] {
        if (m_objectsListener)
            m_objectsListener->OnSmartObjectsInitialized();
    });
}

void LiveOpsClient::DeliverDue()
{
    const int64_t frame = Frame();
    // An action posted in frame 5 runs in frame 6 at the earliest. Actions posted by a callback
    // carry the current frame, so they end the loop instead of extending it.
    while (!m_pending.empty() && m_pending.front().frame < frame) {
        Pending pending = std::move(m_pending.front());
        // Removed before the call, since the action may post more to the same queue.
        m_pending.pop_front();
        Guarded(pending.what + " callback", pending.action);
    }
}

void LiveOpsClient::Update()
{
    ++m_updates;
    // Answers come before the deadline test, so a download whose last answer has just arrived
    // completes instead of timing out.
    TakeAnswers();
    if (m_download && Now() >= m_download->deadline)
        SettleDownload("timed out");
    // One download at a time. The next due time is set before starting, so a refresh that fails at
    // once waits a full period.
    if (m_ready && !m_download && !m_config.contentAddress.empty() && Now() >= m_nextRefresh) {
        m_nextRefresh = Now() + m_config.updatePeriodSeconds;
        StartDownload(false);
    }
    DeliverDue();
    m_profiles.Save();
}

void LiveOpsClient::Flush()
{
    m_profiles.Save();
}

void LiveOpsClient::LoadProfileRoot(const std::string& userId, const std::string& key,
                                    std::function<void(ProfileLoadResult)> done)
{
    Note("LoadProfileRoot " + key);
    ProfileLoadResult result;
    if (!m_profiles.RootPath(userId, key)) {
        result.errorCode = "InvalidId";
        result.errorMessage = "not a valid user id or profile key";
    } else {
        ProfileStorage::ReadResult read = m_profiles.Read(userId, key);
        result.success = read.ok;
        result.text = std::move(read.text);
        if (!read.ok) {
            result.errorCode = "ReadFailed";
            result.errorMessage = read.error;
        }
    }
    Post("profile load", [done = std::move(done), result = std::move(result)] {
        if (done)
            done(result);
    });
}

void LiveOpsClient::ClearProfileRoot(const std::string& userId, const std::string& key,
                                     std::function<void(bool)> done)
{
    Note("ClearProfileRoot " + key);
    const bool cleared = m_profiles.Clear(userId, key);
    Post("profile clear", [done = std::move(done), cleared] {
        if (done)
            done(cleared);
    });
}

void LiveOpsClient::RestartUserProfile(std::function<void()> done)
{
    Note("RestartUserProfile");
    // The inbox lives as long as the client, so its expiry tells a late hook answer that "this" is
    // no longer valid.
    std::weak_ptr<Inbox> alive = m_inbox;
    auto finished = [this, alive, done = std::move(done)] {
        if (alive.expired())
            return;
        Post("profile restarted", [done] {
            if (done)
                done();
        });
        PostObjectsInitialized();
    };
    const std::string userId = ProfileId();
    // With the hook, the reset is over only when the hook calls finished, and no profile is
    // cleared here. That call belongs on the thread that runs Update, as Post takes no lock.
    if (m_hooks.resetAllProfiles) {
        Guarded("profile reset", [&] { m_hooks.resetAllProfiles(userId, finished); });
        return;
    }
    if (auto folder = m_profiles.UserFolder(userId)) {
        std::vector<std::string> keys;
        std::error_code ec;
        // With ec, a folder that cannot be opened gives an empty loop instead of an exception.
        // Keys are gathered first because clearing while iterating could change what the iteration
        // sees.
        for (const auto& entry : fs::directory_iterator(*folder, ec)) {
            if (entry.path().extension() == ".json")
                keys.push_back(entry.path().stem().string());
        }
        for (const auto& key : keys)
            m_profiles.Clear(userId, key);
    }
    // Called even when there was nothing to clear, so the game still gets its callback.
    finished();
}

void LiveOpsClient::SolveProfileConflict(int32_t versionType)
{
    Note("SolveProfileConflict " + std::to_string(versionType));
    PlatformLog::Info(versionType == 1 ? "LiveOps: profile conflict solved with the device's copy"
                                       : "LiveOps: profile conflict solved with the service's copy");
}

} // namespace platform::liveops

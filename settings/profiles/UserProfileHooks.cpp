/*
 * Loads, moves and clears the player's profile roots by name, and hands these operations to
 * DataEditor as callbacks. A user change moves the offline files first and loads the roots
 * afterwards; a reset loads them once the clears have answered or the time limit has passed.
 * Resets share one ResetState, so overlapping ones add to the same counter and their continuations
 * run together when it reaches zero. The deadline is checked at frame start, so giving up on a
 * clear depends on frames still running.
 */
#include "settings/profiles/UserProfileHooks.h"

#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/json/JsonSerializer.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/runtime/Log.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "platform/liveops/LiveOpsClient.h"
#include "platform/liveops/LiveOpsIds.h"
#include "platform/system/PlatformLog.h"
#include "settings/liveops/DataEditor.h"
#include "settings/profiles/ProfileRoots.h"
#include "settings/profiles/records/ProfileData.h"
#include "settings/profiles/records/SystemProfile.h"
#include "settings/profiles/records/VLBrushvaleData.h"
#include "settings/profiles/records/VLLeaderboardData.h"

namespace Balancy {

namespace fs = std::filesystem;
using platform::liveops::IsSafeId;
using platform::liveops::LiveOpsClient;
using ZUDiru::Debugging::Debugger;

namespace {

// Ties a root name to the function that creates its type. An unknown name gives an empty factory,
// which LoadSmartObject tests for; a name added to RootNames needs a branch here as well.
ProfileRoots::Factory FactoryFor(const std::string& name) {
    if (name == UserProfileHooks::PROFILE_DATA) return [] { return std::shared_ptr<Data::ParentBaseData>(Data::ProfileData::Instantiate()); };
    if (name == UserProfileHooks::SYSTEM_PROFILE) return [] { return std::shared_ptr<Data::ParentBaseData>(Data::SystemProfile::Instantiate()); };
    if (name == UserProfileHooks::BRUSHVALE_DATA) return [] { return std::shared_ptr<Data::ParentBaseData>(Data::VLBrushvaleData::Instantiate()); };
    if (name == UserProfileHooks::LEADERBOARD_DATA) return [] { return std::shared_ptr<Data::ParentBaseData>(Data::VLLeaderboardData::Instantiate()); };
    return {};
}

// Loads one root of the user under its own name, answer ignored.
void LoadRoot(const std::string& userId, const std::string& name) {
    ProfileRoots::Load(userId, name, FactoryFor(name), {});
}

void LoadEveryRoot(const std::string& userId) {
    for (const std::string& name : UserProfileHooks::RootNames()) LoadRoot(userId, name);
}

struct ResetState {
    // Clears not yet answered, summed over overlapping resets: each adds one per root, so two
    // resets of four roots can bring it to 8.
    int32_t inProgress = 0;
    std::vector<std::function<void()>> waiting;
    // Clears answering after a time-out belong to an older round and are ignored.
    uint64_t round = 0;
    // Measured in the seconds of Now(), and moved on by each new reset.
    double deadline = 0.0;
    // 0 while no frame handler is subscribed.
    engine::EventToken watch = 0;
    std::function<double()> clock;
};

ResetState& Resets() {
    static ResetState state;
    return state;
}

double Now() {
    if (Resets().clock) return Resets().clock();
    using Clock = std::chrono::steady_clock;
    // The steady clock does not jump when the system time is changed, so the time limit keeps its
    // length.
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void StopWatch() {
    ResetState& state = Resets();
    engine::FrameHooks::On(engine::FramePhase::FrameStart).Unsubscribe(state.watch);
    state.watch = 0;
}

void RunWaiting() {
    StopWatch();
    // The list is taken out before it is run: a continuation may start another reset, which then
    // adds to the shared list and not to the one being iterated.
    std::vector<std::function<void()>> waiting = std::move(Resets().waiting);
    Resets().waiting.clear();
    for (const auto& continuation : waiting) {
        // Continuations belong to separate resets, so one that throws must not stop those after
        // it.
        try {
            if (continuation) continuation();
        } catch (const std::exception& e) {
            Debugger::Error(std::string("Profile reset: a continuation failed: ") + e.what());
        } catch (...) {
            Debugger::Error("Profile reset: a continuation failed");
        }
    }
}

void CheckDeadline() {
    ResetState& state = Resets();
    // The watch can still be subscribed when every clear answered during the reset call; the count
    // check makes it do nothing then.
    if (state.inProgress <= 0 || Now() < state.deadline) return;
    Debugger::Error("Profile reset: " + std::to_string(state.inProgress) + " profile root(s) not cleared within " +
                    std::to_string(static_cast<int>(UserProfileHooks::RESET_TIME_LIMIT_SECONDS)) +
                    " s; going on without them");
    // The count and the round change before the continuations run. Otherwise a late answer from
    // this round could lower the count of a reset that a continuation has just started.
    state.inProgress = 0;
    ++state.round;
    RunWaiting();
}

// Gives all pending resets one common deadline. With the limit of 20 s, resets at 100 s and 110 s
// both wait until 130 s, watched by a single frame handler.
void WatchDeadline() {
    ResetState& state = Resets();
    state.deadline = Now() + UserProfileHooks::RESET_TIME_LIMIT_SECONDS;
    if (state.watch == 0) state.watch = engine::FrameHooks::On(engine::FramePhase::FrameStart).Subscribe(&CheckDeadline);
}

bool MoveFile(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    // A rename does not create missing folders, so the target's parent has to exist first. It may
    // remain behind, empty, if the rename then fails.
    fs::create_directories(to.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    fs::rename(from, to, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

// Errors are ignored, since a folder left over does not affect the roots already moved.
void RemoveIfEmpty(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec) && fs::is_empty(folder, ec)) fs::remove(folder, ec);
}

}  // namespace

const std::vector<std::string>& UserProfileHooks::RootNames() {
    static const std::vector<std::string> kNames = {PROFILE_DATA, SYSTEM_PROFILE, BRUSHVALE_DATA, LEADERBOARD_DATA};
    return kNames;
}

void UserProfileHooks::LoadSmartObject(const std::string& userId, const std::string& name, const std::string& key,
                                       std::function<void(std::shared_ptr<Data::ParentBaseData>)> callback) {
    ProfileRoots::Factory factory = FactoryFor(name);
    if (!factory) {
        platform::PlatformLog::Error("No SmartObject found by name " + name);
        return;
    }
    // The key, not the name, is what the root is loaded under; the name only selects the type. The
    // failure details are not passed on, so a null root is all the callback learns.
    ProfileRoots::Load(userId, key, std::move(factory),
                       [callback = std::move(callback)](std::shared_ptr<Data::ParentBaseData> root,
                                                        const ProfileRoots::Failure*) {
                           if (callback) callback(std::move(root));
                       });
}

void UserProfileHooks::MigrateOfflineProfile() { MigrateOfflineProfile(platform::DataFolder::Path()); }

void UserProfileHooks::MigrateOfflineProfile(const fs::path& dataFolder) {
    const fs::path systemFile = dataFolder / OFFLINE_SYSTEM_FILE;
    // The record is not deleted after a migration, so later runs get past this check too. Roots
    // moved earlier are then skipped because their old files are gone.
    if (!platform::Files::Exists(systemFile)) return;
    std::optional<std::string> text = platform::Files::ReadAll(systemFile);
    bool parsed = false;
    const ZUDiru::Utils::JsonValue record =
        text ? ZUDiru::Utils::JsonSerializer::JsonDecode(*text, parsed) : ZUDiru::Utils::JsonValue();
    std::string userId;
    if (const ZUDiru::Utils::JsonValue* id = parsed ? record.Find("userId") : nullptr) userId = id->GetString();
    // A record that can't be read or parsed, or has no userId, sends the roots to the offline
    // user. CompleteUserChange can then carry them over at sign-in.
    if (userId.empty()) userId = OFFLINE_USER_ID;
    if (!IsSafeId(userId)) {
        // The id comes from a file; it must never steer a move outside the profile folders.
        Debugger::Error("Offline profile: the user id is not a usable id; the old profile is left where it is");
        return;
    }
    platform::liveops::ProfileStorage& storage = LiveOpsClient::Instance().Profiles();
    for (const std::string& name : RootNames()) {
        const fs::path oldFolder = dataFolder / name;
        const fs::path oldRoot = oldFolder / OFFLINE_ROOT_FILE;
        if (!platform::Files::Exists(oldRoot)) continue;
        std::optional<fs::path> destination = storage.RootPath(userId, name);
        if (!destination) continue;
        if (platform::Files::Exists(*destination)) {
            // The newer profile wins; the old one stays for whoever wants it.
            engine::Log::Message("Offline profile: " + name + " already exists for the user; the old one is kept at " +
                                 oldFolder.string());
            continue;
        }
        std::string error;
        // A root that fails to move keeps its old file, and the remaining roots are still tried.
        if (!MoveFile(oldRoot, *destination, error)) {
            Debugger::Error("Offline profile: " + name + " could not be moved: " + error);
            continue;
        }
        RemoveIfEmpty(oldFolder);
        engine::Log::Message("Offline profile: moved " + name + " to the user's profile");
    }
}

void UserProfileHooks::CompleteUserChange(const std::string& userId) {
    if (!IsSafeId(userId)) {
        Debugger::Error("Profile: a change to a user whose id is not a usable id is ignored");
        return;
    }
    LiveOpsClient& client = LiveOpsClient::Instance();
    platform::liveops::ProfileStorage& storage = client.Profiles();
    // The offline user has nothing to take over from itself, so only the load at the end applies
    // to it.
    if (userId != OFFLINE_USER_ID) {
        std::optional<fs::path> offline = storage.UserFolder(OFFLINE_USER_ID);
        std::optional<fs::path> user = storage.UserFolder(userId);
        std::error_code ec;
        if (offline && user && fs::is_directory(*offline, ec)) {
            // What the offline roots hold reaches the files before they move.
            client.Flush();
            ProfileRoots::DropUser(OFFLINE_USER_ID);
            std::string error;
            // Without a folder of its own, the user gets the whole offline folder, including files
            // that RootNames does not cover. Otherwise only the named roots are considered: a user
            // with ProfileData but no SystemProfile receives the offline SystemProfile and keeps
            // their own ProfileData.
            if (!fs::exists(*user, ec)) {
                if (!MoveFile(*offline, *user, error))
                    Debugger::Error("Profile: the offline profile could not be moved to the user: " + error);
            } else {
                for (const std::string& name : RootNames()) {
                    std::optional<fs::path> from = storage.RootPath(OFFLINE_USER_ID, name);
                    std::optional<fs::path> to = storage.RootPath(userId, name);
                    if (!from || !to || !platform::Files::Exists(*from)) continue;
                    if (platform::Files::Exists(*to)) {
                        // The signed-in user's own profile is never replaced.
                        engine::Log::Message("Profile: kept the user's own " + name + "; the offline one stays");
                        continue;
                    }
                    if (!MoveFile(*from, *to, error))
                        Debugger::Error("Profile: the offline " + name + " could not be moved: " + error);
                }
                // The folder stays while anything is left in it, such as a root that was not
                // moved.
                RemoveIfEmpty(*offline);
            }
        }
    }
    // The load comes after the moves so that it finds the moved files, and it runs even if a move
    // failed.
    LoadEveryRoot(userId);
}

void UserProfileHooks::ResetAllProfiles(const std::string& userId, std::function<void()> callback) {
    ResetState& state = Resets();
    for (const std::string& name : RootNames()) {
        ++state.inProgress;
        const uint64_t round = state.round;
        // The answer carries the round it was started in, so one that arrives after a time-out
        // changes nothing. If Clear answers before it returns, the count falls back to 0 within
        // the loop, before this reset's continuation is queued.
        ProfileRoots::Clear(userId, name, [round](bool) {
            ResetState& now = Resets();
            if (round != now.round || now.inProgress <= 0) return;
            if (--now.inProgress == 0) RunWaiting();
        });
    }
    WatchDeadline();
    auto continuation = [userId, callback = std::move(callback)] {
        LoadEveryRoot(userId);
        if (callback) callback();
    };
    // Every clear has already answered, so no later answer would run the continuation; it has to
    // run here.
    if (state.inProgress == 0) {
        continuation();
        return;
    }
    state.waiting.push_back(std::move(continuation));
}

void UserProfileHooks::ResetAllProfiles(const std::string& gameId, int32_t environment) {
    (void)environment;
    LiveOpsClient& client = LiveOpsClient::Instance();
    // An empty gameId is accepted as the current game.
    if (!gameId.empty() && gameId != client.GetConfig().gameId) {
        Debugger::Warning("Profile: a reset for another game is ignored", SharedSystems::PLAYER);
        return;
    }
    ResetAllProfiles(client.ProfileId(), {});
}

void UserProfileHooks::Preload(const std::string& userId, bool skipServerLoading) {
    (void)skipServerLoading;  // the stand-in has only the local copy
    for (const char* name : {PROFILE_DATA, BRUSHVALE_DATA, LEADERBOARD_DATA}) LoadRoot(userId, name);
}

void UserProfileHooks::Install() {
    DataEditor::ProfileHooks hooks;
    hooks.completeUserChange = [](const std::string& userId) { CompleteUserChange(userId); };
    // ResetAllProfiles and MigrateOfflineProfile are overloaded; the lambdas settle which version
    // is stored.
    hooks.resetAllProfiles = [](const std::string& userId, std::function<void()> done) {
        ResetAllProfiles(userId, std::move(done));
    };
    hooks.preload = [](const std::string& userId, bool skip) { Preload(userId, skip); };
    hooks.migrateOfflineProfile = [] { MigrateOfflineProfile(); };
    DataEditor::SetProfileHooks(std::move(hooks));
}

int32_t UserProfileHooks::ResetsInProgress() { return Resets().inProgress; }

void UserProfileHooks::SetClock(std::function<double()> now) { Resets().clock = std::move(now); }

void UserProfileHooks::ResetForTests() {
    // The watch must be unsubscribed before the state is replaced, because its token is kept
    // there. Replacing the state also drops waiting continuations and the clock given to SetClock.
    StopWatch();
    Resets() = ResetState{};
    ProfileRoots::ResetForTests();
}

}  // namespace Balancy

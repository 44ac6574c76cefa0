#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/profiles/BaseData.h"

namespace Balancy {

// The profile hooks of the LiveOps schema: loading a root by name, moving an
// old offline profile over, completing a change of user, resetting every
// profile root and preloading. Main thread only.
//
// The former offline-profile system kept a record below the data folder,
// OFFLINE_SYSTEM_FILE ({"userId": "..."}), and each root in a folder named
// after the root holding OFFLINE_ROOT_FILE.
class UserProfileHooks {
public:
    static constexpr const char* PROFILE_DATA = "ProfileData";
    // The client's own profile root.
    static constexpr const char* SYSTEM_PROFILE = "SystemProfile";
    static constexpr const char* BRUSHVALE_DATA = "VLBrushvaleData";
    static constexpr const char* LEADERBOARD_DATA = "VLLeaderboardData";
    static constexpr const char* OFFLINE_USER_ID = "LocalUser";

    static constexpr const char* OFFLINE_SYSTEM_FILE = "OfflineProfile/system.json";
    static constexpr const char* OFFLINE_ROOT_FILE = "profile.json";

    // Real seconds a reset waits for the client to clear the roots before it goes on without them.
    static constexpr double RESET_TIME_LIMIT_SECONDS = 20.0;

    // Every root, in the order the hooks treat them.
    static const std::vector<std::string>& RootNames();

    // Loads the named root of the user under the key (local and cloud) and
    // passes it (null when the load failed) to the callback. An unknown name
    // writes a critical line and calls nothing back.
    static void LoadSmartObject(const std::string& userId, const std::string& name, const std::string& key,
                                std::function<void(std::shared_ptr<Data::ParentBaseData>)> callback);

    // Moves the roots of the former offline profile to the user it names.
    // A root the user already has is kept as it is (the old one stays where
    // it was); an id that is not a safe id moves nothing.
    static void MigrateOfflineProfile();
    static void MigrateOfflineProfile(const std::filesystem::path& dataFolder);

    // The offline profile becomes the signed-in user's: moved over whole when
    // the user has no local profile yet, else root by root where the user
    // lacks one (never replacing the user's own). Then loads the user's roots.
    static void CompleteUserChange(const std::string& userId);

    // Clears every root of the user, then loads them afresh and calls
    // callback. A clear that does not complete within the time limit is
    // logged and the reset goes on without it.
    static void ResetAllProfiles(const std::string& userId, std::function<void()> callback);
    // The same for the client's profile of that game; nothing calls it.
    static void ResetAllProfiles(const std::string& gameId, int32_t environment);

    // Loads ProfileData, VLBrushvaleData and VLLeaderboardData of the user, without callback.
    static void Preload(const std::string& userId, bool skipServerLoading);

    // Hands these hooks (and the migration, the last step of preparing the
    // models) to the schema's registry; before the client starts.
    static void Install();

    static int32_t ResetsInProgress();
    // Real seconds for the reset time limit (tests); empty: the steady clock.
    static void SetClock(std::function<double()> now);
    static void ResetForTests();
};

}  // namespace Balancy

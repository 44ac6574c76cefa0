/*
 * Answers where saved data lives: a folder chosen at run time wins, otherwise one is worked out
 * from the environment afresh on each call, and creation is attempted before the path is returned.
 */
#include "platform/files/DataFolder.h"

#include "platform/files/Files.h"
#include "platform/system/PlatformLog.h"

#include <cstdlib>
#include <mutex>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "timber-tumble";

std::mutex g_mutex;
fs::path g_chosen;

fs::path DefaultPath()
{
    // XDG says a relative XDG_DATA_HOME is invalid and to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kFolderName;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "share" / kFolderName;
    // The error_code overload keeps a vanished working folder from throwing; "." then takes its
    // place.
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    PlatformLog::Warning("No HOME; keeping data under the working folder");
    return (ec ? fs::path(".") : here) / (std::string(kFolderName) + "-data");
}

} // namespace

void DataFolder::SetPath(const fs::path& dir)
{
    std::lock_guard lock(g_mutex);
    g_chosen = dir;
}

fs::path DataFolder::Path()
{
    fs::path path;
    {
        std::lock_guard lock(g_mutex);
        // Copied under the lock so that the environment lookup and the disk work below run without
        // holding it.
        path = g_chosen;
    }
    if (path.empty())
        path = DefaultPath();
    std::string error;
    if (!Files::CreateDirectories(path, &error))
        PlatformLog::Error("Data folder unusable: " + error);
    return path;
}

} // namespace platform

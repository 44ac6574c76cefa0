#pragma once

#include <filesystem>

namespace platform {

// The folder where the game keeps what must survive a restart.
class DataFolder {
public:
    // Chosen by the program (--data-dir). An empty path returns to the default.
    static void SetPath(const std::filesystem::path& dir);

    // The folder, created if missing. Default: $XDG_DATA_HOME/timber-tumble,
    // else ~/.local/share/timber-tumble. A folder that cannot be created is
    // logged and still answered, so callers fail at their own write.
    static std::filesystem::path Path();

    // Back to the default (tests).
    static void Reset() { SetPath({}); }
};

} // namespace platform

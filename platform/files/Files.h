#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whole-file helpers. None throws; failures answer false/nullopt and, when
// the caller passes `error`, a short description of what went wrong.
class Files {
public:
    static std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error = nullptr);

    // Writes a temporary file next to `path`, flushes it to the device and
    // renames it over `path`: readers see the old content or the new, never
    // a torn file. The parent folder must exist.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);

    // A regular file (or a link to one) exists at `path`.
    static bool Exists(const std::filesystem::path& path);

    // True when nothing is left at `path` (also when nothing was there).
    static bool Remove(const std::filesystem::path& path, std::string* error = nullptr);

    // True when `path` is a folder afterwards.
    static bool CreateDirectories(const std::filesystem::path& path, std::string* error = nullptr);
};

} // namespace platform

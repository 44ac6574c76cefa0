#pragma once

#include <optional>
#include <string>

namespace engine {

// Text assets read from the content folder by relative path. A path is tried
// as given, then with ".json", then with ".txt". Found texts are cached (a
// miss is not, so a later call looks again). Paths that are absolute or
// contain a ".." component are refused with an error line. Thread safe.
class Resources {
public:
    // Default: the build's content folder (TT_CONTENT_DIR).
    static void SetContentRoot(const std::string& directory);
    static std::string ContentRoot();
    static std::optional<std::string> LoadText(const std::string& path);
    static void ClearCache();
    // Drops cached texts no longer needed; here the whole cache.
    static void UnloadUnusedAssets() { ClearCache(); }
};

}  // namespace engine

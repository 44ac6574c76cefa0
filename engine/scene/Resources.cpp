/*
 * Reads text files below a content root and keeps the found texts in a map, keyed by the path as
 * the caller wrote it. LoadText checks the path, looks in the cache and only then goes to the
 * disk. One mutex guards the root and the cache together. It is not held while a file is read, so
 * the root may change during a read.
 */
#include "engine/scene/Resources.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/runtime/Log.h"

#ifndef TT_CONTENT_DIR
#define TT_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::string root = TT_CONTENT_DIR;
    std::unordered_map<std::string, std::string> cache;
};

State& S() {
    static State s;
    return s;
}

// Relative, no "..", no empty path: asset paths never leave the content folder.
bool Acceptable(const std::string& path) {
    if (path.empty()) return false;
    if (path.find('\0') != std::string::npos) return false;
    if (path.front() == '/' || path.front() == '\\') return false;
    if (path.size() >= 2 && path[1] == ':') return false;
    // Looks at each component between slashes of either kind: "a/../b" is refused for its middle
    // part, while "a..b" passes because the whole component must equal "..".
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload keeps a missing file or a failed lookup from throwing; both just
    // count as not found.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

}  // namespace

void Resources::SetContentRoot(const std::string& directory) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // An empty directory brings back the default. The cache has to go with the old root, since its
    // keys do not include the root.
    S().root = directory.empty() ? std::string(TT_CONTENT_DIR) : directory;
    S().cache.clear();
}

std::string Resources::ContentRoot() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().root;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    if (!Acceptable(path)) {
        Log::Error("Resources.LoadText: refused the path '" + path + "' (must be relative, without '..')");
        return std::nullopt;
    }
    std::string root;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        auto it = S().cache.find(path);
        if (it != S().cache.end()) return it->second;
        root = S().root;
    }
    std::filesystem::path base(root);
    for (const char* suffix : {"", ".json", ".txt"}) {
        if (auto text = ReadFile(base / (path + suffix))) {
            std::lock_guard<std::mutex> lock(S().mutex);
            // Stored only if the root is still the one that was read from; otherwise a text of the
            // old folder would enter the cache of the new one. If two threads read the same path,
            // emplace keeps the first text.
            if (S().root == root) S().cache.emplace(path, *text);
            return text;
        }
    }
    return std::nullopt;
}

void Resources::ClearCache() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().cache.clear();
}

}  // namespace engine

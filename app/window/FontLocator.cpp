/*
 * Picks a regular and, where possible, a bold TrueType file, trying narrow sources before broad
 * ones. Folders given directly are probed by exact path; if none holds the wanted regular face,
 * the roots are walked once into a list, and the later choices search that list by file name. An
 * empty path means "not found" at each stage.
 */
#include "app/window/FontLocator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRegular = "DejaVuSans.ttf";
constexpr std::string_view kBold = "DejaVuSans-Bold.ttf";
// Other common sans faces, regular then bold, when DejaVu is not installed.
constexpr std::array<std::array<std::string_view, 2>, 4> kFallbacks{{
    {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"},
    {"FreeSans.ttf", "FreeSansBold.ttf"},
    {"Vera.ttf", "VeraBd.ttf"},
}};
// A walk of the font folders stops after this many entries.
constexpr int kMaxEntries = 20000;

bool IsFile(const fs::path& path) {
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string Join(const std::string& folder, std::string_view name) {
    fs::path path = fs::path(folder) / std::string(name);
    return IsFile(path) ? path.string() : std::string();
}

// Every .ttf file under the roots, by file name, first found wins.
std::vector<fs::path> ListFonts(const std::vector<std::string>& roots) {
    std::vector<fs::path> fonts;
    // Counted over all roots together, folders and other files included, so the cap bounds the
    // whole search.
    int entries = 0;
    for (const std::string& root : roots) {
        std::error_code ec;
        if (root.empty() || !fs::is_directory(root, ec)) continue;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
        // A failed step sets ec, which ends this root's walk and moves on to the next root.
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (++entries > kMaxEntries) return fonts;
            const fs::path& path = it->path();
            std::string ext = path.extension().string();
            // Lower-casing lets .TTF match too; the unsigned char parameter keeps bytes above 127
            // from reaching tolower as negative values.
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            if (ext == ".ttf" && IsFile(path)) fonts.push_back(path);
        }
    }
    // Directory order is unspecified, so sorting by whole path makes the choice repeatable.
    std::sort(fonts.begin(), fonts.end());
    return fonts;
}

std::string Named(const std::vector<fs::path>& fonts, std::string_view name) {
    for (const fs::path& path : fonts)
        if (path.filename() == name) return path.string();
    return {};
}

}  // namespace

FontFiles LocateFonts(const std::vector<std::string>& directFolders, const std::vector<std::string>& searchRoots) {
    FontFiles files;
    for (const std::string& folder : directFolders) {
        if (folder.empty()) continue;
        std::string regular = Join(folder, kRegular);
        // A folder with just the bold face is passed over; a direct hit takes both faces from one
        // folder.
        if (regular.empty()) continue;
        files.regular = regular;
        files.bold = Join(folder, kBold);
        return files;
    }
    std::vector<fs::path> fonts = ListFonts(searchRoots);
    files.regular = Named(fonts, kRegular);
    if (files.found()) {
        files.bold = Named(fonts, kBold);
        return files;
    }
    for (const auto& pair : kFallbacks) {
        files.regular = Named(fonts, pair[0]);
        if (files.found()) {
            // The pair is accepted on its regular face alone, so bold may stay empty.
            files.bold = Named(fonts, pair[1]);
            return files;
        }
    }
    // Anything upright and sans-serif beats no text at all.
    for (const fs::path& path : fonts) {
        std::string name = path.filename().string();
        auto has = [&](std::string_view part) { return name.find(part) != std::string::npos; };
        // Case-sensitive on the file name: OpenSans-Regular.ttf passes, NotoSansMono-Regular.ttf
        // does not. Bold stays empty on this path.
        if (has("Sans") && !has("Mono") && !has("Bold") && !has("Italic") && !has("Oblique")) {
            files.regular = path.string();
            return files;
        }
    }
    if (!fonts.empty()) files.regular = fonts.front().string();
    return files;
}

FontFiles LocateFonts() {
    std::vector<std::string> direct;
    // Goes in first, so a set, non-empty variable wins over the system folders.
    if (const char* dir = std::getenv("TT_FONT_DIR"); dir && *dir) direct.emplace_back(dir);
    direct.insert(direct.end(), {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                 "/usr/share/fonts/TTF", "/usr/local/share/fonts"});
    std::vector<std::string> roots{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home && *home) {
        roots.push_back(std::string(home) + "/.local/share/fonts");
        roots.push_back(std::string(home) + "/.fonts");
    }
    return LocateFonts(direct, roots);
}

}  // namespace app

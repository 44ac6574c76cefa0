#pragma once

#include <string>
#include <vector>

namespace app {

// Font files the text painter opens. Empty paths mean none was found.
struct FontFiles {
    std::string regular;
    std::string bold;  // may be empty: the regular face is then emboldened

    bool found() const { return !regular.empty(); }
};

// Finds the DejaVu faces: first in TT_FONT_DIR when set, then the usual
// system folders, then anywhere under the system font folders, and as a last
// resort any sans-serif TrueType face there.
FontFiles LocateFonts();

// The same search over the given folders (tests point it at folders of their own).
FontFiles LocateFonts(const std::vector<std::string>& directFolders, const std::vector<std::string>& searchRoots);

}  // namespace app

/*
 * Checks which regular and bold files the font search picks, using one-byte files in a temporary
 * tree, so the choice can rest only on names and places. LocateFonts takes the folders to look in
 * directly, then the roots to search below.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/window/FontLocator.h"
#include "tests/platform/files/TempDir.h"

namespace {

namespace fs = std::filesystem;
using app::LocateFonts;

class FontLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp.Path() / "fonts";
        fs::create_directories(root);
    }
    std::string Touch(const fs::path& relative) {
        fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // any search.
        std::ofstream(path) << "x";
        return path.string();
    }
    TempDir temp;  // its own folder: tests run side by side in separate processes
    fs::path root;
};

TEST_F(FontLocatorTest, PrefersTheDirectFolderThenSearchesTheRoots) {
    std::string deep = Touch("share/truetype/dejavu/DejaVuSans.ttf");
    std::string deepBold = Touch("share/truetype/dejavu/DejaVuSans-Bold.ttf");
    // The direct folder does not exist, so both faces must come from two levels below share.
    app::FontFiles found = LocateFonts({(root / "missing").string()}, {(root / "share").string()});
    EXPECT_EQ(found.regular, deep);
    EXPECT_EQ(found.bold, deepBold);

    std::string direct = Touch("direct/DejaVuSans.ttf");
    // The DejaVu pair under share is still there, yet its bold is not mixed with the direct
    // folder's regular face.
    found = LocateFonts({(root / "direct").string()}, {(root / "share").string()});
    EXPECT_EQ(found.regular, direct);
    EXPECT_EQ(found.bold, "");  // no bold there: the regular face is emboldened
}

TEST_F(FontLocatorTest, FallsBackToAnotherSansFace) {
    Touch("fonts/mono/SomeSansMono.ttf");
    std::string sans = Touch("fonts/other/OtherSans-Regular.ttf");
    app::FontFiles found = LocateFonts({}, {(root / "fonts").string()});
    EXPECT_EQ(found.regular, sans);

    // With both present, Liberation must win over the arbitrary sans face found before.
    std::string liberation = Touch("fonts/liberation/LiberationSans-Regular.ttf");
    std::string liberationBold = Touch("fonts/liberation/LiberationSans-Bold.ttf");
    found = LocateFonts({}, {(root / "fonts").string()});
    EXPECT_EQ(found.regular, liberation);
    EXPECT_EQ(found.bold, liberationBold);
}

TEST_F(FontLocatorTest, FindsNothingWithoutFonts) {
    Touch("empty/readme.txt");
    // Neither a folder without fonts nor a root that does not exist may raise an error.
    app::FontFiles found = LocateFonts({(root / "empty").string()}, {(root / "empty").string(), "/no/such/folder"});
    EXPECT_FALSE(found.found());
}

}  // namespace

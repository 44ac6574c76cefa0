/*
 * Checks how a name relative to the content root becomes text. The fixture points Resources at a
 * temporary folder, Write puts files there, and LoadText finds and reads them. The root and the
 * cache are reached through static calls, so the fixture sets its own root before each test body
 * runs.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/runtime/EngineFixture.h"
#include "tests/platform/files/TempDir.h"
#include "engine/scene/Resources.h"

using namespace engine;
using namespace enginetest;

namespace {

class EngineResourcesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A folder of its own (tests run side by side in separate processes), with
        // the content folder inside it so "outside" stays in it too.
        dir = temp.Path() / "content";
        std::filesystem::create_directories(dir / "Configs");
        Resources::SetContentRoot(dir.string());
    }
    void TearDown() override { EngineTest::TearDown(); }
    // The temporary stream is closed at the end of its statement, so the text is on disk before a
    // following LoadText. Binary mode keeps newlines as they were given.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    TempDir temp;
    std::filesystem::path dir;
};

TEST_F(EngineResourcesTest, TriesExactThenJsonThenTxt) {
    Write("Configs/BoardConfig.json", "{\"json\":1}");
    Write("Configs/BoardConfig.txt", "txt");
    Write("Lang/en.txt", "hello");
    Write("Exact", "exact");
    Write("Exact.json", "not this");
    // Both extensions exist for this name, so the result shows that .json is tried before .txt.
    EXPECT_EQ(Resources::LoadText("Configs/BoardConfig"), "{\"json\":1}");
    EXPECT_EQ(Resources::LoadText("Lang/en"), "hello");
    EXPECT_EQ(Resources::LoadText("Exact"), "exact");
    EXPECT_EQ(Resources::LoadText("Configs/BoardConfig.txt"), "txt");
    EXPECT_FALSE(Resources::LoadText("Configs"));  // a folder is not a text
    EXPECT_FALSE(Resources::LoadText("Missing"));
}

TEST_F(EngineResourcesTest, HitsAreCachedMissesAreNot) {
    Write("a.json", "first");
    EXPECT_EQ(Resources::LoadText("a"), "first");
    Write("a.json", "second");
    // The file now says "second", but the cached text is still returned until ClearCache.
    EXPECT_EQ(Resources::LoadText("a"), "first");
    Resources::ClearCache();
    EXPECT_EQ(Resources::LoadText("a"), "second");

    // Were this miss remembered, the file written next would stay unseen without a ClearCache.
    EXPECT_FALSE(Resources::LoadText("b"));
    Write("b.txt", "now here");
    EXPECT_EQ(Resources::LoadText("b"), "now here");
}

TEST_F(EngineResourcesTest, RefusesPathsThatLeaveTheContentFolder) {
    Write("inside.txt", "ok");
    // The target really exists with a .txt extension, so a load that escaped the folder would
    // succeed instead of passing as a plain miss.
    std::ofstream(dir.parent_path() / "tt-outside-secret.txt") << "secret";
    for (const char* bad : {"../tt-outside-secret", "Configs/../../tt-outside-secret", "/etc/passwd", "..", "",
                            "a\\..\\..\\x", "C:/Windows/win"}) {
        // Cleared on each round so that every path has to log its own refusal.
        logs.clear();
        EXPECT_FALSE(Resources::LoadText(bad)) << bad;
        EXPECT_TRUE(Logged(LogLevel::Error, "refused")) << bad;
    }
    // Two dots inside a longer name are not a step to the parent folder, so a search for ".."
    // anywhere in the path would refuse too much.
    Write("a..b/c.txt", "dots in a name are fine");
    EXPECT_EQ(Resources::LoadText("a..b/c"), "dots in a name are fine");
}

TEST_F(EngineResourcesTest, DefaultRootIsTheContentFolderAfterReset) {
    Engine::Reset();
    EXPECT_NE(Resources::ContentRoot(), dir.string());
    EXPECT_NE(Resources::ContentRoot().find("content"), std::string::npos);
}

}  // namespace

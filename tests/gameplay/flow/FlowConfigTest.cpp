/*
 * Checks two kinds of flow data: the template path given for each screen id, and the reading of
 * gift box numbers from JSON into ConfigParams. The JSON cases go through a helper that parses the
 * text first, so a refusal they expect comes from FromJson and not from malformed text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/json/JsonSerializer.h"
#include "gameplay/flow/ConfigParams.h"
#include "gameplay/flow/GameScreenManager.h"

namespace {

// A parse failure is reported with its text but does not end the test; the decoded value is
// returned either way.
ZUDiru::Utils::JsonValue Json(const std::string& text) {
    bool ok = false;
    ZUDiru::Utils::JsonValue value = ZUDiru::Utils::JsonSerializer::JsonDecode(text, ok);
    EXPECT_TRUE(ok) << text;
    return value;
}

TEST(GameScreenManagerTest, EveryViewHasItsTemplatePath) {
    using ID = GameScreenManager::ScreenID;
    // The last case casts 42, which is none of the ids above it, and expects the same path as
    // NONE.
    const struct {
        ID id;
        const char* path;
    } cases[] = {
        {ID::NONE, "NONE"},
        {ID::START_SCREEN, "Prefabs/Screens/Screen-StartScreen"},
        {ID::GAME_SCREEN, "Prefabs/Screens/Screen-GameScreen"},
        {ID::LEVEL_COMPLETE, "Prefabs/Screens/Screen-LevelComplete"},
        {ID::GAME_OVER, "Prefabs/Screens/Screen-GameOver"},
        {ID::LEVEL_SELECT, "Prefabs/Screens/Screen-LevelSelect"},
        {ID::SHOP_SCREEN, "Prefabs/Screens/Screen-ShopScreen"},
        {static_cast<ID>(42), "NONE"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameScreenManager::GetScreenDir(c.id), c.path);
}

TEST(ConfigParamsTest, ReadsTheGiftBoxSettingsAndRefusesBrokenOnes) {
    ConfigParams params;
    ASSERT_TRUE(params.FromJson(Json(
        R"({"rewardSettings": {"giftBoxRewardSettings": {"giftLevelModifier": 5, "initialValue": 50, "increment": 10}}})")));
    EXPECT_EQ(params.rewardSettings.giftBoxRewardSettings.giftLevelModifier, 5);
    EXPECT_EQ(params.rewardSettings.giftBoxRewardSettings.initialValue, 50);
    EXPECT_EQ(params.rewardSettings.giftBoxRewardSettings.increment, 10);

    // Absent keys are no error: the empty object is accepted and the numbers stay 0.
    ConfigParams empty;
    EXPECT_TRUE(empty.FromJson(Json("{}")));
    EXPECT_EQ(empty.rewardSettings.giftBoxRewardSettings.initialValue, 0);
    // Each text parses but has the wrong shape: a fraction, a string for a number, an array for an
    // object, an array as the root.
    for (const char* bad : {R"({"rewardSettings": {"giftBoxRewardSettings": {"increment": 1.5}}})",
                            R"({"rewardSettings": {"giftBoxRewardSettings": {"increment": "ten"}}})",
                            R"({"rewardSettings": {"giftBoxRewardSettings": []}})", "[]"}) {
        ConfigParams p;
        EXPECT_FALSE(p.FromJson(Json(bad))) << bad;
    }
}

}  // namespace

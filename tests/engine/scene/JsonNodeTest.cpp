/*
 * Feeds JSON text to JsonNode::Parse and checks both outcomes. Accepted text gives a tree that is
 * walked through members, items and Find, while refused text gives a false result and an error
 * message that mentions an offset.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/JsonNode.h"

using engine::JsonNode;

namespace {

TEST(JsonNodeTest, ReadsValuesAndKeepsMemberOrder) {
    auto root = JsonNode::Parse(R"( {"b": [1, -2.5e2, true, null], "a": {"s": "x\u00e9\ud83d\ude00\n"}, "b": 0} )");
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->isObject());
    ASSERT_EQ(root->members().size(), 3u);
    EXPECT_EQ(root->members()[0].first, "b");
    EXPECT_EQ(root->members()[1].first, "a");
    const JsonNode* b = root->Find("b");  // the first of repeated keys
    ASSERT_TRUE(b && b->isArray());
    ASSERT_EQ(b->items().size(), 4u);
    EXPECT_DOUBLE_EQ(b->items()[1].asNumber(), -250.0);
    EXPECT_TRUE(b->items()[2].asBool());
    EXPECT_TRUE(b->items()[3].isNull());
    EXPECT_EQ(root->Find("a")->Find("s")->asString(), "x\xC3\xA9\xF0\x9F\x98\x80\n");
    EXPECT_EQ(root->Find("missing"), nullptr);
    EXPECT_EQ(b->Find("x"), nullptr);
}

TEST(JsonNodeTest, RefusesWhatIsNotStrictJson) {
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    const char* bad[] = {"", "{", "[1,]", "{\"a\" 1}", "{'a': 1}", "01", "1.", "-", "+1", ".5", "1e", "tru",
                         "\"\\x\"", "\"\\ud800\"", "\"\\udc00x\"", "\"a\nb\"", "[1] 2", "NaN", "1e999", deep.c_str()};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(JsonNode::Parse(text, &error)) << text;
        EXPECT_NE(error.find("offset"), std::string::npos) << text;
    }
    // Balanced nesting of 60 levels must parse while the 100 levels above are refused, so the
    // depth limit lies between them.
    EXPECT_TRUE(JsonNode::Parse(std::string(60, '[') + std::string(60, ']')));
}

}  // namespace

/*
 * Checks that OrderedMap iterates in insertion order while still finding entries by key, for
 * tables of a few entries and of a thousand. One case follows positions through reassigning,
 * erasing and adding again, one follows lookups through erasing, copying, moving and shrinking,
 * and the last compares maps filled in different orders. Keys turns a map into a plain vector, so
 * that order can be compared directly.
 */
#include "core/json/OrderedMap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ZUDiru::Utils {
namespace {

using Map = OrderedMap<std::string, int>;

std::vector<std::string> Keys(const Map& map) {
   std::vector<std::string> keys;
   for (const auto& [key, value] : map) keys.push_back(key);
   return keys;
}

TEST(OrderedMapTest, KeepsInsertionOrderAndPositionOnReassign) {
   Map map{{"c", 1}, {"a", 2}, {"b", 3}};
   map["a"] = 20;
   EXPECT_FALSE(map.insert_or_assign("b", 30).second);
   EXPECT_TRUE(map.insert_or_assign("d", 4).second);
   EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "a", "b", "d"}));
   EXPECT_EQ(map.at("a"), 20);
   EXPECT_EQ(map.at("b"), 30);

   EXPECT_EQ(map.erase("a"), 1u);
   EXPECT_EQ(map.erase("a"), 0u);
   map["a"] = 5;  // a key added again goes to the end
   EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "b", "d", "a"}));
   // Unlike insert_or_assign, try_emplace must leave an existing entry alone, so c keeps 1 and
   // does not become 99.
   EXPECT_FALSE(map.try_emplace("c", 99).second);
   EXPECT_EQ(map.at("c"), 1);

   EXPECT_TRUE(map.contains("d"));
   EXPECT_FALSE(map.contains("zz"));
   EXPECT_THROW(map.at("zz"), std::out_of_range);
   map.clear();
   EXPECT_TRUE(map.empty());
   EXPECT_EQ(map.find("c"), map.end());
}

// Large tables use a hash index of list positions; copies must get their own.
TEST(OrderedMapTest, LargeTableLookupsSurviveEraseCopyAndMove) {
   Map map;
   for (int i = 0; i < 1000; ++i) map["k" + std::to_string(i)] = i;
   for (int i = 0; i < 1000; i += 2) ASSERT_EQ(map.erase("k" + std::to_string(i)), 1u);
   ASSERT_EQ(map.size(), 500u);
   for (int i = 0; i < 1000; ++i) {
      auto it = map.find("k" + std::to_string(i));
      if (i % 2 == 0) {
         EXPECT_EQ(it, map.end()) << i;
      } else {
         ASSERT_NE(it, map.end()) << i;
         EXPECT_EQ(it->second, i);
      }
   }
   EXPECT_EQ(map.begin()->first, "k1");

   Map copy = map;
   // Changes a value, erases and inserts in the copy only; one out and one in keep its size at
   // 500.
   copy.find("k1")->second = -1;
   copy.erase("k3");
   copy["new"] = 7;
   EXPECT_EQ(map.at("k1"), 1);
   EXPECT_EQ(map.at("k3"), 3);
   EXPECT_FALSE(map.contains("new"));
   EXPECT_EQ(copy.at("k1"), -1);
   EXPECT_FALSE(copy.contains("k3"));
   EXPECT_EQ(copy.size(), 500u);

   Map moved = std::move(copy);
   EXPECT_EQ(moved.at("new"), 7);
   EXPECT_EQ(moved.at("k999"), 999);

   // Shrink below the index threshold and grow again.
   Map small = map;
   for (int i = 1; i < 1000; i += 2) {
      // Erases 499 of the 500 odd keys and leaves k501, an entry from the middle of the order.
      if (i != 501) small.erase("k" + std::to_string(i));
   }
   ASSERT_EQ(small.size(), 1u);
   for (int i = 0; i < 20; ++i) small["s" + std::to_string(i)] = i;
   EXPECT_EQ(small.at("k501"), 501);
   EXPECT_EQ(small.at("s19"), 19);
   EXPECT_EQ(Keys(small).front(), "k501");
   EXPECT_EQ(Keys(small).back(), "s19");
}

TEST(OrderedMapTest, EqualityIgnoresOrder) {
   Map a{{"x", 1}, {"y", 2}};
   Map b{{"y", 2}, {"x", 1}};
   EXPECT_EQ(a, b);
   b["x"] = 3;
   EXPECT_NE(a, b);
   // Puts x back, so the extra key z is the only difference left.
   b["x"] = 1;
   b["z"] = 0;
   EXPECT_NE(a, b);
}

}  // namespace
}  // namespace ZUDiru::Utils

// Trees read by the codec keep their containers in shared chunks; these cases
// take such trees apart in the ways callers do (moving parts out, changing
// them, dropping them on other threads) and check that every part stays
// intact on its own. They are most telling under a memory checker.

#include "core/json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ZUDiru::Utils {
namespace {

using S = JsonSerializer;

// Many chunks' worth: records with nested lists and tables, short and long
// texts and names (long ones own memory of their own).
std::string Records(int count) {
   std::string text = "{\"records\":[";
   for (int i = 0; i < count; ++i) {
      if (i != 0) text += ",";
      std::string n = std::to_string(i);
      text += "{\"id\":" + n + ",\"name\":\"r" + n + "\",\"a_rather_long_member_name\":\"a text long enough to own memory " + n +
              "\",\"point\":[" + n + ".5," + n + "],\"board\":{\"w\":5,\"cells\":[[1,2],[3," + n + "]],\"tags\":[\"x\",\"y\"]}}";
   }
   text += "]}";
   return text;
}

JsonValue Expected(int i) {
   std::string n = std::to_string(i);
   return JsonTable{{"id", i},
                    {"name", "r" + n},
                    {"a_rather_long_member_name", "a text long enough to own memory " + n},
                    {"point", JsonList{static_cast<float>(i) + 0.5f, i}},
                    {"board", JsonTable{{"w", 5}, {"cells", JsonList{JsonList{1, 2}, JsonList{3, i}}}, {"tags", JsonList{"x", "y"}}}}};
}

TEST(JsonMemoryTest, PartsMovedOrCopiedOutOutliveTheTree) {
   constexpr int kCount = 3000;
   std::vector<JsonValue> kept;
   std::vector<JsonValue> boards;
   JsonValue copied;
   {
      JsonValue tree = S::JsonDecode(Records(kCount));
      JsonList* records = tree.Find("records")->AsList();
      ASSERT_NE(records, nullptr);
      ASSERT_EQ(records->size(), static_cast<size_t>(kCount));
      for (int i = 0; i < kCount; i += 97) kept.push_back(std::move((*records)[static_cast<size_t>(i)]));
      for (int i = 1; i < kCount; i += 89) boards.push_back(std::move(*(*records)[static_cast<size_t>(i)].Find("board")));
      copied = (*records)[5];
   }
   for (size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(kept[k], Expected(static_cast<int>(k) * 97)) << k;
   for (size_t k = 0; k < boards.size(); ++k) EXPECT_EQ(boards[k], *Expected(1 + static_cast<int>(k) * 89).Find("board")) << k;
   EXPECT_EQ(copied, Expected(5));
   // Parts dropped one by one, in another order than they were read.
   while (!kept.empty()) {
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(kept.size() / 2));
   }
}

TEST(JsonMemoryTest, ReadContainersCanBeChangedFreely) {
   JsonValue tree = S::JsonDecode(Records(400));
   JsonList& records = *tree.Find("records")->AsList();
   for (size_t i = 0; i < records.size(); ++i) {
      JsonValue& record = records[i];
      switch (i % 5) {
         case 0: record.Find("point")->AsList()->push_back("a long text that now owns memory inside the list"); break;
         case 1: *record.Find("board")->Find("w") = std::string(100, 'w'); break;
         case 2: record.AsTable()->erase("name"); break;
         case 3:
            for (int k = 0; k < 40; ++k) record.AsTable()->insert_or_assign("grown_member_" + std::to_string(k), k);
            break;
         default: (*record.Find("board")->Find("cells")->AsList())[0] = JsonTable{{"swapped", JsonList{1, 2, 3}}}; break;
      }
   }
   records.erase(records.begin() + 10, records.begin() + 200);
   records.push_back(Expected(-1));
   const JsonValue copy = tree;
   EXPECT_EQ(copy, tree);
   std::optional<std::string> written = S::JsonEncode(tree);
   ASSERT_TRUE(written.has_value());
   EXPECT_EQ(S::JsonDecode(*written), tree);

   EXPECT_EQ(records[0].Find("point")->AsList()->back(), JsonValue("a long text that now owns memory inside the list"));
   EXPECT_EQ(*records[1].Find("board")->Find("w"), JsonValue(std::string(100, 'w')));
   EXPECT_EQ(records[2].Find("name"), nullptr);
   EXPECT_EQ(*records[3].Find("grown_member_39"), JsonValue(39));
   EXPECT_EQ(records.back(), Expected(-1));
}

TEST(JsonMemoryTest, TreesReadOnOneThreadCanBeDroppedOnAnother) {
   const std::string text = Records(500);
   constexpr int kThreads = 4;
   constexpr int kRounds = 8;
   std::vector<std::vector<JsonValue>> handed(kThreads);
   std::vector<std::thread> readers;
   for (int t = 0; t < kThreads; ++t) {
      readers.emplace_back([&, t] {
         for (int r = 0; r < kRounds; ++r) handed[t].push_back(S::JsonDecode(text));
      });
   }
   for (auto& reader : readers) reader.join();

   // Each thread drops another thread's trees, halves of the same tree on
   // different threads.
   std::vector<std::thread> droppers;
   for (int t = 0; t < kThreads; ++t) {
      droppers.emplace_back([&, t] {
         for (JsonValue& tree : handed[(t + 1) % kThreads]) {
            JsonList& records = *tree.Find("records")->AsList();
            EXPECT_EQ(records[7], Expected(7));
            records.erase(records.begin(), records.begin() + 250);
         }
      });
   }
   for (auto& dropper : droppers) dropper.join();
   std::vector<std::thread> finishers;
   for (int t = 0; t < kThreads; ++t) {
      finishers.emplace_back([&, t] {
         for (JsonValue& tree : handed[(t + 2) % kThreads]) EXPECT_EQ((*tree.Find("records")->AsList())[0], Expected(250));
         handed[(t + 2) % kThreads].clear();
      });
   }
   for (auto& finisher : finishers) finisher.join();
}

// A later duplicate replaces the earlier value, which goes at once.
TEST(JsonMemoryTest, ReplacedDuplicateMembersAreDroppedOnce) {
   JsonValue tree = S::JsonDecode(R"({"a":[[1],[2]],"b":{"c":[3]},"a":[[4]],"b":{"d":[]}})");
   EXPECT_EQ(tree, JsonValue(JsonTable{{"a", JsonList{JsonList{4}}}, {"b", JsonTable{{"d", JsonList{}}}}}));
   JsonValue a = std::move(*tree.Find("a"));
   tree = JsonValue();
   EXPECT_EQ(a, JsonValue(JsonList{JsonList{4}}));
}

}  // namespace
}  // namespace ZUDiru::Utils

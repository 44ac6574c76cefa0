/*
 * Covers the list, array, weighted-collection and sequence helpers, with most edge cases in one
 * table whose rows return their result as text. A row also names the error line it should log, or
 * none, so silent fallbacks are told apart from reported ones. The remaining tests cover what a
 * table can't show: repeatable random picks, the spread of weighted picks, and lists of scene
 * objects that are destroyed while still listed. They share the engine's global random generator
 * and seed it where the exact sequence or the spread matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/utils/collections/ArrayExt.h"
#include "core/debug/Debugger.h"
#include "core/utils/collections/IEnumerableExt.h"
#include "core/utils/collections/ListExtensions.h"
#include "core/utils/collections/WeightedCollection.h"
#include "engine/math/Random.h"
#include "tests/engine/runtime/EngineFixture.h"

using ZUDiru::Debugging::Debugger;
using VLGameplay::ArrayExt;
using Strings = std::vector<std::string>;

namespace {

// Commas stand between elements, so an empty element shows as a gap, as in "a,b,,c". A list
// holding one empty string looks the same as an empty list, which is why the "InsertAt empty" row
// compares the size instead.
std::string Join(const Strings& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + list[i];
    return out;
}

// Constant and shared by many rows; a row that changes a list in place works on its own copy.
const Strings kAbc = {"a", "b", "c"};

// The base class is set up first and torn down last, so the engine is there for as long as the
// debugger is in use.
class ListTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Debugger::ResetForTests();
        // The callback writes into this fixture, so TearDown resets the debugger while lines still
        // exists.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Debugger::ResetForTests();
        EngineTest::TearDown();
    }
    std::vector<std::string> lines;
};

TEST_F(ListTest, EdgeCases) {
    // run turns results of different types into text so that they fit one table.
    struct Case {
        const char* name;
        std::function<std::string()> run;
        std::string expected;
        std::string error;  // the one error line expected, if any
    };
    // Numbers and booleans are joined without separators: "01-1" from WrapIndex reads 0, 1, -1, so
    // an index equal to the count wraps to 0 and a negative one passes through. End positions are
    // exclusive: Split(1, 3) gives b and c. Out-of-range handling differs by helper: Split logs an
    // error and returns nothing, Fill leaves the list alone silently, and InsertAt, Swap and
    // ClampIndex move the index into range. Where no weight can decide, because the weights are
    // zero, too few or absent, the first element is picked.
    const std::vector<Case> cases = {
        {"Pop takes the last element", [] { Strings l{"a", "b", "a"}; auto p = ListExtensions::Pop(l); return p + "|" + Join(l); }, "a|a,b", ""},
        {"Pop on empty", [] { Strings l; return "[" + ListExtensions::Pop(l) + "]"; }, "[]", ""},
        {"GetRandom on empty", [] { return "[" + ListExtensions::GetRandom(Strings{}) + "]"; }, "[]", ""},
        {"LastItem", [] { return ListExtensions::LastItem(kAbc) + "[" + ListExtensions::LastItem(Strings{}) + "]"; }, "c[]", ""},
        {"CheckList", [] { return std::to_string(ListExtensions::CheckList(kAbc)) + std::to_string(ListExtensions::CheckList(Strings{})); }, "10", ""},
        {"Split middle", [] { return Join(ListExtensions::Split(kAbc, 1, 3)); }, "b,c", ""},
        {"Split start == end", [] { return Join(ListExtensions::Split(kAbc, 2, 2)); }, "", ""},
        {"Split past the end", [] { return Join(ListExtensions::Split(kAbc, 0, 4)); }, "", "Start or end out of range of list."},
        {"Split negative start", [] { return Join(ListExtensions::Split(kAbc, -1, 2)); }, "", "Start or end out of range of list."},
        {"Fill to count", [] { Strings l = kAbc; ListExtensions::Fill(l, "x", 1, 3); return Join(l); }, "a,x,x", ""},
        {"Fill past count", [] { Strings l = kAbc; ListExtensions::Fill(l, "x", 1, 4); return Join(l); }, "a,b,c", ""},
        {"Fill negative start", [] { Strings l = kAbc; ListExtensions::Fill(l, "x", -1, 1); return Join(l); }, "a,b,c", ""},
        {"Fill all", [] { Strings l = kAbc; ListExtensions::Fill(l, "x"); return Join(l); }, "x,x,x", ""},
        {"WrapIndex", [] { return std::to_string(ListExtensions::WrapIndex(kAbc, 3)) + std::to_string(ListExtensions::WrapIndex(kAbc, 1)) + std::to_string(ListExtensions::WrapIndex(kAbc, -1)); }, "01-1", ""},
        {"ClampIndex", [] { return std::to_string(ListExtensions::ClampIndex(kAbc, 8)) + std::to_string(ListExtensions::ClampIndex(Strings(5), 2)); }, "22", ""},
        {"IsValidIndex", [] { return std::to_string(ListExtensions::IsValidIndex(kAbc, -1)) + std::to_string(ListExtensions::IsValidIndex(kAbc, 0)) + std::to_string(ListExtensions::IsValidIndex(kAbc, 3)); }, "010", ""},
        {"RemoveDuplicates keeps first occurrences", [] { Strings l{"a", "b", "a", "c", "b"}; ListExtensions::RemoveDuplicates(l); return Join(l); }, "a,b,c", ""},
        {"AddIfUnique", [] { Strings l = kAbc; bool x = ListExtensions::AddIfUnique(l, "b"); bool y = ListExtensions::AddIfUnique(l, "d"); return std::to_string(x) + std::to_string(y) + Join(l); }, "01a,b,c,d", ""},
        {"Push and Unshift count", [] { Strings l = kAbc; int32_t n = ListExtensions::Push(l, "d"); int32_t m = ListExtensions::Unshift(l, "z"); return std::to_string(n) + std::to_string(m) + Join(l); }, "45z,a,b,c,d", ""},
        {"Concatenate with itself", [] { Strings l{"a", "b"}; return Join(ListExtensions::Concatenate(l, l)); }, "a,b,a,b", ""},
        {"ConcatAndClear", [] { Strings l{"a"}; Strings m{"b", "c"}; ListExtensions::ConcatAndClear(l, m); return Join(l) + "|" + Join(m); }, "a,b,c|", ""},
        {"Find first and where", [] { auto isNotA = [](const std::string& s) { return s != "a"; }; return ListExtensions::VLFindFirstOrDefault(kAbc, isNotA) + "|" + Join(ListExtensions::VLWhere(kAbc, isNotA)); }, "b|b,c", ""},
        {"Contains text", [] { return std::to_string(ListExtensions::Contains(kAbc, "c")) + std::to_string(ListExtensions::Contains(kAbc, "C")); }, "10", ""},
        {"Excluding an index past the count", [] { return ListExtensions::GetRandomExcluding(kAbc, 5); }, "a", "excludeIndex is greater than the count of the list"},
        {"Excluding an index of a one-element list", [] { return "[" + ListExtensions::GetRandomExcluding(Strings{"a"}, 5) + "]"; }, "[]", ""},
        {"Excluding every element", [] { return "[" + ListExtensions::GetRandomExcluding(kAbc, kAbc) + "]"; }, "[]", ""},
        {"Excluding by predicate, none left", [] { return "[" + ListExtensions::GetRandomExcluding(kAbc, [](const std::string&) { return false; }) + "]"; }, "[]", ""},
        {"Weights all zero", [] { return ListExtensions::GetRandomWithWeights(kAbc, std::vector<float>{0, 0, 0}); }, "a", ""},
        {"Weights shorter than the list", [] { return ListExtensions::GetRandomWithWeights(kAbc, std::vector<float>{0}); }, "a", ""},
        {"Weights empty", [] { return ListExtensions::GetRandomWithWeights(kAbc, std::vector<float>{}); }, "a", ""},
        {"Weights on an empty list", [] { return "[" + ListExtensions::GetRandomWithWeights(Strings{}, std::array<float, 2>{1, 1}) + "]"; }, "[]", ""},
        {"InsertAt past the end", [] { return Join(ArrayExt::InsertAt(kAbc, 3)); }, "a,b,,c", ""},
        {"InsertAt negative", [] { return Join(ArrayExt::InsertAt(kAbc, -2)); }, ",a,b,c", ""},
        {"InsertAt empty", [] { return std::to_string(ArrayExt::InsertAt(Strings{}, 4).size()); }, "1", ""},
        {"Swap clamps", [] { Strings l = kAbc; return Join(ArrayExt::Swap(l, 0, 9)); }, "c,b,a", ""},
        {"Add, AddRange, Remove", [] { return Join(ArrayExt::Add(kAbc, "d")) + "|" + Join(ArrayExt::AddRange(kAbc, Strings{"x"})) + "|" + Join(ArrayExt::Remove(kAbc, "b")) + "|" + Join(ArrayExt::Remove(kAbc, "q")); }, "a,b,c,d|a,b,c,x|a,c|a,b,c", ""},
        {"IndexOf", [] { return std::to_string(ArrayExt::IndexOf(kAbc, "c")) + std::to_string(ArrayExt::IndexOf(kAbc, "q")); }, "2-1", ""},
        {"RemoveAt out of range", [] { return Join(ArrayExt::RemoveAt(kAbc, 3)); }, "a,b,c", "RemoveAt index 3 is out of range of the array."},
        {"SubArray clamps its length", [] { return Join(ArrayExt::SubArray(kAbc, 1, 9)) + "|" + Join(ArrayExt::SubArray(kAbc, 1, -2)); }, "b,c|", ""},
        {"SubArray past the end", [] { return Join(ArrayExt::SubArray(kAbc, 4, 1)); }, "", "SubArray index 4 is out of range of the array."},
        {"Array RemoveDuplicates", [] { return Join(ArrayExt::RemoveDuplicates(Strings{"b", "a", "b"})); }, "b,a", ""},
        {"Spawn probabilities", [] {
             WeightedCollection<std::string> w;
             // The weights add up to 4, so index 1 has 3 / 4 = 0.75 and index 2 has 0 / 4 = 0.
             // Index 9 doesn't exist and also gives 0.
             w.SetElements({{"a", 1}, {"b", 3}, {"c", 0}});
             WeightedCollection<std::string> balanced;
             // 1 and -1 cancel out, which brings the total to 0 without the collection being
             // empty.
             balanced.SetElements({{"a", 1}, {"b", -1}});
             std::string out;
             // A total of 0 gives 0 rather than a division by zero.
             for (float p : {w.CalculateSpawnProbability(1), w.CalculateSpawnProbability(2), w.CalculateSpawnProbability(9),
                             balanced.CalculateSpawnProbability(0), balanced.CalculateSpawnProbability(1)})
                 out += std::to_string(p) + " ";
             return out;
         }, "0.750000 0.000000 0.000000 0.000000 0.000000 ", ""},
        {"Weighted element of an empty collection", [] { return "[" + WeightedCollection<std::string>().GetRandomElement() + "]"; }, "[]", ""},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, as the expected texts alone would not identify
        // the row.
        SCOPED_TRACE(c.name);
        // Lines from the previous row would otherwise be counted against this one.
        lines.clear();
        // This has to come before the check of the lines, since calling run is what produces them.
        EXPECT_EQ(c.run(), c.expected);
        // Comparing the whole vector also fails when the right error is logged twice or comes with
        // another line.
        if (c.error.empty()) EXPECT_TRUE(lines.empty());
        else EXPECT_EQ(lines, std::vector<std::string>{"ERROR DEFAULT :: " + c.error});
    }
}

TEST_F(ListTest, PicksComeFromTheSeededGlobalGenerator) {
    // Seeds, shuffles and then draws eight times, so one text captures both kinds of random use.
    // Two equal runs show that nothing draws from a source outside the seeded generator.
    auto run = [] {
        engine::Random::InitState(1234);
        Strings deck = {"a", "b", "c", "d", "e", "f"};
        ListExtensions::Shuffle(deck);
        std::string picks = Join(deck) + "|";
        for (int i = 0; i < 8; ++i) picks += ListExtensions::GetRandomExcluding(deck, Strings{"a"});
        return picks;
    };
    EXPECT_EQ(run(), run());

    // Exclusion tries each element once: three elements, three draws.
    engine::Random::InitState(7);
    EXPECT_EQ(ListExtensions::GetRandomExcluding(kAbc, kAbc), "");
    // The next number reveals how far the call has advanced the generator.
    const uint32_t afterCall = engine::Random::NextUInt();
    // Replays the expected draws from the same seed. The range shrinks from 3 to 2 to 1 as
    // rejected elements drop out, and the last draw is made although one candidate is left.
    // Skipping it in the helper would shift later random results and fail the comparison.
    engine::Random::InitState(7);
    engine::Random::Range(0, 3);
    engine::Random::Range(0, 2);
    engine::Random::Range(0, 1);
    EXPECT_EQ(engine::Random::NextUInt(), afterCall);

    // Covers the three ways to exclude: by a list of values, by index, where 1 is "b", and by
    // predicate. The predicate works the other way round from the other two: it names the elements
    // that may be picked, so s == "c" leaves c as the sole result. Repeating the picks makes it
    // very unlikely that a broken exclusion passes by luck.
    for (int i = 0; i < 200; ++i) {
        EXPECT_NE(ListExtensions::GetRandomExcluding(kAbc, Strings{"b"}), "b");
        EXPECT_NE(ListExtensions::GetRandomExcluding(kAbc, 1), "b");
        EXPECT_EQ(ListExtensions::GetRandomExcluding(kAbc, [](const std::string& s) { return s == "c"; }), "c");
    }
}

TEST_F(ListTest, WeightedPicksFollowTheWeights) {
    engine::Random::InitState(99);
    int second = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
        if (ListExtensions::GetRandomWithWeights(Strings{"a", "b"}, std::vector<float>{1, 3}) == "b") ++second;
    // Weights 1 and 3 should give "b" in 3000 of 4000 draws. The standard deviation is about 27,
    // so a margin of 150 tolerates chance but would catch equal weighting, which gives about 2000.
    EXPECT_NEAR(second, draws * 3 / 4, 150);

    // Edited in place without a fresh snapshot: the pick still sees every element.
    WeightedCollection<std::string> collection;
    // Elements hands out the collection's own list, so the new entry goes in directly and not
    // through SetElements.
    collection.Elements().push_back({"only", 2.0f});
    EXPECT_EQ(collection.GetRandomElement(), "only");
    EXPECT_EQ(collection.Count(), 1);
    // any_cast needs the exact stored type and throws on a mismatch, so this also checks that the
    // element is held as a std::string.
    EXPECT_EQ(std::any_cast<std::string>(collection.GetRawElement(0)), "only");
    // An index past the end gives an empty any instead of an error.
    EXPECT_FALSE(collection.GetRawElement(1).has_value());
}

TEST_F(ListTest, SceneObjectListsAreCheckedAndDestroyed) {
    std::vector<engine::Handle<engine::GameObject>> objects = {
        engine::GameObject::Create("One"), engine::GameObject::Create("Gone"), engine::GameObject::Create("Two")};
    EXPECT_TRUE(ListExtensions::AreAllItemsValid(objects));
    // The list keeps its three slots; the middle handle now refers to a destroyed object, which is
    // what makes the validity check fail.
    engine::Object::DestroyImmediate(objects[1].get());
    EXPECT_FALSE(ListExtensions::AreAllItemsValid(objects));
    // The search takes a plain object pointer and must get past the dead handle at index 1 to
    // reach "Two".
    EXPECT_TRUE(ListExtensions::Contains(objects, objects[2].get()));

    // The dead slot is reported by its index and doesn't stop the loop, so "Two" behind it is
    // destroyed as well.
    ListExtensions::DestroyAllAndClear(objects);
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(lines, std::vector<std::string>{"ERROR DEFAULT :: Item: 1 was null."});
    // A frame passes before the lookups, so that destruction put off to the end of a frame has
    // taken place.
    Frames(1);
    EXPECT_FALSE(engine::GameObject::Find("One"));
    EXPECT_FALSE(engine::GameObject::Find("Two"));

    int sum = 0;
    // Each step shifts the digits seen so far, giving 1, 12 and 123, so the result proves the
    // order of the visits as well as their number.
    VLGameplay::IEnumerableExt::ForEach(std::vector<int>{1, 2, 3}, [&sum](int v) { sum = sum * 10 + v; });
    EXPECT_EQ(sum, 123);
}

}  // namespace

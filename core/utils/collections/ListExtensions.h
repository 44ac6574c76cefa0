#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/utils/TypeName.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/math/Random.h"

// Operations over lists. "List" is any random-access sized range
// (std::vector, std::array, std::span, std::deque); operations that grow or
// shrink take a std::vector. Random picks draw from the engine's global
// generator, so a seeded generator gives the same picks. A missing element
// reads as the element type's default (null for handles and pointers).
namespace ListExtensionsDetail {

template <class L>
concept IndexableList = std::ranges::random_access_range<L> && std::ranges::sized_range<L>;

template <class L>
using Element = std::ranges::range_value_t<L>;

template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<T*> : std::true_type {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<engine::Handle<T>> : std::true_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {};

// Whether a value is a missing reference (handles, pointers, optionals); never for plain values.
template <class T>
bool IsNull(const T& value) {
    if constexpr (!IsNullable<T>::value) return false;
    else if constexpr (std::is_pointer_v<T>) return value == nullptr;
    else if constexpr (requires { value.has_value(); }) return !value.has_value();
    else return value.get() == nullptr;
}

template <class T>
std::string TextOf(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
        return value.ToString();
    } else if constexpr (requires { value->name(); }) {
        return std::string(value->name());
    } else if constexpr (requires(std::ostream& os) { os << value; } && !IsNullable<T>::value) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        return ZUDiru::Utils::DemangledTypeName(typeid(T));
    }
}

template <class T>
concept Hashable = requires(const T& value) {
    { std::hash<T>{}(value) } -> std::convertible_to<size_t>;
};

template <class T>
std::vector<T> FirstOccurrences(const std::vector<T>& source) {
    std::vector<T> survivors;
    survivors.reserve(source.size());
    if constexpr (Hashable<T>) {
        std::unordered_set<T> seen;
        for (const T& item : source)
            if (seen.insert(item).second) survivors.push_back(item);
    } else {
        for (const T& item : source)
            if (std::find(survivors.begin(), survivors.end(), item) == survivors.end()) survivors.push_back(item);
    }
    return survivors;
}

void LogError(const std::string& text);
void LogLine(const std::string& text, int32_t system, int32_t colour);

}  // namespace ListExtensionsDetail

class ListExtensions {
    template <class L>
    using Element = ListExtensionsDetail::Element<L>;

    template <class L>
    static int32_t CountOf(const L& list) {
        return static_cast<int32_t>(std::ranges::size(list));
    }

public:
    static constexpr int32_t MAX_ITERATION_MULT = 100;

    // Index permutation shared by GetRandomExcluding(list, collection); grows, never shrinks.
    static inline std::vector<int32_t> s_randExcludingIndexCache = std::vector<int32_t>(50);

    template <ListExtensionsDetail::IndexableList L>
    static Element<L> GetRandom(const L& list) {
        const int32_t count = CountOf(list);
        if (count == 0) return Element<L>{};
        return list[engine::Random::Range(0, count)];
    }

    // A uniform pick among the elements equal to no member of exclude; default when none is.
    // Tries each element at most once. Not reentrant (shared index cache).
    template <ListExtensionsDetail::IndexableList L, std::ranges::input_range E>
        requires(!std::is_invocable_v<const E&, const Element<L>&>)
    static Element<L> GetRandomExcluding(const L& list, const E& exclude) {
        const int32_t count = CountOf(list);
        if (count == 0) return Element<L>{};
        std::vector<int32_t>& cache = s_randExcludingIndexCache;
        if (static_cast<int32_t>(cache.size()) < count) cache.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) cache[static_cast<size_t>(i)] = i;
        for (int32_t n = count; n > 0; --n) {
            const int32_t a = engine::Random::Range(0, n);
            const auto& candidate = list[cache[static_cast<size_t>(a)]];
            bool excluded = false;
            for (const auto& member : exclude) {
                if (member == candidate) {
                    excluded = true;
                    break;
                }
            }
            if (!excluded) return candidate;
            std::swap(cache[static_cast<size_t>(a)], cache[static_cast<size_t>(n - 1)]);
        }
        return Element<L>{};
    }

    // An element at another index than excludeIndex; default for fewer than two elements.
    template <ListExtensionsDetail::IndexableList L>
    static Element<L> GetRandomExcluding(const L& list, int32_t excludeIndex) {
        const int32_t count = CountOf(list);
        if (count < 2) return Element<L>{};
        if (excludeIndex >= count) {
            ListExtensionsDetail::LogError("excludeIndex is greater than the count of the list");
            return list[0];
        }
        const int64_t budget = static_cast<int64_t>(count) * MAX_ITERATION_MULT;
        int32_t a = 0;
        for (int64_t draw = 0; draw < budget; ++draw) {
            a = engine::Random::Range(0, count);
            if (a != excludeIndex) return list[a];
        }
        ListExtensionsDetail::LogError("Exceeded maxIterationCount. Item returned is not unique");
        return list[a];
    }

    // A uniform pick among the elements that match; default when none does.
    template <ListExtensionsDetail::IndexableList L, class F>
        requires std::predicate<const F&, const Element<L>&>
    static Element<L> GetRandomExcluding(const L& list, const F& match) {
        if (CountOf(list) == 0) return Element<L>{};
        return GetRandom(VLWhere(list, match));
    }

    // A pick weighted by weights[i] for list[i]; a draw on a boundary goes to the
    // earlier element, all-zero weights give the first. Weights past the
    // list's end count towards the total only.
    template <ListExtensionsDetail::IndexableList L, ListExtensionsDetail::IndexableList W>
    static Element<L> GetRandomWithWeights(const L& list, const W& weights) {
        const int32_t count = CountOf(list);
        if (count == 0) return Element<L>{};
        float total = 0.0f;
        for (const auto& w : weights) total += static_cast<float>(w);
        const float r = engine::Random::Range(0.0f, total);
        const int32_t paired = std::min(count, CountOf(weights));
        float s = 0.0f;
        for (int32_t j = 0; j < paired; ++j) {
            s += static_cast<float>(weights[j]);
            if (r <= s) return list[j];
        }
        return list[0];
    }

    template <ListExtensionsDetail::IndexableList L>
    static bool CheckList(const L& list) {
        return CountOf(list) > 0;
    }

    template <ListExtensionsDetail::IndexableList L, class F>
        requires std::predicate<const F&, const Element<L>&>
    static Element<L> VLFindFirstOrDefault(const L& list, const F& match) {
        for (const auto& item : list)
            if (match(item)) return item;
        return Element<L>{};
    }

    template <ListExtensionsDetail::IndexableList L, class F>
        requires std::predicate<const F&, const Element<L>&>
    static std::vector<Element<L>> VLWhere(const L& list, const F& match) {
        std::vector<Element<L>> found;
        for (const auto& item : list)
            if (match(item)) found.push_back(item);
        return found;
    }

    template <ListExtensionsDetail::IndexableList L>
    static Element<L> LastItem(const L& list) {
        const int32_t count = CountOf(list);
        if (count == 0) return Element<L>{};
        return list[count - 1];
    }

    // Uniform permutation in place (Fisher-Yates from the back).
    template <ListExtensionsDetail::IndexableList L>
    static void Shuffle(L& list) {
        const int32_t count = CountOf(list);
        for (int32_t i = count - 1; i >= 1; --i) {
            const int32_t j = engine::Random::Range(0, i + 1);
            std::ranges::iter_swap(std::ranges::begin(list) + i, std::ranges::begin(list) + j);
        }
    }

    template <class T, std::ranges::input_range R>
    static std::vector<T>& Concatenate(std::vector<T>& list, const R& listToAdd) {
        if (static_cast<const void*>(&list) == static_cast<const void*>(&listToAdd)) {
            const std::vector<T> copy = list;  // appending a vector to itself must not read while it grows
            list.insert(list.end(), copy.begin(), copy.end());
        } else {
            list.insert(list.end(), std::ranges::begin(listToAdd), std::ranges::end(listToAdd));
        }
        return list;
    }

    // Moves the elements of listToAdd to the end of list. The same list on both sides: nothing.
    template <class T>
    static void ConcatAndClear(std::vector<T>& list, std::vector<T>& listToAdd) {
        if (&list == &listToAdd) return;
        list.insert(list.end(), listToAdd.begin(), listToAdd.end());
        listToAdd.clear();
    }

    template <class T, class U>
    static void Fill(std::vector<T>& list, const U& item) {
        std::fill(list.begin(), list.end(), item);
    }

    // Positions start to end inclusive, stopping at the list's end; nothing
    // when start or end is past the count or start is negative.
    template <ListExtensionsDetail::IndexableList L, class U>
    static void Fill(L& list, const U& item, int32_t start, int32_t end) {
        const int32_t count = CountOf(list);
        if (start < 0 || start > count || end > count) return;
        for (int32_t i = start; i <= end && i < count; ++i) list[i] = item;
    }

    // Keeps the first occurrence of each value, in order.
    template <class T>
    static void RemoveDuplicates(std::vector<T>& list) {
        std::vector<T> survivors = ListExtensionsDetail::FirstOccurrences(list);
        list.clear();
        list.insert(list.end(), survivors.begin(), survivors.end());
    }

    // One line per present element, in its text form.
    template <ListExtensionsDetail::IndexableList L>
    static void DebugLog(const L& list, int32_t system, int32_t colour = 0) {
        for (const auto& item : list)
            if (!ListExtensionsDetail::IsNull(item))
                ListExtensionsDetail::LogLine(ListExtensionsDetail::TextOf(item), system, colour);
    }

    template <class T, class U>
    static int32_t Push(std::vector<T>& list, U&& item) {
        list.push_back(std::forward<U>(item));
        return CountOf(list);
    }

    // Removes and returns the last element; default for an empty list.
    template <class T>
    static T Pop(std::vector<T>& list) {
        if (list.empty()) return T{};
        T last = std::move(list.back());
        list.pop_back();
        return last;
    }

    template <class T, class U>
    static int32_t Unshift(std::vector<T>& list, U&& item) {
        list.insert(list.begin(), std::forward<U>(item));
        return CountOf(list);
    }

    // The elements at positions start to end - 1.
    template <ListExtensionsDetail::IndexableList L>
    static std::vector<Element<L>> Split(const L& list, int32_t start, int32_t end) {
        const int32_t count = CountOf(list);
        if (start < 0 || start > count || end > count) {
            ListExtensionsDetail::LogError("Start or end out of range of list.");
            return {};
        }
        if (start >= end) return {};
        return std::vector<Element<L>>(std::ranges::begin(list) + start, std::ranges::begin(list) + end);
    }

    // index below the count (negatives included) as it is, else 0.
    template <ListExtensionsDetail::IndexableList L>
    static int32_t WrapIndex(const L& list, int32_t index) {
        return index < CountOf(list) ? index : 0;
    }

    // index at or past the count becomes the last index; others pass unchanged.
    template <ListExtensionsDetail::IndexableList L>
    static int32_t ClampIndex(const L& list, int32_t index) {
        const int32_t count = CountOf(list);
        return index >= count ? count - 1 : index;
    }

    template <ListExtensionsDetail::IndexableList L>
    static bool IsValidIndex(const L& list, int32_t index) {
        return index >= 0 && index < CountOf(list);
    }

    template <class T, class U>
    static bool AddIfUnique(std::vector<T>& list, U&& element) {
        if (std::find(list.begin(), list.end(), element) != list.end()) return false;
        list.push_back(std::forward<U>(element));
        return true;
    }

    // Strings compare by their bytes; handles and pointers by identity.
    template <ListExtensionsDetail::IndexableList L, class U>
    static bool Contains(const L& list, const U& element) {
        for (const auto& item : list)
            if (item == element) return true;
        return false;
    }

    // Whether no element is missing or destroyed (true for an empty list).
    template <ListExtensionsDetail::IndexableList L>
    static bool AreAllItemsValid(const L& list) {
        for (const auto& item : list)
            if (ListExtensionsDetail::IsNull(item)) return false;
        return true;
    }

    // Destroys (at the end of the frame) every live object, last first, then empties the list.
    template <class H>
    static void DestroyAllAndClear(std::vector<H>& list) {
        for (int32_t i = CountOf(list) - 1; i >= 0; --i) {
            auto& item = list[static_cast<size_t>(i)];
            if (ListExtensionsDetail::IsNull(item)) {
                ListExtensionsDetail::LogError("Item: " + std::to_string(i) + " was null.");
                continue;
            }
            if constexpr (std::is_pointer_v<H>) engine::Object::Destroy(item);
            else engine::Object::Destroy(item.get());
        }
        list.clear();
    }
};

#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/utils/collections/ListExtensions.h"

namespace VLGameplay {

// Operations over fixed-size arrays (held in std::vector). All but Swap
// return a new array and leave the source untouched.
class ArrayExt {
public:
    ArrayExt() = delete;

    template <class T, class U>
    static std::vector<T> Add(const std::vector<T>& source, U&& item) {
        std::vector<T> result;
        result.reserve(source.size() + 1);
        result.insert(result.end(), source.begin(), source.end());
        result.push_back(std::forward<U>(item));
        return result;
    }

    template <class T>
    static std::vector<T> AddRange(const std::vector<T>& source, const std::vector<T>& items) {
        std::vector<T> result;
        result.reserve(source.size() + items.size());
        result.insert(result.end(), source.begin(), source.end());
        result.insert(result.end(), items.begin(), items.end());
        return result;
    }

    // First position of a present element equal to item; -1 when none is or item is missing.
    template <class T, class U>
    static int32_t IndexOf(const std::vector<T>& source, const U& item) {
        if (ListExtensionsDetail::IsNull(item)) return -1;
        for (size_t i = 0; i < source.size(); ++i)
            if (!ListExtensionsDetail::IsNull(source[i]) && source[i] == item) return static_cast<int32_t>(i);
        return -1;
    }

    // One longer, with a default element at index clamped into [0, length - 1]
    // (so an index at or past the end puts it before the last element).
    template <class T>
    static std::vector<T> InsertAt(const std::vector<T>& source, int32_t index) {
        if (source.empty()) return std::vector<T>(1);
        const int32_t last = static_cast<int32_t>(source.size()) - 1;
        const size_t p = static_cast<size_t>(std::clamp(index, 0, last));
        std::vector<T> result;
        result.reserve(source.size() + 1);
        result.insert(result.end(), source.begin(), source.begin() + static_cast<std::ptrdiff_t>(p));
        result.push_back(T{});
        result.insert(result.end(), source.begin() + static_cast<std::ptrdiff_t>(p), source.end());
        return result;
    }

    // Without the first occurrence of item; the source itself when it is absent.
    template <class T, class U>
    static std::vector<T> Remove(const std::vector<T>& source, const U& item) {
        const int32_t index = IndexOf(source, item);
        if (index < 0) return source;
        return RemoveAt(source, index);
    }

    // One shorter, without the element at index; an index outside the array
    // gives an unchanged copy and an error line.
    template <class T>
    static std::vector<T> RemoveAt(const std::vector<T>& source, int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= source.size()) {
            ListExtensionsDetail::LogError("RemoveAt index " + std::to_string(index) + " is out of range of the array.");
            return source;
        }
        std::vector<T> result;
        result.reserve(source.size() - 1);
        result.insert(result.end(), source.begin(), source.begin() + index);
        result.insert(result.end(), source.begin() + index + 1, source.end());
        return result;
    }

    // First occurrences, in order.
    template <class T>
    static std::vector<T> RemoveDuplicates(const std::vector<T>& source) {
        return ListExtensionsDetail::FirstOccurrences(source);
    }

    // The elements from index on, at most length of them; an index outside
    // [0, length] gives an empty array and an error line.
    template <class T>
    static std::vector<T> SubArray(const std::vector<T>& data, int32_t index, int32_t length) {
        const int32_t size = static_cast<int32_t>(data.size());
        if (index < 0 || index > size) {
            ListExtensionsDetail::LogError("SubArray index " + std::to_string(index) + " is out of range of the array.");
            return {};
        }
        const int32_t taken = std::clamp(length, 0, size - index);
        return std::vector<T>(data.begin() + index, data.begin() + index + taken);
    }

    // Exchanges the elements at the two positions (each clamped into the array) in place.
    template <class T>
    static std::vector<T>& Swap(std::vector<T>& source, int32_t index, int32_t with) {
        if (source.empty()) return source;
        const int32_t last = static_cast<int32_t>(source.size()) - 1;
        using std::swap;
        swap(source[static_cast<size_t>(std::clamp(index, 0, last))],
             source[static_cast<size_t>(std::clamp(with, 0, last))]);
        return source;
    }
};

}  // namespace VLGameplay

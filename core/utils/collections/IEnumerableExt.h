#pragma once

#include <ranges>
#include <utility>

namespace VLGameplay {

class IEnumerableExt {
public:
    IEnumerableExt() = delete;

    // Runs action on every element in enumeration order.
    template <std::ranges::input_range R, class F>
    static void ForEach(R&& sequence, F&& action) {
        for (auto&& item : sequence) action(item);
    }
};

}  // namespace VLGameplay

#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers and masks over them. Layers 0, 1, 2, 4 and 5 carry
// the built-in names "Default", "TransparentFX", "Ignore Raycast", "Water" and
// "UI"; the others are unnamed until the game names them. Engine::Reset
// restores the built-in table.
struct LayerMask {
    static constexpr int32_t kLayerCount = 32;
    static constexpr int32_t kEverything = -1;
    static constexpr int32_t kNothing = 0;

    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t mask) : value(mask) {}
    constexpr operator int32_t() const { return value; }
    constexpr bool Contains(int32_t layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (int32_t(1) << layer)) != 0;
    }

    // -1 for a name no layer has (also for the empty name).
    static int32_t NameToLayer(std::string_view name);
    // "" for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int32_t layer);
    // The mask of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int32_t GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    // Names a non-built-in layer ("" clears it). Refused (false, warning) for a
    // built-in layer, a layer outside 0..31, or a name another layer has.
    static bool SetLayerName(int32_t layer, std::string_view name);
    static void ResetNames();
};

}  // namespace engine

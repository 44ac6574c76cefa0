/*
 * Keeps one table of layer names for the whole process and translates between names, layer numbers
 * and bit masks. The lookups read the table through Names; SetLayerName changes one entry after
 * its checks, and ResetNames overwrites the whole table. An empty string marks an unnamed layer.
 */
#include "engine/scene/LayerMask.h"

#include <array>

#include "engine/runtime/Log.h"

namespace engine {

namespace {

bool IsBuiltIn(int32_t layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }

std::array<std::string, LayerMask::kLayerCount> BuiltInNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltInNames();
    return names;
}

}  // namespace

int32_t LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test "" would match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int32_t i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int32_t layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int32_t mask = 0;
    for (std::string_view name : names) {
        int32_t layer = NameToLayer(name);
        // The shift is unsigned so that layer 31 can reach the top bit. "Default" and "UI"
        // together give 1 | 32 = 33.
        if (layer >= 0) mask |= static_cast<int32_t>(1u << layer);
    }
    return mask;
}

bool LayerMask::SetLayerName(int32_t layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Warning("LayerMask.SetLayerName: no layer " + std::to_string(layer));
        return false;
    }
    if (IsBuiltIn(layer)) {
        Log::Warning("LayerMask.SetLayerName: layer " + std::to_string(layer) + " is built in");
        return false;
    }
    // An empty name yields -1 here, so several layers can be cleared; giving a layer the name it
    // already has also passes.
    int32_t holder = NameToLayer(name);
    if (holder >= 0 && holder != layer) {
        Log::Warning("LayerMask.SetLayerName: the name '" + std::string(name) + "' is taken by layer " +
                     std::to_string(holder));
        return false;
    }
    Names()[layer] = std::string(name);
    return true;
}

void LayerMask::ResetNames() { Names() = BuiltInNames(); }

}  // namespace engine

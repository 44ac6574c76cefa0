#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/GameSettingsProperties.h"

// What the settings adapters share: each adapter copies the values of its
// LiveOps model once, in its constructor, and keeps nothing of the model.
namespace VLGameSettings::Adapters {

inline Text ToText(const std::string& text) { return Text(text); }

inline int64_t Widen(int32_t value) { return value; }

inline float ToFloat(int32_t value) { return static_cast<float>(value); }

// A tree's own copy of a model's array, so no two trees (and no model) share one.
template <class T>
List<T> CopyList(const std::vector<T>& items) {
    return MakeList(std::vector<T>(items));
}

inline List<Text> CopyTexts(const std::vector<std::string>& items) {
    std::vector<Text> texts;
    texts.reserve(items.size());
    for (const std::string& item : items) texts.emplace_back(item);
    return MakeList(std::move(texts));
}

// A nested section over a sub-model, which may be absent: the section is
// there either way, with default values when the sub-model is missing.
template <class Adapter, class Model>
Section<typename Adapter::SectionType> Adapt(const std::shared_ptr<const Model>& model) {
    return std::make_shared<const Adapter>(model);
}

// One section per entry of a model list, in its order; an entry that does
// not resolve keeps its place with default values.
template <class Adapter, class Model>
List<Section<typename Adapter::SectionType>> AdaptEach(const std::vector<std::shared_ptr<const Model>>& models) {
    std::vector<Section<typename Adapter::SectionType>> sections;
    sections.reserve(models.size());
    for (const auto& model : models) sections.push_back(Adapt<Adapter>(model));
    return MakeList(std::move(sections));
}

}  // namespace VLGameSettings::Adapters

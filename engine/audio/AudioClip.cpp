/*
 * Builds clip objects from plain numbers, from a recipe or from a JSON description. Load reads and
 * checks the text, then ends in one of the two Create overloads: one keeps just the timing
 * numbers, the other also attaches the recipe. A recipe is not rendered until pcm() is first
 * called, and the samples then stay with the clip.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/runtime/Log.h"
#include "engine/scene/JsonNode.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// "Audio/Clips/Swoosh" gives "Swoosh"; a path without a slash comes back whole.
std::string LastComponent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds, int32_t frequency, int32_t channels)
    : m_name(std::move(name)),
      m_length(std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f),
      m_frequency(frequency > 0 ? frequency : 1),
      m_channels(channels > 0 ? channels : 1) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int32_t frequency,
                                             int32_t channels) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds, frequency, channels);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        Log::Error("AudioClip.Load: no clip description at '" + path + "'");
        return nullptr;
    }
    std::optional<JsonNode> json = JsonNode::Parse(*text);
    const JsonNode* length = json && json->isObject() ? json->Find("length") : nullptr;
    if (!length || !length->isNumber()) {
        Log::Error("AudioClip.Load: '" + path + "' is not a clip description (a JSON object with \"length\")");
        return nullptr;
    }
    // Optional members that are missing or not numbers quietly take the fallback, unlike "length",
    // which is required.
    auto number = [&json](const char* key, double fallback) {
        const JsonNode* found = json->Find(key);
        return found && found->isNumber() ? found->asNumber() : fallback;
    };
    // Clamped while still a double, so the casts to int32_t below stay in range.
    const double frequency = std::clamp(number("frequency", kDefaultFrequency), 1.0, 1.0e6);
    const double channels = std::clamp(number("channels", 2), 1.0, 64.0);
    std::string error;
    std::optional<ClipRecipe> recipe = ClipRecipe::Parse(*json, error);
    // Parse returns no recipe both for a plain description and for a broken one. The error text
    // tells them apart, so it is tested before the recipe.
    if (!error.empty()) {
        Log::Error("AudioClip.Load: the recipe in '" + path + "' is not readable: " + error);
        return nullptr;
    }
    // A recipe is rendered in stereo, so "channels" is not passed on here.
    if (recipe) return Create(LastComponent(path), std::move(*recipe), static_cast<int32_t>(frequency));
    return Create(LastComponent(path), static_cast<float>(length->asNumber()), static_cast<int32_t>(frequency),
                  static_cast<int32_t>(channels));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, ClipRecipe recipe, int32_t frequency) {
    auto clip = std::make_shared<AudioClip>(std::move(name), static_cast<float>(recipe.length), frequency, 2);
    clip->m_recipe = std::make_shared<const ClipRecipe>(std::move(recipe));
    return clip;
}

std::shared_ptr<const std::vector<int16_t>> AudioClip::pcm() const {
    if (!m_pcm && m_recipe)
        m_pcm = std::make_shared<const std::vector<int16_t>>(SynthesizeClip(*m_recipe, m_frequency));
    return m_pcm;
}

// Counts per channel: 0.5 seconds at 44100 is 22050. The product is taken in double because a
// float cannot hold every whole number above 16,777,216.
int64_t AudioClip::samples() const {
    return static_cast<int64_t>(std::llround(static_cast<double>(m_length) * m_frequency));
}

}  // namespace engine

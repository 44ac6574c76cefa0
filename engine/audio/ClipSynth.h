#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class JsonNode;

// How a clip sounds, as data: a few layers (tones, filtered noise, note
// sequences) summed, the mean taken out, scaled to a peak and faded at the
// edges. Clip descriptions in content/Audio/Clips carry one; see Parse.
struct ClipRecipe {
    enum class Kind { Tone, Noise, Notes };
    enum class Wave { Sine, Triangle, Square, Saw };
    enum class Filter { None, LowPass, BandPass, HighPass };

    struct Layer {
        Kind kind = Kind::Tone;
        Wave wave = Wave::Sine;
        // Hz; the pitch glides exponentially to pitchEnd over the layer (tones).
        double pitch = 440.0;
        double pitchEnd = 0.0;  // 0: no glide
        double start = 0.0;     // seconds into the clip
        double length = 0.0;    // seconds; 0: to the clip's end
        double attack = 0.002;  // linear rise, seconds
        double decay = 0.0;     // exponential fall time constant after the attack; 0: held
        double gain = 1.0;
        double pan = 0.0;  // -1 left .. 1 right
        // Pitch wobble: rate in Hz, depth in semitones.
        double vibratoRate = 0.0;
        double vibratoDepth = 0.0;
        // Extra sine partials over the wave: (ratio to the pitch, gain). Bells and marimbas.
        std::vector<std::pair<double, double>> partials;
        Filter filter = Filter::None;
        double cutoff = 1000.0;  // Hz; glides exponentially to cutoffEnd
        double cutoffEnd = 0.0;  // 0: no glide
        double q = 0.707;
        uint32_t seed = 1;  // noise
        // Notes: MIDI note numbers (below 0: a rest), one every step seconds,
        // each noteLength steps long, voiced like a tone layer.
        std::vector<int32_t> notes;
        double step = 0.25;
        double noteLength = 1.0;
    };

    double length = 0.0;  // seconds
    double peak = 0.5;    // the loudest sample after scaling, of full scale
    // A looping clip: what sounds past the end wraps to the start, and the edges are not faded.
    bool loop = false;
    std::vector<Layer> layers;

    // Reads a clip description's recipe ("layers", "peak", "loop" beside
    // "length"). A description without "layers" has no recipe (nothing;
    // error stays empty); a malformed one gives nothing and says why in error.
    static std::optional<ClipRecipe> Parse(const JsonNode& description, std::string& error);
};

// Renders a recipe to interleaved 16-bit stereo at the given rate.
std::vector<int16_t> SynthesizeClip(const ClipRecipe& recipe, int32_t frequency);

}  // namespace engine

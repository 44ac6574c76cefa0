/*
 * Reads a clip recipe from JSON and renders it to interleaved 16-bit stereo. Parse checks every
 * member through RecipeReader and gives up at the first bad one, so rendering works on values
 * already in range. SynthesizeClip then has each layer add its voices to a shared Mix in double
 * precision, and afterwards centres, scales and fades the sum as a whole. No outside state is
 * used, so the same recipe and rate render the same samples again.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/JsonNode.h"

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The longest clip a description may ask for, and the most layers.
constexpr double kMaxLength = 60.0;
// The error message in Parse spells out this number, so the two must change together.
constexpr size_t kMaxLayers = 64;
// Every layer and every clip ends on a short fade, so nothing clicks.
constexpr double kLayerRelease = 0.005;
// SynthesizeClip applies these two just to clips that do not loop.
constexpr double kClipFadeIn = 0.001;
constexpr double kClipFadeOut = 0.005;

// --- Reading ----------------------------------------------------------------

class RecipeReader {
public:
    // Keeps a reference, so the string must outlive the reader and should be empty at the start:
    // Fail does not overwrite text already there.
    explicit RecipeReader(std::string& error) : m_error(error) {}

    // Keeps the first message and always returns false, so a check can report and leave in one
    // statement.
    bool Fail(const std::string& what) {
        if (m_error.empty()) m_error = what;
        return false;
    }

    // A number member within [low, high]; missing keeps the value.
    bool Number(const JsonNode& node, const char* key, double& out, double low, double high) {
        const JsonNode* member = node.Find(key);
        if (!member) return true;
        if (!member->isNumber() || !std::isfinite(member->asNumber()))
            return Fail(std::string("\"") + key + "\" is not a number");
        const double value = member->asNumber();
        if (value < low || value > high) return Fail(std::string("\"") + key + "\" is out of range");
        // Written after all checks, so a rejected member leaves the recipe's value as it was.
        out = value;
        return true;
    }

    // Maps a string member to an enum value; a missing one keeps the default. A member that is not
    // a string ends in the same error as an unknown name.
    template <typename E>
    bool Choice(const JsonNode& node, const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names) {
        const JsonNode* member = node.Find(key);
        if (!member) return true;
        if (member->isString())
            for (const auto& [name, value] : names)
                if (member->asString() == name) {
                    out = value;
                    return true;
                }
        return Fail(std::string("\"") + key + "\" is not one of the known names");
    }

    bool Layer(const JsonNode& node, ClipRecipe::Layer& layer) {
        using L = ClipRecipe;
        if (!node.isObject()) return Fail("a layer is not an object");
        if (!node.Find("kind")) return Fail("a layer has no \"kind\"");
        // The chain stops at the first failure, so the error names the first bad member in this
        // order, not in the order of the JSON text.
        bool ok = Choice(node, "kind", layer.kind,
                         {{"tone", L::Kind::Tone}, {"noise", L::Kind::Noise}, {"notes", L::Kind::Notes}}) &&
                  Choice(node, "wave", layer.wave,
                         {{"sine", L::Wave::Sine}, {"triangle", L::Wave::Triangle}, {"square", L::Wave::Square},
                          {"saw", L::Wave::Saw}}) &&
                  Choice(node, "filter", layer.filter,
                         {{"none", L::Filter::None}, {"lowpass", L::Filter::LowPass},
                          {"bandpass", L::Filter::BandPass}, {"highpass", L::Filter::HighPass}}) &&
                  Number(node, "pitch", layer.pitch, 1.0, 20000.0) &&
                  Number(node, "pitchEnd", layer.pitchEnd, 0.0, 20000.0) &&
                  Number(node, "start", layer.start, 0.0, kMaxLength) &&
                  Number(node, "length", layer.length, 0.0, kMaxLength) &&
                  Number(node, "attack", layer.attack, 0.0, kMaxLength) &&
                  Number(node, "decay", layer.decay, 0.0, kMaxLength) &&
                  Number(node, "gain", layer.gain, 0.0, 10.0) && Number(node, "pan", layer.pan, -1.0, 1.0) &&
                  Number(node, "vibratoRate", layer.vibratoRate, 0.0, 100.0) &&
                  Number(node, "vibratoDepth", layer.vibratoDepth, 0.0, 24.0) &&
                  Number(node, "cutoff", layer.cutoff, 10.0, 20000.0) &&
                  Number(node, "cutoffEnd", layer.cutoffEnd, 0.0, 20000.0) &&
                  Number(node, "q", layer.q, 0.1, 30.0) && Number(node, "step", layer.step, 0.01, kMaxLength) &&
                  Number(node, "noteLength", layer.noteLength, 0.01, 64.0);
        if (!ok) return false;
        // Number works on doubles. A double holds every uint32_t exactly, so whole seeds survive
        // the trip, and the upper limit keeps the cast back in range.
        double seed = layer.seed;
        if (!Number(node, "seed", seed, 0.0, 4294967295.0)) return false;
        layer.seed = static_cast<uint32_t>(seed);
        if (const JsonNode* partials = node.Find("partials")) {
            if (!partials->isArray()) return Fail("\"partials\" is not a list");
            for (const JsonNode& partial : partials->items()) {
                const auto& pair = partial.items();
                // A partial is a frequency ratio and a gain: [2, 0.5] adds a sine at twice the
                // pitch and half the amplitude. Writing the lower limits as negated comparisons
                // rejects NaN too.
                if (!partial.isArray() || pair.size() != 2 || !pair[0].isNumber() || !pair[1].isNumber() ||
                    !(pair[0].asNumber() > 0.0) || pair[0].asNumber() > 64.0 || !(pair[1].asNumber() >= 0.0) ||
                    pair[1].asNumber() > 10.0)
                    return Fail("a partial is not [ratio, gain]");
                layer.partials.emplace_back(pair[0].asNumber(), pair[1].asNumber());
            }
        }
        if (const JsonNode* notes = node.Find("notes")) {
            if (!notes->isArray()) return Fail("\"notes\" is not a list");
            for (const JsonNode& note : notes->items()) {
                // There is no lower limit because RenderLayer takes a negative note as a rest.
                if (!note.isNumber() || note.asNumber() > 127.0 || !std::isfinite(note.asNumber()))
                    return Fail("a note is not a MIDI number");
                // Rounds down, not toward zero: 60.7 becomes 60, and -0.5 becomes -1 and so stays
                // a rest.
                layer.notes.push_back(static_cast<int32_t>(std::floor(note.asNumber())));
            }
        }
        return true;
    }

private:
    std::string& m_error;
};

// --- Sound ------------------------------------------------------------------

// Rounds the corners of a naive saw or square, so high notes do not alias harshly.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Expects a phase in [0, 1) and a dt of at most 0.5, both of which RenderVoice sees to.
double Wave(ClipRecipe::Wave wave, double phase, double dt) {
    switch (wave) {
        case ClipRecipe::Wave::Sine: return std::sin(kTwoPi * phase);
        // Runs from -1 at phase 0 up to 1 at phase 0.5 and back.
        case ClipRecipe::Wave::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
        // At phase 0 this is -1 + 1 = 0, and just before the wrap it is 1 - 1 = 0, so both sides
        // of the jump meet in the middle.
        case ClipRecipe::Wave::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case ClipRecipe::Wave::Square: {
            // A square also jumps down at phase 0.5. Shifting the phase by half a turn puts that
            // jump at 0, where the same correction fits with its sign reversed.
            const double half = std::fmod(phase + 0.5, 1.0);
            return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(half, dt);
        }
    }
    return 0.0;
}

// A state-variable filter (trapezoidal), stable while its cutoff moves.
class SvFilter {
public:
    // Must be called once per sample, in order, because each result depends on the state left by
    // the one before. The coefficients are worked out anew each time since the cutoff may glide.
    double Process(double in, ClipRecipe::Filter type, double cutoff, double q, double rate) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // short of it. SynthesizeClip passes a rate of at least 1000, which keeps the upper limit
        // (450 or more) above the lower one, as std::clamp requires.
        const double fc = std::clamp(cutoff, 10.0, rate * 0.45);
        const double g = std::tan(std::numbers::pi * fc / rate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - m_ic2;
        const double v1 = a1 * m_ic1 + a2 * v3;
        const double v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
        m_ic1 = 2.0 * v1 - m_ic1;
        m_ic2 = 2.0 * v2 - m_ic2;
        switch (type) {
            case ClipRecipe::Filter::LowPass: return v2;
            case ClipRecipe::Filter::BandPass: return v1;
            // The high-pass is what remains of the input once the damped band-pass and the
            // low-pass parts are taken out.
            case ClipRecipe::Filter::HighPass: return in - k * v1 - v2;
            case ClipRecipe::Filter::None: return in;
        }
        return in;
    }

private:
    // The filter's memory between samples. Every voice has its own filter, so voices do not
    // disturb each other.
    double m_ic1 = 0.0;
    double m_ic2 = 0.0;
};

// Multiplies a linear attack, an exponential decay that starts when the attack ends, and a closing
// fade. With attack 0.1 and decay 0.5, the level is 0.5 at 0.05 seconds and about 0.37 at 0.6. An
// attack or decay of 0 leaves that part out.
double Envelope(const ClipRecipe::Layer& layer, double t, double length) {
    const double rise = layer.attack > 0.0 ? std::min(1.0, t / layer.attack) : 1.0;
    const double fall = layer.decay > 0.0 ? std::exp(-std::max(0.0, t - layer.attack) / layer.decay) : 1.0;
    // A voice shorter than the fade does not reach full level: one of 3 ms starts at 0.6.
    const double release = std::clamp((length - t) / kLayerRelease, 0.0, 1.0);
    return rise * fall * release;
}

// Moves by equal ratios rather than equal steps, so a pitch glide sounds even: from 200 to 800,
// the halfway point is 400. A target of 0 means no glide. The start value must be above 0, which
// the reader's ranges ensure.
double Glide(double from, double to, double t, double length) {
    if (!(to > 0.0) || length <= 0.0) return from;
    return from * std::pow(to / from, std::clamp(t / length, 0.0, 1.0));
}

// The sum of all voices before scaling. Values may go far beyond 1 here, as SynthesizeClip brings
// them down at the end.
struct Mix {
    std::vector<double> left;
    std::vector<double> right;
    bool loop = false;

    void Add(int64_t index, double value, double pan) {
        const int64_t n = static_cast<int64_t>(left.size());
        if (n == 0) return;
        if (index >= n) {
            if (!loop) return;
            // In a loop, a tail that runs past the end is added to the beginning, where it will be
            // heard on the next round. Without a loop it is cut off.
            index %= n;
        }
        // The centre leaves both sides at full level, and panning just lowers the far side: a pan
        // of 0.5 gives 0.5 on the left and 1 on the right.
        left[static_cast<size_t>(index)] += value * std::min(1.0, 1.0 - pan);
        right[static_cast<size_t>(index)] += value * std::min(1.0, 1.0 + pan);
    }
};

// One voice of a layer: a tone (or noise) from start for length seconds at pitch.
void RenderVoice(const ClipRecipe::Layer& layer, double pitch, double start, double length, double rate, Mix& mix) {
    const auto first = static_cast<int64_t>(std::llround(start * rate));
    const auto count = static_cast<int64_t>(std::llround(length * rate));
    SvFilter filter;
    // The generator below is made of shifts and exclusive ors, so a state of 0 would stay 0 and
    // give silence. Each voice starts again from the seed.
    uint32_t noise = layer.seed != 0 ? layer.seed : 0x9E3779B9u;
    double phase = 0.0;
    std::vector<double> partialPhases(layer.partials.size(), 0.0);
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double value = 0.0;
        if (layer.kind == ClipRecipe::Kind::Noise) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Dividing by 2^31 and subtracting 1 maps the 32-bit state to the range from -1 to 1.
            value = static_cast<double>(noise) / 2147483648.0 - 1.0;
        } else {
            // Notes keep their pitch; "pitchEnd" has an effect on tones alone.
            double freq = Glide(pitch, layer.kind == ClipRecipe::Kind::Tone ? layer.pitchEnd : 0.0, t, length);
            // The depth is in semitones, twelve to the octave: a depth of 12 swings between half
            // and double the frequency.
            if (layer.vibratoDepth > 0.0 && layer.vibratoRate > 0.0)
                freq *= std::pow(2.0, layer.vibratoDepth / 12.0 * std::sin(kTwoPi * layer.vibratoRate * t));
            // Capped at half a turn per sample, the highest frequency the rate can carry.
            const double dt = std::min(freq / rate, 0.5);
            value = Wave(layer.wave, phase, dt);
            phase += dt;
            // The phase adds up from sample to sample instead of being computed from t, so a
            // changing frequency bends the wave without a jump. Keeping the fraction alone holds
            // it in the range Wave expects.
            phase -= std::floor(phase);
            for (size_t p = 0; p < layer.partials.size(); ++p) {
                const double pdt = freq * layer.partials[p].first / rate;
                // Partials above the band would only alias.
                if (pdt < 0.5) value += layer.partials[p].second * std::sin(kTwoPi * partialPhases[p]);
                // The phase moves on even while the partial is left out, so it stays in step if a
                // falling pitch brings it back into the band.
                partialPhases[p] += pdt;
                partialPhases[p] -= std::floor(partialPhases[p]);
            }
        }
        if (layer.filter != ClipRecipe::Filter::None)
            value = filter.Process(value, layer.filter, Glide(layer.cutoff, layer.cutoffEnd, t, length), layer.q, rate);
        // The envelope comes after the filter, so the closing fade also silences any ringing of
        // the filter.
        mix.Add(first + i, value * layer.gain * Envelope(layer, t, length), layer.pan);
    }
}

void RenderLayer(const ClipRecipe::Layer& layer, double clipLength, double rate, Mix& mix) {
    if (layer.kind != ClipRecipe::Kind::Notes) {
        // A length of 0 means up to the end of the clip; a layer that starts after the end then
        // gets no samples.
        const double length = layer.length > 0.0 ? layer.length : std::max(0.0, clipLength - layer.start);
        RenderVoice(layer, layer.pitch, layer.start, length, rate, mix);
        return;
    }
    for (size_t i = 0; i < layer.notes.size(); ++i) {
        // A rest makes no sound but keeps its place, since the start time is taken from the index.
        if (layer.notes[i] < 0) continue;
        // MIDI note 69 is 440 Hz and 12 notes make an octave: 81 gives 880 Hz, 60 about 261.6 Hz.
        const double pitch = 440.0 * std::pow(2.0, (layer.notes[i] - 69) / 12.0);
        // The note length is counted in steps. With a step of 0.25 seconds, a noteLength of 2
        // sounds for 0.5 seconds and overlaps the next note.
        RenderVoice(layer, pitch, layer.start + static_cast<double>(i) * layer.step, layer.noteLength * layer.step,
                    rate, mix);
    }
}

}  // namespace

std::optional<ClipRecipe> ClipRecipe::Parse(const JsonNode& description, std::string& error) {
    // Cleared so the caller can tell the empty results apart: no "layers" member returns nothing
    // and leaves the error empty, while a broken recipe returns nothing with a message.
    error.clear();
    const JsonNode* layers = description.Find("layers");
    if (!layers) return std::nullopt;
    RecipeReader reader(error);
    ClipRecipe recipe;
    if (!reader.Number(description, "length", recipe.length, 0.0, kMaxLength) ||
        !reader.Number(description, "peak", recipe.peak, 0.0, 1.0))
        return std::nullopt;
    if (const JsonNode* loop = description.Find("loop")) {
        if (!loop->isBool()) {
            reader.Fail("\"loop\" is not true or false");
            return std::nullopt;
        }
        recipe.loop = loop->asBool();
    }
    // The range check above lets 0 through, so an empty clip is turned away here.
    if (!(recipe.length > 0.0)) {
        reader.Fail("a recipe needs a \"length\" above 0");
        return std::nullopt;
    }
    if (!layers->isArray() || layers->items().empty() || layers->items().size() > kMaxLayers) {
        reader.Fail("\"layers\" is not a list of 1 to 64 layers");
        return std::nullopt;
    }
    for (const JsonNode& node : layers->items()) {
        Layer layer;
        if (!reader.Layer(node, layer)) return std::nullopt;
        recipe.layers.push_back(std::move(layer));
    }
    return recipe;
}

std::vector<int16_t> SynthesizeClip(const ClipRecipe& recipe, int32_t frequency) {
    const double rate = std::max(frequency, 1000);
    // The length is clamped again because a recipe can also be built in code, without passing
    // through Parse.
    const auto frames = static_cast<size_t>(std::llround(std::clamp(recipe.length, 0.0, kMaxLength) * rate));
    Mix mix{std::vector<double>(frames, 0.0), std::vector<double>(frames, 0.0), recipe.loop};
    for (const ClipRecipe::Layer& layer : recipe.layers) RenderLayer(layer, recipe.length, rate, mix);

    // No DC: a speaker pushed off centre wastes headroom and thumps at the edges.
    for (std::vector<double>* channel : {&mix.left, &mix.right}) {
        // Both channels have the same size, so if one is empty there is nothing to do for either.
        if (channel->empty()) break;
        double mean = 0.0;
        for (double v : *channel) mean += v;
        mean /= static_cast<double>(channel->size());
        for (double& v : *channel) v -= mean;
    }
    // Measured after centring, which shifts the peaks. Both channels share one scale, so the
    // balance between left and right is kept.
    double loudest = 0.0;
    for (size_t i = 0; i < frames; ++i)
        loudest = std::max({loudest, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
    // With a loudest value of 2.5 and a peak of 0.5 the scale is 0.2. A mix that is practically
    // silent becomes 0 instead of being blown up from rounding noise.
    const double scale = loudest > 1e-9 ? recipe.peak / loudest : 0.0;

    std::vector<int16_t> pcm(frames * 2);
    // At 44100 the fade in takes 44 samples and the fade out 221. At least 1 keeps the divisions
    // below valid.
    const auto fadeIn = static_cast<double>(std::max<int64_t>(1, std::llround(kClipFadeIn * rate)));
    const auto fadeOut = static_cast<double>(std::max<int64_t>(1, std::llround(kClipFadeOut * rate)));
    for (size_t i = 0; i < frames; ++i) {
        double edge = 1.0;
        if (!recipe.loop) {
            // The first and last frames come out as exactly 0. A loop skips this, as a dip at the
            // seam would be heard on each round.
            edge = std::min({1.0, static_cast<double>(i) / fadeIn, static_cast<double>(frames - 1 - i) / fadeOut});
        }
        auto toPcm = [&](double v) {
            // The clamp keeps the product within 16 bits, also for a peak above 1 set in code.
            // Scaling by 32767 makes both signs reach equally far.
            return static_cast<int16_t>(std::lround(std::clamp(v * scale * edge, -1.0, 1.0) * 32767.0));
        };
        pcm[2 * i] = toPcm(mix.left[i]);
        pcm[2 * i + 1] = toPcm(mix.right[i]);
    }
    return pcm;
}

}  // namespace engine

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "engine/runtime/Log.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// Reads a flat JSON object whose values are numbers, texts, booleans or null;
// only the numbers are kept. Nested values make the description unreadable.
class FlatReader {
public:
    explicit FlatReader(const std::string& text) : m_text(text) {}

    std::optional<std::map<std::string, double>> Read() {
        std::map<std::string, double> numbers;
        SkipSpace();
        if (!Take('{')) return std::nullopt;
        SkipSpace();
        if (Take('}')) return End(numbers);
        while (true) {
            SkipSpace();
            std::optional<std::string> key = ReadString();
            if (!key) return std::nullopt;
            SkipSpace();
            if (!Take(':')) return std::nullopt;
            SkipSpace();
            if (Peek() == '"') {
                if (!ReadString()) return std::nullopt;
            } else if (!ReadWord("true") && !ReadWord("false") && !ReadWord("null")) {
                std::optional<double> number = ReadNumber();
                if (!number) return std::nullopt;
                numbers[*key] = *number;
            }
            SkipSpace();
            if (Take(',')) continue;
            if (Take('}')) return End(numbers);
            return std::nullopt;
        }
    }

private:
    std::optional<std::map<std::string, double>> End(std::map<std::string, double>& numbers) {
        SkipSpace();
        if (m_pos != m_text.size()) return std::nullopt;
        return std::move(numbers);
    }
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++m_pos;
        return true;
    }
    void SkipSpace() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    }
    bool ReadWord(const char* word) {
        const std::string w(word);
        if (m_text.compare(m_pos, w.size(), w) != 0) return false;
        m_pos += w.size();
        return true;
    }
    // Escapes are skipped over, not decoded: keys of a clip description are plain.
    std::optional<std::string> ReadString() {
        if (!Take('"')) return std::nullopt;
        std::string out;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '"') return out;
            if (c == '\\') {
                if (m_pos >= m_text.size()) return std::nullopt;
                c = m_text[m_pos++];
            }
            out.push_back(c);
        }
        return std::nullopt;
    }
    std::optional<double> ReadNumber() {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '\0' && std::strchr("+-0123456789.eE", m_text[m_pos])) ++m_pos;
        if (m_pos == start) return std::nullopt;
        const std::string token = m_text.substr(start, m_pos - start);
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        if (end != token.c_str() + token.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    }

    const std::string& m_text;
    size_t m_pos = 0;
};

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
    std::optional<std::map<std::string, double>> numbers = FlatReader(*text).Read();
    if (!numbers || !numbers->count("length")) {
        Log::Error("AudioClip.Load: '" + path + "' is not a clip description (a JSON object with \"length\")");
        return nullptr;
    }
    auto number = [&numbers](const char* key, double fallback) {
        auto found = numbers->find(key);
        return found == numbers->end() ? fallback : found->second;
    };
    const double frequency = std::clamp(number("frequency", kDefaultFrequency), 1.0, 1.0e6);
    const double channels = std::clamp(number("channels", 2), 1.0, 64.0);
    return Create(LastComponent(path), static_cast<float>(number("length", 0.0)), static_cast<int32_t>(frequency),
                  static_cast<int32_t>(channels));
}

int64_t AudioClip::samples() const {
    return static_cast<int64_t>(std::llround(static_cast<double>(m_length) * m_frequency));
}

}  // namespace engine

/*
 * Turns JSON text into a tree of JsonNode values by recursive descent, and looks up members in the
 * result. Parse makes a parser for one text; its Run reads a single value and then insists on the
 * end of the text. Value picks a routine by the next character, and Object and Array call back
 * into Value for what they hold. They share one cursor, m_pos, and one message, m_error; a false
 * return travels up to Run, which drops the partial tree.
 */
#include "engine/scene/JsonNode.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace engine {

class JsonParser {
public:
    // Keeps a view, not a copy, so the text must outlive the parser.
    explicit JsonParser(std::string_view text) : m_text(text) {}

    std::optional<JsonNode> Run(std::string* error) {
        JsonNode root;
        SkipSpace();
        bool ok = Value(root, 0);
        if (ok) {
            SkipSpace();
            if (m_pos != m_text.size()) ok = Fail("unexpected text after the value");
        }
        if (!ok) {
            // The offset is a byte position where the cursor stopped. It can lie just past the
            // offending character, since String and Hex4 step over a character before judging it.
            if (error) *error = m_error + " at offset " + std::to_string(m_pos);
            return std::nullopt;
        }
        return root;
    }

private:
    // Bounds the recursion from Value through Object and Array, so deeply nested text fails with a
    // message and does not exhaust the stack.
    static constexpr int kMaxDepth = 64;

    bool Fail(const char* what) {
        if (m_error.empty()) m_error = what;
        return false;
    }
    // At the end this gives a NUL, which matches none of the characters the callers test for, so
    // their loops stop without a bounds check.
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++m_pos;
    }
    // Moves the cursor only on a full match, so a failed try leaves it in place for the next one.
    bool Word(std::string_view w) {
        if (m_text.substr(m_pos, w.size()) != w) return false;
        m_pos += w.size();
        return true;
    }

    bool Value(JsonNode& out, int depth) {
        if (depth > kMaxDepth) return Fail("nesting too deep");
        if (AtEnd()) return Fail("unexpected end of text");
        char c = Peek();
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out.m_type = JsonNode::Type::String;
            return String(out.m_string);
        }
        // Word ignores what follows: in "truex" the value is true, and the leftover x is rejected
        // by the enclosing container or by Run.
        if (Word("true")) {
            out.m_type = JsonNode::Type::Bool;
            out.m_bool = true;
            return true;
        }
        if (Word("false")) {
            out.m_type = JsonNode::Type::Bool;
            out.m_bool = false;
            return true;
        }
        if (Word("null")) {
            out.m_type = JsonNode::Type::Null;
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return Number(out);
        return Fail("unexpected character");
    }

    bool Object(JsonNode& out, int depth) {
        out.m_type = JsonNode::Type::Object;
        ++m_pos;
        SkipSpace();
        // The empty object is settled before the loop, because inside it a name is required on
        // every pass. That is also why a trailing comma, as in {"a":1,}, fails.
        if (Peek() == '}') {
            ++m_pos;
            return true;
        }
        while (true) {
            SkipSpace();
            if (Peek() != '"') return Fail("expected a member name");
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (Peek() != ':') return Fail("expected ':'");
            ++m_pos;
            SkipSpace();
            JsonNode value;
            if (!Value(value, depth + 1)) return false;
            out.m_members.emplace_back(std::move(key), std::move(value));
            SkipSpace();
            if (Peek() == ',') {
                ++m_pos;
                continue;
            }
            if (Peek() == '}') {
                ++m_pos;
                return true;
            }
            return Fail("expected ',' or '}'");
        }
    }

    bool Array(JsonNode& out, int depth) {
        out.m_type = JsonNode::Type::Array;
        ++m_pos;
        SkipSpace();
        if (Peek() == ']') {
            ++m_pos;
            return true;
        }
        while (true) {
            SkipSpace();
            JsonNode value;
            if (!Value(value, depth + 1)) return false;
            out.m_items.push_back(std::move(value));
            SkipSpace();
            if (Peek() == ',') {
                ++m_pos;
                continue;
            }
            if (Peek() == ']') {
                ++m_pos;
                return true;
            }
            return Fail("expected ',' or ']'");
        }
    }

    // Writes one to four bytes by the size of the code point. For 0x20AC the third branch gives E2
    // 82 AC: the top 4 bits, then two groups of 6. The caller has already ruled out lone
    // surrogates.
    static void AppendUtf8(std::string& s, uint32_t cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool Hex4(uint32_t& out) {
        // Checked once here, so the loop can index four characters freely.
        if (m_pos + 4 > m_text.size()) return Fail("short \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char h = m_text[m_pos++];
            out <<= 4;
            if (h >= '0' && h <= '9') out |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') out |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') out |= static_cast<uint32_t>(h - 'A' + 10);
            else return Fail("bad \\u escape");
        }
        return true;
    }

    bool String(std::string& out) {
        ++m_pos;  // opening quote
        while (true) {
            if (AtEnd()) return Fail("unterminated string");
            char c = m_text[m_pos++];
            if (c == '"') return true;
            // Without the unsigned cast, bytes from 0x80 up would be negative where char is
            // signed, and UTF-8 text would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (AtEnd()) return Fail("unterminated string");
            char e = m_text[m_pos++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                            return Fail("unpaired surrogate");
                        // Each half carries 10 bits. For D83D DE00: 0x10000 + (0x3D << 10) + 0x200
                        // = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return Fail("unpaired surrogate");
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default: return Fail("bad escape");
            }
        }
    }

    // Walks the JSON grammar first because from_chars is laxer and would take forms such as "1."
    // or "inf". After a leading 0 no further digit is read, so in "01" the 1 is left over for the
    // caller to reject.
    bool Number(JsonNode& out) {
        size_t start = m_pos;
        if (Peek() == '-') ++m_pos;
        if (Peek() == '0') {
            ++m_pos;
        } else if (Peek() >= '1' && Peek() <= '9') {
            while (Peek() >= '0' && Peek() <= '9') ++m_pos;
        } else {
            return Fail("bad number");
        }
        if (Peek() == '.') {
            ++m_pos;
            if (!(Peek() >= '0' && Peek() <= '9')) return Fail("bad number");
            while (Peek() >= '0' && Peek() <= '9') ++m_pos;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++m_pos;
            if (Peek() == '+' || Peek() == '-') ++m_pos;
            if (!(Peek() >= '0' && Peek() <= '9')) return Fail("bad number");
            while (Peek() >= '0' && Peek() <= '9') ++m_pos;
        }
        double value = 0.0;
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_pos;
        auto [ptr, ec] = std::from_chars(first, last, value);
        // Text with valid grammar can still be too large for a double, such as 1e999.
        if (ec != std::errc() || ptr != last || !std::isfinite(value)) return Fail("number out of range");
        out.m_type = JsonNode::Type::Number;
        out.m_number = value;
        return true;
    }

    std::string_view m_text;
    size_t m_pos = 0;
    std::string m_error;
};

std::optional<JsonNode> JsonNode::Parse(std::string_view text, std::string* error) {
    return JsonParser(text).Run(error);
}

// A linear scan in file order. The pointer leads into this node, so it is good only while the node
// lives and is not reassigned.
const JsonNode* JsonNode::Find(std::string_view key) const {
    for (const auto& [name, value] : m_members)
        if (name == key) return &value;
    return nullptr;
}

}  // namespace engine

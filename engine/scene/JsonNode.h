#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A parsed JSON value, for the engine's own data files (animator controllers
// and the like). Objects keep their members in file order; of repeated keys
// Find answers the first. Numbers are doubles.
class JsonNode {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    JsonNode() = default;

    // Strict JSON (RFC 8259), nesting at most 64 deep. On failure: nothing,
    // and error (when given) says what and where.
    static std::optional<JsonNode> Parse(std::string_view text, std::string* error = nullptr);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isBool() const { return m_type == Type::Bool; }
    bool isNumber() const { return m_type == Type::Number; }
    bool isString() const { return m_type == Type::String; }
    bool isArray() const { return m_type == Type::Array; }
    bool isObject() const { return m_type == Type::Object; }

    bool asBool() const { return m_bool; }
    double asNumber() const { return m_number; }
    const std::string& asString() const { return m_string; }
    // Array elements (empty for other types).
    const std::vector<JsonNode>& items() const { return m_items; }
    // Object members in file order (empty for other types).
    const std::vector<std::pair<std::string, JsonNode>>& members() const { return m_members; }
    // The member of an object; null for a missing key or a non-object.
    const JsonNode* Find(std::string_view key) const;

private:
    friend class JsonParser;
    Type m_type = Type::Null;
    bool m_bool = false;
    double m_number = 0.0;
    std::string m_string;
    std::vector<JsonNode> m_items;
    std::vector<std::pair<std::string, JsonNode>> m_members;
};

}  // namespace engine

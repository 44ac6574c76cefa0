#pragma once

#include <string>
#include <utility>

namespace VLGameplay {

// A scene named in a scene list.
class SceneReference {
public:
    SceneReference() = default;
    explicit SceneReference(std::string name) : m_name(std::move(name)) {}

    const std::string& GetName() const { return m_name; }
    bool Exists() const { return !m_name.empty(); }
    void OnBeforeSerialize() {}
    void OnAfterDeserialize() {}

private:
    std::string m_name;
};

}  // namespace VLGameplay

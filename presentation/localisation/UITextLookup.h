#pragma once

#include <array>
#include <string>
#include <utility>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

// Fills the text component of its object from a localisation key, once when
// it starts and again whenever the key changes.
class UITextLookup : public engine::Behaviour {
public:
    // Implemented by a component (a screen, a widget); the lookup refers to it
    // by handle, so a delegate destroyed first is simply no longer told.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void OnTextLocalised() = 0;
    };

    // The text component kinds it can fill, in the order they are tried
    // after the plain UI text and the world-space text mesh.
    struct TextComponentKind {
        const char* name;
        // Writes the text into the first such component of the object; false without one.
        bool (*write)(engine::GameObject& object, const std::string& text);
    };
    static const std::array<TextComponentKind, 3> SUPPORTED_TEXT_COMPONENTS;

    UITextLookup() = default;
    explicit UITextLookup(std::string stringKey) : m_stringKey(std::move(stringKey)) {}
    UITextLookup(const UITextLookup&) = default;

    // Sets the key and looks it up (nothing when it is the key looked up last).
    void SetText(const std::string& key);
    void SetDelegate(engine::Handle<IDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::string& StringKey() const { return m_stringKey; }

protected:
    void Start() override;

private:
    void Lookup();

    std::string m_stringKey;
    std::string m_prevStringKey;
    engine::Handle<IDelegate> m_delegate;
};

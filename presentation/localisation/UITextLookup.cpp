/*
 * Turns a localisation key into a finished string and writes it into the object's text component.
 * Start and SetText both run Lookup, which returns at once when the key equals the last completed
 * one, so an empty key at the start writes nothing. The delegate is told after the text has been
 * written.
 */
#include "presentation/localisation/UITextLookup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIText.h"
#include "presentation/localisation/LocalisationAccess.h"

namespace {

template <class T>
bool WriteInto(engine::GameObject& object, const std::string& text) {
    engine::Handle<T> component = object.GetComponent<T>();
    if (!component) return false;
    component->SetText(text);
    return true;
}

}  // namespace

const std::array<UITextLookup::TextComponentKind, 3> UITextLookup::SUPPORTED_TEXT_COMPONENTS = {{
    {"Text", &WriteInto<engine::UI::Text>},
    {"RichText", &WriteInto<engine::UI::RichText>},
    {"RichTextMesh", &WriteInto<engine::RichTextMesh>},
}};

void UITextLookup::Start() { Lookup(); }

void UITextLookup::SetText(const std::string& key) {
    m_stringKey = key;
    Lookup();
}

void UITextLookup::Lookup() {
    if (m_stringKey == m_prevStringKey) return;
    ZUDiru::Umbrella::LocalisationAccess* localisation = ZUDiru::Umbrella::Localisation();
    // Without the service the key is not marked as done, so a later call still fills the text.
    if (!localisation) return;
    const std::string text = localisation->GetLocalisedString(m_stringKey);
    if (engine::GameObject* object = gameObject()) {
        // At most one component is filled: the first kind found ends the search.
        if (!WriteInto<engine::UI::Text>(*object, text) && !WriteInto<engine::TextMesh>(*object, text)) {
            // Starts at 1 because entry 0 is the plain UI text already tried above.
            for (size_t i = 1; i < SUPPORTED_TEXT_COMPONENTS.size(); ++i)
                if (SUPPORTED_TEXT_COMPONENTS[i].write(*object, text)) break;
        }
    }
    if (IDelegate* delegate = m_delegate.get()) delegate->OnTextLocalised();
    m_prevStringKey = m_stringKey;
}

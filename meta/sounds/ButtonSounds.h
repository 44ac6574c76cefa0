#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class ProjectAudioScripts;

namespace engine {
class GameObject;
}

// Binds the game's sounds onto the views' templates: every button of a view
// plays one ProjectAudioScripts operation when pressed (and no longer the
// generic tap), a pop-up sounds as it opens and the home screen's pages
// whoosh as they are swiped. Buttons that already play their own sound (they
// carry the generic tap's "don't trigger" tag, as the level-complete screen's
// do) are left as they are.
class ButtonSounds {
public:
    using Operation = void (ProjectAudioScripts::*)();
    ButtonSounds() = delete;

    // What a button plays, by its path below the view's root ("Panel/MusicRow/Switch"):
    // nullptr for a control whose view already sounds it (a booster's button).
    static Operation OperationFor(const std::string& path);
    // Binds every button under the root, inactive ones too; a root that is a
    // pop-up also sounds on opening. Binding twice binds once.
    static void Bind(const engine::Handle<engine::GameObject>& root);
    // Wraps every registered template's builder so each copy built is bound.
    // Run once every template is registered.
    static void BindTemplates();
};

// A view's own sounds that are not presses: the pop-up opening, the page swipe.
class ViewSounds : public engine::Behaviour {
public:
    ViewSounds() = default;
    ViewSounds(const ViewSounds&) = default;

    void SetSoundsOnOpen(bool value) { m_onOpen = value; }
    void SetSoundsOnSwipe(bool value) { m_onSwipe = value; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Handle<ProjectAudioScripts> Scripts();
    bool m_onOpen = false;
    bool m_onSwipe = false;
};

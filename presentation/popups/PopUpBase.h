#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "core/utils/BaseBehaviour.h"
#include "core/utils/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Templates.h"

namespace VLAnalytics::Analytics {
class PlayerPopupSchema;
}

namespace ZUDiru::UI {

class UIAnimator;

// Base of every pop-up: a component on the root of a template, shown with
// ShowPopup<T> as the last child of the core canvas, counted from then until
// its object is destroyed, closed with Close (after its "Outro" state when
// its UI animator has one), answering the system back press while it is the
// only pop-up counted.
//
//   auto popUp = PopUpBase::ShowPopup<PopUpInfo>("Prefabs/Popups/PopUp-Info", [] { /* closed */ });
//   if (popUp) popUp->Init("Saved!");
//
// A derived pop-up wires its close buttons to OnClosedPopUpPressed and may
// open a pop-up analytics event with CreateSchema when it is made.
class PopUpBase : public Utils::BaseBehaviour {
public:
    static constexpr const char* ANIM_INTRO = "Intro";
    static constexpr const char* ANIM_OUTRO = "Outro";

    // A new pop-up from the template registered at the path, or from a
    // template object. Null when there is no template, no core canvas, or the
    // template's root has no T (the copy is then removed again).
    template <class T>
    static engine::Handle<T> ShowPopup(const std::string& prefabName, std::function<void()> closedCallback = {});
    template <class T>
    static engine::Handle<T> ShowPopup(const engine::Handle<engine::GameObject>& prefabObject,
                                       std::function<void()> closedCallback = {});

    // Whether a pop-up is of a template's kind: of the same class as the
    // pop-up on the template's root, or, for a root without one, made from a
    // template of that name.
    static bool IsOfTemplateType(const PopUpBase* popUp, const engine::GameObject* popUpTemplate);

    static bool IsTherePopupActive() { return s_popupsActive > 0; }
    static int32_t NumPopupsActive() { return s_popupsActive; }

    // Closes once: later calls while closing do nothing. Plays the closing
    // sound when asked, then the "Outro" state (the callback and the removal
    // follow its end), or closes at once without one (or when the animator
    // refuses it). The pop-up event is sent at once either way.
    void Close(bool playAudio = true);
    // What close buttons are wired to: close type "Close" unless one is set.
    void OnClosedPopUpPressed();
    void CreateSchema();
    // The open pop-up event, or null when none was opened.
    std::shared_ptr<VLAnalytics::Analytics::PlayerPopupSchema> GetSchema();
    virtual bool AllowHardBackButtonPress() { return true; }
    // Closes on the system back press when it is the only pop-up counted.
    void HandleBackPressed();

    bool IsClosing() const { return m_closing; }
    engine::Handle<UIAnimator> GetUIAnimator() const { return m_uiAnimator; }
    int32_t AnalyticSchemaKey() const { return m_analyticSchemaKey; }
    // The class's dotted full name, e.g. "ZUDiru.UI.PopUpInfo".
    std::string PopUpTypeName() const;

    // Back to no pop-ups counted, as at process start.
    static void ResetForTests() { s_popupsActive = 0; }

protected:
    PopUpBase() = default;
    PopUpBase(const PopUpBase& other);
    ~PopUpBase() override;

    void OnDestroy() override;

private:
    // The copy of the template under the core canvas, drawn over the rest; null without either.
    static engine::Handle<engine::GameObject> CreateOnCanvas(engine::GameObject* prefab);
    static void Abandon(engine::GameObject* instance, const std::string& prefabName, const std::string& typeName);
    // Announces the pop-up and counts it.
    static void Present(PopUpBase* popUp, std::function<void()> closedCallback);
    void InitialiseBase(std::function<void()> closedCallback);
    void FinishClose();
    void Uncount();

    static int32_t s_popupsActive;

    std::function<void()> m_closedcallback;
    engine::Handle<UIAnimator> m_uiAnimator;
    int32_t m_analyticSchemaKey = -1;
    bool m_counted = false;
    bool m_closing = false;
    bool m_closeFinished = false;
};

template <class T>
engine::Handle<T> PopUpBase::ShowPopup(const std::string& prefabName, std::function<void()> closedCallback) {
    return ShowPopup<T>(engine::Templates::Load(prefabName), std::move(closedCallback));
}

template <class T>
engine::Handle<T> PopUpBase::ShowPopup(const engine::Handle<engine::GameObject>& prefabObject,
                                       std::function<void()> closedCallback) {
    static_assert(std::is_base_of_v<PopUpBase, T>, "ShowPopup makes pop-ups");
    engine::GameObject* prefab = prefabObject.get();
    if (!prefab) return {};
    engine::Handle<engine::GameObject> instance = CreateOnCanvas(prefab);
    if (!instance) return {};
    engine::Handle<T> popUp = instance->GetComponent<T>();
    if (!popUp) {
        Abandon(instance.get(), prefab->name(), Utils::TypeNameOf<T>());
        return {};
    }
    Present(popUp.get(), std::move(closedCallback));
    return popUp;
}

}  // namespace ZUDiru::UI

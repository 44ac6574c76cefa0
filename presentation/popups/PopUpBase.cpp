/*
 * Takes a pop-up from its copy under the core canvas to its removal. ShowPopup makes the copy with
 * CreateOnCanvas, and Present announces and counts it. Close plays the outro if there is one, and
 * FinishClose then runs the caller's callback and destroys the object; Uncount lowers the count
 * and sends the closed events. The static count is shared by all pop-ups and decides whether a
 * system back press is acted on, while flags on each pop-up keep closing, finishing and uncounting
 * to one run each.
 */
#include "presentation/popups/PopUpBase.h"

#include <exception>
#include <typeinfo>

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/CoreEvents.h"
#include "core/events/UIEvents.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/AudioSoundList.h"
#include "presentation/popups/UIAnimator.h"
#include "core/debug/Guarded.h"

namespace ZUDiru::UI {

using Debugging::Debugger;
using Events::CoreEvents;
using VLAnalytics::Analytics::PlayerPopupSchema;

// Raised in InitialiseBase and lowered in Uncount, so a pop-up still playing its outro is
// included.
int32_t PopUpBase::s_popupsActive = 0;

// A copy is a new pop-up: nothing of the original's showing is taken over.
PopUpBase::PopUpBase(const PopUpBase& other) : BaseBehaviour(other) {}

// A pop-up whose object never woke (shown on an inactive canvas) gets no
// OnDestroy; it must still stop counting.
PopUpBase::~PopUpBase() { Uncount(); }

engine::Handle<engine::GameObject> PopUpBase::CreateOnCanvas(engine::GameObject* prefab) {
    Umbrella::CoreAccess* core = Umbrella::Core();
    engine::Handle<engine::GameObject> canvas = core ? core->GetCanvas() : engine::Handle<engine::GameObject>();
    if (!canvas) {
        Debugger::Warning("PopUpBase: no core canvas to show " + prefab->name() + " on",
                          SharedSystems::POPUP_MANAGER);
        return {};
    }
    engine::Handle<engine::GameObject> instance = engine::Object::Instantiate(prefab, canvas->transform(), false);
    if (!instance) return {};
    instance->transform()->SetAsLastSibling();
    return instance;
}

void PopUpBase::Abandon(engine::GameObject* instance, const std::string& prefabName, const std::string& typeName) {
    Debugger::Error("PopUpBase: the template " + prefabName + " has no " + typeName + " on its root");
    instance->SetActive(false);
    engine::Object::Destroy(instance);
}

// The shown event goes out before the pop-up is counted: a listener reading NumPopupsActive during
// it gets 0 for the first pop-up, while the event sent from InitialiseBase carries 1.
void PopUpBase::Present(PopUpBase* popUp, std::function<void()> closedCallback) {
    CoreEvents::SendPopupShownEvent(popUp);
    popUp->InitialiseBase(std::move(closedCallback));
}

void PopUpBase::InitialiseBase(std::function<void()> closedCallback) {
    m_closedcallback = std::move(closedCallback);
    ++s_popupsActive;
    m_counted = true;
    m_uiAnimator = GetComponent<UIAnimator>();
    UIEvents::SendPopUpShownEvent(s_popupsActive);
    // The lambda holds a raw pointer, so the subscription must not outlive the pop-up; it is
    // registered with this as owner so that Uncount can remove it.
    CoreEvents::SystemBackPressed.Subscribe([this] { HandleBackPressed(); }, this);
}

bool PopUpBase::IsOfTemplateType(const PopUpBase* popUp, const engine::GameObject* popUpTemplate) {
    if (!popUp || !popUpTemplate) return false;
    // The exact classes are compared, so a class derived from the template's pop-up class does not
    // match.
    if (engine::Handle<PopUpBase> kind = popUpTemplate->GetComponent<PopUpBase>())
        return typeid(*kind.get()) == typeid(*popUp);
    // One copy suffix is cut off before comparing: "PopUp-Info(Clone)" matches a template named
    // "PopUp-Info".
    static const std::string kClone = "(Clone)";
    std::string name = popUp->gameObject() ? popUp->gameObject()->name() : std::string();
    if (name.size() >= kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0)
        name.resize(name.size() - kClone.size());
    return name == popUpTemplate->name();
}

void PopUpBase::Close(bool playAudio) {
    if (m_closing) return;
    // Set before anything else, so a second press during the outro returns above.
    m_closing = true;

    if (playAudio) {
        if (Umbrella::AudioAccess* audio = Umbrella::Audio()) {
            if (std::shared_ptr<VLAudio::AudioSoundList> sounds = audio->AudioSoundList())
                audio->PlaySFX(&sounds->ButtonNegative, 0, true, false, nullptr, VLAudio::AudioManager::CHANNEL_SFX,
                               1.0f);
        }
    }

    bool outroPlaying = false;
    UIAnimator* animator = m_uiAnimator.get();
    if (animator && animator->HasAnimationStateWithName(ANIM_OUTRO)) {
        // The callback holds a handle instead of this, and does nothing if the pop-up is gone
        // before the outro ends.
        engine::Handle<PopUpBase> self(this);
        outroPlaying = animator->PlayAnimation(
            ANIM_OUTRO,
            [self] {
                if (PopUpBase* popUp = self.get()) popUp->FinishClose();
            },
            0.0f, false, 0.0f, 0);
    }
    // A refused closing state would never end: close now.
    if (!outroPlaying) FinishClose();

    if (GetSchema()) {
        if (Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics())
            analytics->CloseEventWithKey<PlayerPopupSchema>(m_analyticSchemaKey);
    }
}

void PopUpBase::FinishClose() {
    if (m_closeFinished) return;
    m_closeFinished = true;
    // Taken out of the member before it runs, so the pop-up no longer holds the callback or what
    // it captured.
    std::function<void()> callback = std::move(m_closedcallback);
    m_closedcallback = {};
    if (callback) ZUDiru::Debugging::RunGuarded("PopUpBase: a close callback failed", callback);
    engine::Object::Destroy(gameObject());
}

void PopUpBase::OnClosedPopUpPressed() {
    // The close type has to be set before Close, which closes the analytics event; a type chosen
    // earlier is kept.
    if (std::shared_ptr<PlayerPopupSchema> schema = GetSchema(); schema && !schema->HasSetCloseType())
        schema->SetCloseType("Close");
    Close(true);
}

void PopUpBase::HandleBackPressed() {
    // With two pop-ups counted neither reacts, even if one is already closing.
    if (s_popupsActive == 1 && AllowHardBackButtonPress()) Close(true);
}

std::string PopUpBase::PopUpTypeName() const { return Utils::DemangledTypeName(typeid(*this)); }

void PopUpBase::CreateSchema() {
    // A key of -1 means no event yet; a second call keeps the first event.
    if (m_analyticSchemaKey >= 0) return;
    Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics();
    if (!analytics) return;
    m_analyticSchemaKey = analytics->AddEventWithKey(std::make_shared<PlayerPopupSchema>(PopUpTypeName()));
}

std::shared_ptr<PlayerPopupSchema> PopUpBase::GetSchema() {
    if (m_analyticSchemaKey < 0) return nullptr;
    Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics();
    if (!analytics) return nullptr;
    std::shared_ptr<PlayerPopupSchema> schema =
        analytics->GetOrJoinEventWithKey<PlayerPopupSchema>(m_analyticSchemaKey);
    if (schema) schema->SetPopupType(PopUpTypeName());
    return schema;
}

void PopUpBase::OnDestroy() {
    BaseBehaviour::OnDestroy();
    Uncount();
}

void PopUpBase::Uncount() {
    if (!m_counted) return;
    // Cleared first, so OnDestroy followed by the destructor lowers the count only once.
    m_counted = false;
    // Sent before the count drops: with two pop-ups open, NumPopupsActive still reads 2 here, and
    // the event after it carries 1.
    CoreEvents::SendPopupClosedEvent(this);
    --s_popupsActive;
    UIEvents::SendPopUpClosedEvent(s_popupsActive);
    CoreEvents::SystemBackPressed.UnsubscribeOwner(this);
}

}  // namespace ZUDiru::UI

/*
 * Shows the consent SDK's form as a pop-up and returns one outcome to it. The SDK calls Present,
 * which opens the pop-up and gives it the view with its callbacks; a button press then goes
 * through Answer, and a pop-up destroyed unanswered reports a cancel instead. The m_answered flag
 * is shared by both ways out, so only the first one counts.
 */
#include "presentation/consent/ConsentFormPopUp.h"

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Button.h"

namespace ZUDiru::UI {

using platform::consent::FormChoice;

void ConsentFormPopUp::RegisterPresenter() { platform::consent::ConsentSdk::SetFormPresenter(&ConsentFormPopUp::Present); }

bool ConsentFormPopUp::Present(const platform::consent::FormView& view) {
    engine::Handle<ConsentFormPopUp> popUp = ShowPopup<ConsentFormPopUp>(PREFAB_PATH);
    if (!popUp) return false;
    popUp->Init(view);
    return true;
}

void ConsentFormPopUp::Init(platform::consent::FormView view) {
    m_view = std::move(view);
    // No link, no button: nothing opens an empty address.
    if (engine::UI::Button* link = m_linkButton.get()) link->gameObject()->SetActive(!m_view.privacyPolicyLink.empty());
}

void ConsentFormPopUp::OnConsentPressed() { Answer(FormChoice::ConsentAll); }
void ConsentFormPopUp::OnNoConsentPressed() { Answer(FormChoice::RejectAll); }

void ConsentFormPopUp::OnPrivacyLinkPressed() {
    if (m_view.privacyPolicyLink.empty()) return;
    if (!engine::Application::OpenURL(m_view.privacyPolicyLink))
        Debugging::Debugger::Warning("The privacy policy could not be opened", SharedSystems::GDPR);
}

void ConsentFormPopUp::Answer(FormChoice choice) {
    if (m_answered) return;
    // Set before the callback and Close, so that neither a second press nor the OnDestroy that
    // follows can report again.
    m_answered = true;
    if (m_view.answer) m_view.answer(choice);
    Close();
}

void ConsentFormPopUp::OnDestroy() {
    // Gone without a choice (the program quit): nothing is recorded, the form is asked for again.
    if (!m_answered) {
        m_answered = true;
        if (m_view.cancel) m_view.cancel();
    }
    // The base clean-up comes last, after the SDK has had its outcome.
    PopUpBase::OnDestroy();
}

}  // namespace ZUDiru::UI

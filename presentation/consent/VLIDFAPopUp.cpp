/*
 * Runs the tracking pre-prompt from its set-up to its answer. Awake creates the analytics schema,
 * reads the soft-force setting, picks which decline button to show, then wires the buttons and
 * fills the texts. Accept and decline each note how the pop-up was closed, close it and send the
 * answer out as a device event; the fake decline just closes it. OnDestroy takes the listeners off
 * again.
 */
#include "presentation/consent/VLIDFAPopUp.h"

#include <memory>
#include <string>

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/device/DeviceSettings.h"
#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/services/IDFA.h"
#include "core/settings/services/UserConsentForms.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Button.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/localisation/TextWrapper.h"

namespace ZUDiru {

using Debugging::Debugger;

namespace {

void Show(const engine::Handle<engine::UI::Button>& button, bool shown) {
    if (engine::UI::Button* control = button.get()) control->gameObject()->SetActive(shown);
}

void Wire(const engine::Handle<engine::UI::Button>& button, const void* owner, std::function<void()> handler) {
    engine::UI::Button* control = button.get();
    if (!control) return;
    // Clearing this owner's listeners first keeps a repeated wiring from running the handler twice
    // for one click. The owner is also the key by which OnDestroy removes them.
    control->onClick().RemoveListeners(owner);
    control->onClick().AddListener(std::move(handler), owner);
}

void Fill(const VLIDFAPopUp::TextRef& text, const std::string& key) {
    VLLocalisation::Localisation::TextWrapper* wrapper = text.get();
    if (!wrapper) return;
    Umbrella::LocalisationAccess* localisation = Umbrella::Localisation();
    // Without localisation the text keeps whatever the template gave it.
    if (!localisation) return;
    wrapper->SetText(localisation->GetLocalisedString(key));
}

}  // namespace

bool VLIDFAPopUp::ReadSoftForceAccept() {
    // Each step down to the setting may be missing; a gap anywhere gives false, which shows the
    // real decline button.
    Umbrella::GameSettingsAccess* access = Umbrella::GameSettings();
    std::shared_ptr<const VLGameSettings::GameSettings> settings = access ? access->GetGameSettings() : nullptr;
    auto forms = settings ? settings->UserConsentForms() : nullptr;
    auto idfa = forms ? forms->IDFA() : nullptr;
    return idfa && idfa->SoftForceAccept();
}

void VLIDFAPopUp::Awake() {
    // Comes first because Init and SetClosedBy write into this schema and skip the write when
    // there is none.
    CreateSchema();
    m_softForceAccept = ReadSoftForceAccept();
    Debugger::Log(std::string("[IDFA] VLIDFAPopUp softForceAccept is ") + (m_softForceAccept ? "True" : "False"),
                  SharedSystems::CORE);
    Show(m_declineButton, !m_softForceAccept);
    Show(m_fakeDeclineButton, m_softForceAccept);

    // The handlers hold a handle rather than this, so a click that arrives once the pop-up is gone
    // finds null and does nothing.
    engine::Handle<VLIDFAPopUp> self(this);
    Wire(m_acceptButton, this, [self] {
        if (VLIDFAPopUp* popUp = self.get()) popUp->OnAcceptPressed();
    });
    Wire(m_declineButton, this, [self] {
        if (VLIDFAPopUp* popUp = self.get()) popUp->OnDeclinePressed();
    });
    Wire(m_fakeDeclineButton, this, [self] {
        if (VLIDFAPopUp* popUp = self.get()) popUp->SoftPopupClosed();
    });

    Fill(m_titleText, TITLE_KEY);
    Fill(m_descriptionText, DESCRIPTION_KEY);
    Fill(m_declineText, DONT_ALLOW_KEY);
    // Both decline buttons take the same key, so the label reads the same whichever one is shown.
    Fill(m_declineFakeText, DONT_ALLOW_KEY);
    Fill(m_acceptText, ACCEPT_KEY);
}

void VLIDFAPopUp::Init(bool placement) {
    if (auto schema = GetSchema()) schema->SetValue(placement ? 0 : 1);
}

void VLIDFAPopUp::SetClosedBy(const char* closeType) {
    if (auto schema = GetSchema()) schema->SetCloseType(closeType);
}

// The answer goes out as the tracking-prompt answer; the consent manager asks the device again on it.
void VLIDFAPopUp::OnAcceptPressed() {
    // The close type goes into the schema before Close, while the pop-up is still open; the answer
    // is sent after it.
    SetClosedBy("accept");
    Close();
    Utils::DeviceSettings::SendIDFAReceivedEvent(true);
}

void VLIDFAPopUp::OnDeclinePressed() {
    SetClosedBy("reject");
    Close();
    Utils::DeviceSettings::SendIDFAReceivedEvent(false);
}

// No close type is set and no device event is sent on this path.
void VLIDFAPopUp::SoftPopupClosed() { Close(); }

void VLIDFAPopUp::OnDestroy() {
    for (const engine::Handle<engine::UI::Button>* button : {&m_acceptButton, &m_declineButton, &m_fakeDeclineButton})
        if (engine::UI::Button* control = button->get()) control->onClick().RemoveListeners(this);
    PopUpBase::OnDestroy();
}

}  // namespace ZUDiru

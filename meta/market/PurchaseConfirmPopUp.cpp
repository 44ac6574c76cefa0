/*
 * Asks the player to confirm a purchase and passes the yes or no back to the purchase store.
 * Install registers a confirmer that opens the pop-up and hands it the product's texts and the
 * store's answer callback through Ask. The callback is held in m_answer until a button or the
 * destruction of the pop-up uses it up. BuildTemplate lays out the pop-up and stores the parts
 * that Ask and Start rely on.
 */
#include "meta/market/PurchaseConfirmPopUp.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "meta/shop/StoreBuilder.h"
#include "platform/purchases/PurchaseStore.h"
#include "presentation/look/Kit.h"
#include "presentation/templates/GameTemplates.h"
#include "presentation/templates/TemplateWiring.h"
#include "presentation/vorlen/Vorlen.h"

using engine::Handle;
using engine::UI::Button;
using engine::UI::Text;
using Look::ButtonStyle;
using Look::GameTemplates;
using Look::Kit;

void PurchaseConfirmPopUp::Ask(const std::string& title, const std::string& price, std::function<void(bool)> answer) {
    m_answer = std::move(answer);
    if (Text* body = m_parts.body.get()) body->SetText(Vorlen::GetLocalisedText(BODY_KEY, title, price));
}

void PurchaseConfirmPopUp::Start() {
    Handle<PurchaseConfirmPopUp> self(this);
    Look::OnClick(m_parts.buy, self, &PurchaseConfirmPopUp::OnBuy);
    Look::OnClick(m_parts.cancel, self, &PurchaseConfirmPopUp::OnCancel);
}

void PurchaseConfirmPopUp::Finish(bool buy) {
    // A moved-from std::function may still hold something, so m_answer is also set to null. This
    // must happen before Close, or OnDestroy could answer a second time.
    if (std::function<void(bool)> answer = std::move(m_answer)) {
        m_answer = nullptr;
        answer(buy);
    }
    Close();
}

void PurchaseConfirmPopUp::OnDestroy() {
    // Gone without an answer (back button, scene change): nothing is bought.
    if (std::function<void(bool)> answer = std::move(m_answer)) {
        m_answer = nullptr;
        answer(false);
    }
    PopUpBase::OnDestroy();
}

void PurchaseConfirmPopUp::Install(platform::purchases::PurchaseStore& store) {
    store.SetConfirmer([](const platform::purchases::Product& product, std::function<void(bool)> answer) {
        Handle<PurchaseConfirmPopUp> popUp = ShowPopup<PurchaseConfirmPopUp>(PREFAB_PATH);
        // If the pop-up cannot be shown the purchase is declined at once, so the store still gets
        // its answer.
        if (!popUp) {
            answer(false);
            return;
        }
        popUp->Ask(LocalisedStoreText(product.metadata.localizedTitle), product.metadata.localizedPriceString,
                   std::move(answer));
    });
}

Handle<engine::GameObject> PurchaseConfirmPopUp::BuildTemplate() {
    GameTemplates::PopUpShell shell = GameTemplates::BuildPopUpShell("PopUpPurchaseConfirm", {880.0f, 760.0f});
    engine::Transform* panel = shell.panel->transform();
    Handle<Look::EmbossedText> title = Kit::Ribbon(panel, "");
    GameTemplates::Localise(Handle<Text>(title), "Shop.ConfirmTitle");
    // Unlike the title and the note, the body gets no fixed localisation key, because Ask fills in
    // the product and price each time.
    Handle<Text> body = Kit::BodyText(panel, "Body", "", {740.0f, 220.0f}, 52);
    Look::Place(body, {0.0f, 110.0f});
    Handle<Text> note = Kit::BodyText(panel, "Note", "", {740.0f, 80.0f}, 36);
    Look::Place(note, {0.0f, -40.0f});
    GameTemplates::Localise(note, "Shop.TestPurchase");
    Handle<Button> cancel = Kit::GlossyButton(panel, "Cancel", "", ButtonStyle::Wood, {340.0f, 150.0f});
    Look::Place(cancel, {-190.0f, -220.0f});
    GameTemplates::Localise(cancel->GetComponentInChildren<Text>(), "Shop.Cancel");
    Handle<Button> buy = Kit::GlossyButton(panel, "Buy", "", ButtonStyle::Green, {340.0f, 150.0f});
    Look::Place(buy, {190.0f, -220.0f});
    GameTemplates::Localise(buy->GetComponentInChildren<Text>(), "Shop.Buy");
    Handle<PurchaseConfirmPopUp> popUp = shell.root->AddComponent<PurchaseConfirmPopUp>();
    // The order must match the fields of Parts; swapping buy and cancel would compile and reverse
    // the answers.
    popUp->SetParts({body, buy, cancel});
    return shell.root;
}

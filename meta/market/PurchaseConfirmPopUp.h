#pragma once

#include <functional>
#include <string>

#include "engine/scene/Handle.h"
#include "presentation/popups/PopUpBase.h"

namespace engine::UI {
class Button;
class Text;
}  // namespace engine::UI
namespace platform::purchases {
class PurchaseStore;
}

// The desktop store's question before a real-money purchase: "Buy ... for
// ...?" with Buy and Cancel. Closing it any other way cancels. No money is
// ever taken: the desktop store only pretends to charge.
class PurchaseConfirmPopUp : public ZUDiru::UI::PopUpBase {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Popups/PopUpPurchaseConfirm";
    static constexpr const char* BODY_KEY = "Shop.ConfirmBody";

    struct Parts {
        engine::Handle<engine::UI::Text> body;
        engine::Handle<engine::UI::Button> buy;
        engine::Handle<engine::UI::Button> cancel;
    };

    PurchaseConfirmPopUp() = default;
    PurchaseConfirmPopUp(const PurchaseConfirmPopUp& other) : PopUpBase(other), m_parts(other.m_parts) {}

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    void Ask(const std::string& title, const std::string& price, std::function<void(bool)> answer);
    void OnBuy() { Finish(true); }
    void OnCancel() { Finish(false); }

    // The store asks through this pop-up from now on.
    static void Install(platform::purchases::PurchaseStore& store);
    static engine::Handle<engine::GameObject> BuildTemplate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Finish(bool buy);

    Parts m_parts;
    std::function<void(bool)> m_answer;
};

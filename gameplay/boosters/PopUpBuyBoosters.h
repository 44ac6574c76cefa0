#pragma once

#include <functional>
#include <string>

#include "engine/scene/Handle.h"
#include "presentation/popups/PopUpBase.h"

class BoosterData;
class BoosterIcon;

namespace engine {
class GameObject;
}
namespace engine::UI {
class Button;
class Text;
}  // namespace engine::UI

// The offer of a pack of three uses for coins, opened when a booster has no
// use left and one use cannot be paid. It closes itself when the level is
// won or the last move is spent.
class PopUpBuyBoosters : public ZUDiru::UI::PopUpBase {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Popups/PopUpBuyBoosters";
    static constexpr int32_t PACK_COUNT = 3;

    struct Parts {
        engine::Handle<BoosterIcon> boosterIcon;
        engine::Handle<engine::UI::Text> boosterText;
        engine::Handle<engine::UI::Text> titleText;
        engine::Handle<engine::UI::Text> bodyText;
        engine::Handle<engine::UI::Button> purchaseButton;
        engine::Handle<engine::UI::Text> priceText;
        engine::Handle<engine::GameObject> shop;
        engine::Handle<engine::UI::Button> closeButton;
    };

    PopUpBuyBoosters() = default;
    PopUpBuyBoosters(const PopUpBuyBoosters& other);

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& GetParts() const { return m_parts; }
    void SetFormats(std::string title, std::string body) {
        m_titleFormatText = std::move(title);
        m_bodyFormatText = std::move(body);
    }

    void Setup(BoosterData* boosterData, std::function<void()> success);
    void OnPurchasePressed();
    // The pack's coin price; -1 without a remote record.
    int32_t PackPrice() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CloseQuietly();
    void ShowShop(bool shown);

    Parts m_parts;
    std::string m_titleFormatText = "Buy {0}s";
    std::string m_bodyFormatText = "Pack of {0} {1}s";
    std::function<void()> m_successEvent;
    std::string m_boosterId;
    // Paid once: the button stays pressable while the pop-up closes.
    bool m_purchased = false;
};

#include "app/scenes/MainView.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/look/Kit.h"
#include "presentation/widgets/CoinWidget.h"
#include "presentation/widgets/SettingsButton.h"

namespace app {

using engine::Handle;
using engine::UI::RectTransform;
using engine::UI::UIFactory;
using Look::Kit;

Handle<RectTransform> BuildMainView(engine::Transform* canvas) {
    Kit::Backdrop(canvas);
    Handle<RectTransform> view = UIFactory::CreateStretched("MainView", canvas);
    engine::Transform* root = view->transform();

    Handle<RectTransform> logo = Kit::Logo(root, "Timber Tumble");
    logo->SetAnchors({0.5f, 0.725f}, {0.5f, 0.725f});
    logo->SetAnchoredPosition({0.0f, 0.0f});

    Handle<RectTransform> board = Kit::BoardPicture(root, 800.0f);
    board->SetAnchors({0.5f, 0.31f}, {0.5f, 0.31f});
    board->SetAnchoredPosition({0.0f, 0.0f});

    Kit::CoinPillParts coins = Kit::CoinPill(root, 380.0f);
    coins.pill->rectTransform()->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    coins.pill->rectTransform()->SetAnchoredPosition({-240.0f, -110.0f});
    Handle<VLUserInterface::CoinWidget> widget = coins.pill->gameObject()->AddComponent<VLUserInterface::CoinWidget>();
    widget->SetCurrencyID("coin");
    widget->SetCurrentMoney(Handle<engine::GameObject>(coins.amount->gameObject()));

    Handle<engine::UI::Button> settings = Kit::CogButton(root, "SettingsButton", 150.0f);
    settings->rectTransform()->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    settings->rectTransform()->SetAnchoredPosition({120.0f, -110.0f});
    Handle<VLUserInterface::SettingsButton> opener =
        settings->gameObject()->AddComponent<VLUserInterface::SettingsButton>();
    settings->onClick().AddListener([opener] {
        if (VLUserInterface::SettingsButton* button = opener.get()) button->OnPress();
    });
    return view;
}

}  // namespace app

/*
 * Builds the two full-screen templates, the splash and the loading screen. Both start with a
 * stretched root, a backdrop and a touch-catching veil, and add the visible parts after these so
 * that they are drawn on top. The splash also carries an animator, a motion and a UI animator for
 * its way out, and shares the logo's canvas group between the motion and its own component. The
 * loading screen has no animator of its own and ends by giving its component a wrapper for the
 * text.
 */
#include "presentation/templates/GameTemplates.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/loading/VLLoadScreen.h"
#include "presentation/localisation/TextWrapper.h"
#include "presentation/look/Kit.h"
#include "presentation/look/PopUpMotion.h"
#include "presentation/popups/UIAnimator.h"
#include "presentation/splash/SplashScreenUI.h"

namespace Look {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector2;
using engine::UI::CanvasGroup;
using engine::UI::Image;
using engine::UI::RectTransform;
using engine::UI::Text;
using engine::UI::UIFactory;

namespace {

constexpr const char* kSplashAnimator = "Animators/Splash";

// A soft warm light behind the logo: rings of faint light, brighter to the middle.
Handle<Image> Glow(Transform* parent, float diameter, float alpha) {
    // The count includes the outer disc, so the loop adds seven more. Each is 11% of the full
    // diameter smaller than the last: for 1000 they go 890, 780 and so on down to 230. All have
    // the same alpha, and the brighter middle comes from overlap: at 0.025, eight layers add up to
    // about 0.18. More than ten rings would give a negative diameter.
    constexpr int kRings = 8;
    Handle<Image> glow = UIFactory::CreateImage("Glow", parent, {1.0f, 0.86f, 0.58f, alpha}, {diameter, diameter},
                                                diameter * 0.5f);
    glow->SetRaycastTarget(false);
    for (int i = 1; i < kRings; ++i) {
        const float d = diameter * (1.0f - 0.11f * static_cast<float>(i));
        Handle<Image> ring = UIFactory::CreateImage("Ring", glow->transform(), {1.0f, 0.86f, 0.58f, alpha}, {d, d},
                                                    d * 0.5f);
        ring->SetRaycastTarget(false);
    }
    return glow;
}

}  // namespace

Handle<GameObject> GameTemplates::BuildSplash() {
    Handle<GameObject> root = GameObject::Create("PopUp-Splash");
    root->AddComponent<RectTransform>()->SetFullStretch();
    Handle<CanvasGroup> group = root->AddComponent<CanvasGroup>();
    Kit::Backdrop(root->transform());
    // Catches the touches while the splash is up.
    Handle<Image> veil = UIFactory::CreatePanel("SplashVeil", root->transform(), {0.10f, 0.05f, 0.02f, 0.35f});
    veil->SetGradient({0.05f, 0.02f, 0.0f, 0.55f});

    Handle<RectTransform> logoRoot = UIFactory::CreateRect("SplashLogo", root->transform(), {1000.0f, 1000.0f});
    logoRoot->SetAnchoredPosition({0.0f, 80.0f});
    Handle<CanvasGroup> logoGroup = logoRoot->gameObject()->AddComponent<CanvasGroup>();
    // The logo starts invisible, and its own group lets it fade separately from the backdrop.
    logoGroup->SetAlpha(0.0f);
    Handle<Image> glow = Glow(logoRoot->transform(), 1000.0f, 0.025f);
    glow->rectTransform()->SetAnchoredPosition({0.0f, 40.0f});
    Kit::Logo(logoRoot->transform(), "Timber Tumble", 112);
    Handle<EmbossedText> tagline = Kit::Label(logoRoot->transform(), "Tagline", "", 46, Theme::kLightText,
                                              {900.0f, 80.0f}, {0.1f, 0.05f, 0.0f, 0.6f});
    tagline->SetBold(false);
    tagline->rectTransform()->SetAnchoredPosition({0.0f, -360.0f});
    Localise(tagline, "Generic.Tagline");

    Handle<engine::Animator> animator = root->AddComponent<engine::Animator>(std::string(kSplashAnimator));
    // The splash runs on real time: a paused game must not hold it up.
    animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    Handle<PopUpMotion> motion = root->AddComponent<PopUpMotion>();
    // There is no panel to grow in, so the scale starts at its final value and Setup gets an empty
    // handle in the panel's place.
    motion->SetScaleFrom(1.0f);
    // The logo leaves before the backdrop: the start screen's own title must not show beside it.
    motion->SetFadesFirst(logoGroup);
    motion->Setup(animator, group, {});
    Handle<ZUDiru::UI::UIAnimator> uiAnimator = root->AddComponent<ZUDiru::UI::UIAnimator>();
    uiAnimator->SetAnimator(animator);
    // Only the outro is added, unlike the pop-up shell, which also has an intro.
    uiAnimator->AddState(ZUDiru::UI::PopUpBase::ANIM_OUTRO);

    Handle<ZUDiru::UI::SplashScreenUI> splash = root->AddComponent<ZUDiru::UI::SplashScreenUI>();
    splash->SetLogo(glow);
    splash->SetLogoGroup(logoGroup);
    return root;
}

Handle<GameObject> GameTemplates::BuildLoadingScreen() {
    Handle<GameObject> root = GameObject::Create("LoadingScreen");
    root->AddComponent<RectTransform>()->SetFullStretch();
    Kit::Backdrop(root->transform());
    // Nothing behind the loading screen takes a touch.
    Handle<Image> veil = UIFactory::CreatePanel("Veil", root->transform(), {0.10f, 0.05f, 0.02f, 0.2f});
    veil->SetGradient({0.05f, 0.02f, 0.0f, 0.45f});

    Handle<RectTransform> logo = Kit::Logo(root->transform(), "Timber Tumble", 108);
    // Both anchors are the same point, 62% of the way up, so the logo keeps its relative height on
    // any screen: 1240 from the bottom when the root is 2000 high. The tray does the same at 24%.
    logo->SetAnchors({0.5f, 0.62f}, {0.5f, 0.62f});
    logo->SetAnchoredPosition({0.0f, 0.0f});

    Handle<Image> tray = UIFactory::CreateImage("Tray", root->transform(), Theme::kPill, {760.0f, 300.0f}, 60.0f);
    tray->SetOutline(4.0f, Theme::kPillEdge);
    tray->SetRaycastTarget(false);
    tray->rectTransform()->SetAnchors({0.5f, 0.24f}, {0.5f, 0.24f});
    tray->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});

    Handle<RectTransform> spinner = Kit::Spinner(tray->transform(), 120.0f, Theme::kCoinTop);
    // The spinner, 120 high around 56, reaches down to -4, and the text, 90 high around -78,
    // starts at -33, so they stay clear of each other inside the tray's 300.
    spinner->SetAnchoredPosition({0.0f, 56.0f});

    Handle<EmbossedText> text = Kit::Label(tray->transform(), "LoadingText", "", 50, Theme::kLightText,
                                           {700.0f, 90.0f}, {0.1f, 0.05f, 0.0f, 0.7f});
    text->rectTransform()->SetAnchoredPosition({0.0f, -78.0f});
    // Shown once as a starting text. The load screen gets the wrapper and can change it, so no
    // lookup component is added that might set it back.
    LocaliseNow(text, VLGameCore::LoadGame::VLLoadScreen::LOADING_TEXT_KEY);
    engine::Handle<VLLocalisation::Localisation::UITextWrapper> wrapper =
        text->gameObject()->AddComponent<VLLocalisation::Localisation::UITextWrapper>(Handle<Text>(text));
    root->AddComponent<VLGameCore::LoadGame::VLLoadScreen>()->SetLoadingText(wrapper);
    return root;
}

}  // namespace Look

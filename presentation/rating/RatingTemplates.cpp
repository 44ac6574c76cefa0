/*
 * Builds the rating pop-up's object tree and registers the start-up step for the rating service.
 * The builder makes the widgets, collects them in Parts and hands these to RatePopUp, which fills
 * in the texts and drives the star animators. RatingStarLook turns each animator's state into what
 * is seen, so the two share nothing but the state name.
 */
#include "presentation/rating/RatingTemplates.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/startup/Bootstrap.h"
#include "engine/animation/Animator.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/look/Kit.h"
#include "presentation/look/ShapeGraphic.h"
#include "presentation/look/Theme.h"
#include "presentation/rating/RatePopUp.h"
#include "presentation/rating/RatingAccess.h"
#include "presentation/rating/RatingInterface.h"
#include "presentation/rating/RatingsManager.h"
#include "presentation/templates/GameTemplates.h"
#include "presentation/templates/TemplateWiring.h"

namespace Look {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Vector2;
using engine::UI::Button;
using engine::UI::Image;
using engine::UI::RectTransform;
using engine::UI::Text;
using engine::UI::UIFactory;

namespace {

constexpr float kStarSize = 150.0f;
constexpr Color kStarGold{1.0f, 0.84f, 0.22f, 1.0f};
constexpr Color kStarAmber{0.96f, 0.58f, 0.08f, 1.0f};
constexpr Color kStarEdge{0.62f, 0.34f, 0.05f, 1.0f};
constexpr Color kStarEmpty{0.80f, 0.70f, 0.56f, 1.0f};
constexpr Color kStarEmptyEdge{0.62f, 0.50f, 0.36f, 1.0f};

// Shows a star empty or filled after its animator's state, with a little
// pop as it fills; the animator keeps only the time.
class RatingStarLook : public engine::Behaviour {
public:
    RatingStarLook() = default;
    RatingStarLook(const RatingStarLook&) = default;

    void Setup(Handle<engine::Animator> animator, Handle<GameObject> fill) {
        m_animator = std::move(animator);
        m_fill = std::move(fill);
    }

protected:
    // Polls the animator instead of being told of a change, so a star that is set back to empty
    // during its pop is hidden by the same path.
    void LateUpdate() override {
        engine::Animator* animator = m_animator.get();
        GameObject* fill = m_fill.get();
        if (!animator || !fill) return;
        const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        const bool filled = state.IsName(VLRating::UI::RatePopUp::STAR_FILLED);
        // Switches the object only on a change, not on every frame.
        if (fill->activeSelf() != filled) fill->SetActive(filled);
        if (!filled) return;
        // Clamped so that the scale rests at 1.0 once the time has passed the end. At 0.3 the
        // scale is 0.79, at 0.6 it peaks at 1.18, and at 0.8 it is back to 1.09. Both branches
        // meet at 1.18, so there is no jump.
        const float t = engine::Mathf::Clamp01(state.normalizedTime);
        // Grows from small past full size and settles.
        const float scale = t < 0.6f ? engine::Mathf::Lerp(0.4f, 1.18f, t / 0.6f)
                                     : engine::Mathf::Lerp(1.18f, 1.0f, (t - 0.6f) / 0.4f);
        fill->transform()->SetLocalScale({scale, scale, 1.0f});
    }

private:
    Handle<engine::Animator> m_animator;
    Handle<GameObject> m_fill;
};

// Layers three stars from back to front: a faint shadow 5 units lower, the edge, and a smaller
// face. The face reaches 62 against the edge's 74, which leaves the edge colour visible as a rim.
Handle<ShapeGraphic> StarShape(engine::Transform* parent, const std::string& name, Color edge, Color top,
                               Color bottom) {
    Handle<RectTransform> rect = UIFactory::CreateStretched(name, parent);
    Handle<ShapeGraphic> shape = rect->gameObject()->AddComponent<ShapeGraphic>();
    shape->AddShape(ShapeGraphic::Star({0.0f, -5.0f}, 74.0f, 32.0f), {0.25f, 0.12f, 0.03f, 0.25f});
    shape->AddShape(ShapeGraphic::Star({0.0f, 0.0f}, 74.0f, 32.0f), edge);
    shape->AddShape(ShapeGraphic::Star({0.0f, 0.0f}, 62.0f, 26.0f), top, bottom);
    return shape;
}

}  // namespace

// Texts are left empty here because RatePopUp sets them from the localisation: title and content
// in Start, the button's text once a rating is given.
Handle<GameObject> RatingTemplates::BuildRatingPopUp() {
    GameTemplates::PopUpShell shell = GameTemplates::BuildPopUpShell("PopUp-Rating", {900.0f, 860.0f});
    engine::Transform* panel = shell.panel->transform();
    Handle<EmbossedText> title = Kit::Ribbon(panel, "", 820.0f);
    title->SetFontSize(50);

    Handle<Text> content = Kit::BodyText(panel, "Content", "", {760.0f, 220.0f});
    Place(content, {0.0f, 170.0f});

    // Added before its parts exist, since the star listeners below need the handle. SetParts must
    // still come before RatePopUp::Start, which writes to the parts.
    Handle<VLRating::UI::RatePopUp> popUp = shell.root->AddComponent<VLRating::UI::RatePopUp>();
    VLRating::UI::RatePopUp::Parts parts;
    parts.title = title;
    parts.content = content;

    Handle<RectTransform> row = UIFactory::CreateRect("Stars", panel, {5.0f * kStarSize, kStarSize});
    Place(row, {0.0f, -10.0f});
    // Each star is a clear image that takes the press, with an empty and a filled shape as
    // children. The filled one is made second so that it covers the empty one, which is never
    // hidden.
    for (int32_t i = 0; i < 5; ++i) {
        Handle<Image> hit = UIFactory::CreateImage("Star" + std::to_string(i + 1), row->transform(), Color::clear(),
                                                   {kStarSize, kStarSize});
        hit->rectTransform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // Centres the five stars on the row: the offsets are -300, -150, 0, 150 and 300.
        Place(hit, {(static_cast<float>(i) - 2.0f) * kStarSize, 0.0f});
        Handle<Button> button = hit->gameObject()->AddComponent<Button>();
        button->SetTargetGraphic(hit);
        StarShape(hit->transform(), "Empty", kStarEmptyEdge, kStarEmpty, kStarEmpty);
        Handle<ShapeGraphic> fill = StarShape(hit->transform(), "Filled", kStarEdge, kStarGold, kStarAmber);
        // Starts hidden; RatingStarLook shows it when the animator enters the filled state.
        fill->gameObject()->SetActive(false);
        Handle<engine::Animator> animator = hit->gameObject()->AddComponent<engine::Animator>(std::string(kStarAnimator));
        // Matches the unscaled time RatePopUp uses for its waits, so filling and pop keep step
        // when game time stands still.
        animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
        hit->gameObject()->AddComponent<RatingStarLook>()->Setup(animator, fill->gameObject());
        // The order matters: index i must hold star i + 1, as OnStarPressed fills the first
        // entries up to the number pressed.
        parts.stars.push_back(animator);
        const int32_t star = i + 1;
        // Captures the star number by value, as the loop variable is gone by the time of a press,
        // and a handle, so a press after the pop-up's end does nothing.
        button->onClick().AddListener([popUp, star] {
            if (VLRating::UI::RatePopUp* p = popUp.get()) p->OnStarPressed(star);
        });
    }

    Handle<Button> confirm = Kit::GlossyButton(panel, "Confirm", "", ButtonStyle::Green, {600.0f, 160.0f});
    Place(confirm, {0.0f, -225.0f});
    parts.confirmButton = confirm->gameObject();
    // Taken from the button's children, so the label RatePopUp writes to is the one the kit made.
    parts.buttonText = confirm->GetComponentInChildren<Text>();
    OnClick(confirm, popUp, &VLRating::UI::RatePopUp::OnConfirmPressed);

    Handle<Button> close = Kit::CloseButton(panel);
    Pin(close->rectTransform(), {1.0f, 1.0f}, {-30.0f, -30.0f});
    parts.closeButton = close->gameObject();
    OnClick(close, popUp, &VLRating::UI::RatePopUp::OnNotNowPressed);

    // Over the whole pop-up while the store page opens: no second press.
    Handle<RectTransform> lock = UIFactory::CreateStretched("InputLock", shell.root->transform());
    // Clear but still an image, so it can catch presses. RatePopUp::Start hides it, and
    // OnConfirmPressed shows it.
    lock->gameObject()->AddComponent<Image>(Color::clear());
    parts.inputLock = lock->gameObject();
    popUp->SetParts(std::move(parts));
    return shell.root;
}

// Registers the builder, not a built object.
void RatingTemplates::RegisterAll() { engine::Templates::Register(kRatingPopUp, [] { return BuildRatingPopUp(); }); }

// The manager is shared by the facade and the returned pointer. If the facade already has a rating
// access, that one stays in use and the new manager is only returned.
void RatingTemplates::RegisterInstaller() {
    ZUDiru::Bootstrap::SetInstaller(
        ZUDiru::Bootstrap::InstallerStep::Rating, [](ZUDiru::Bootstrap& bootstrap) -> std::shared_ptr<void> {
            auto ratingDelegate =
                std::make_shared<VLRating::Interface::RatingInterfaceDelegate>(bootstrap.GetRatingInterface());
            auto manager = std::make_shared<VLRating::Rating::RatingsManager>(std::move(ratingDelegate));
            // Passed as a copy, because the manager is still needed for the return.
            VLRating::Rating::InitialiseRatingUmbrella(manager);
            return manager;
        });
}

}  // namespace Look

#include "gameplay/hud/GameScreen.h"

#include <cmath>

#include <algorithm>

#include "core/facade/AdsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/board/CameraMainController.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/hud/HudAnalytics.h"
#include "gameplay/hud/HudSounds.h"
#include "presentation/animation/AnimatorHelper.h"
#include "presentation/vorlen/Vorlen.h"

GameScreen::GameScreen(const GameScreen& other)
    : VLUserInterface::Screen(other), m_topUIAnimatorHelper(other.m_topUIAnimatorHelper) {}

GameScreen* GameScreen::Find() { return engine::Object::FindObjectOfType<GameScreen>().get(); }

void GameScreen::Start() {
    HudAnalytics::ScreenShown(SCREEN_ID);
    if (m_subscribed) return;
    m_subscribed = true;
    GameplayEvents::BoosterPressed.Subscribe(
        [this](BoosterData* booster, UIBoosterWidget* widget) { OnBoosterPressed(booster, widget); }, this);
    GameplayEvents::BoosterCancelled.Subscribe(
        [this](BoosterData* booster, UIBoosterWidget* widget) { OnBoosterCancelled(booster, widget); }, this);
    GameplayEvents::BoosterUsed.Subscribe([this](const std::string& id) { OnBoosterUsed(id); }, this);
}

void GameScreen::OnEnable() {
    HudSounds::PlayMusic(&VLAudio::AudioSoundList::gameplayMusic);
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    const bool noAds = core && core->HasPurchasedNoAds();
    if (!noAds) Vorlen::EnableBannerAds(true);
}

void GameScreen::OnDisable() {
    Vorlen::EnableBannerAds(false);
    CameraMainController::ResetBoardViewport();
}

void GameScreen::LateUpdate() {
    LiftAboveBanner();
    CameraMainController::SetBoardViewport(FreeViewport());
}

// Where a banner may show along the bottom edge, the screen's content stands
// on it rather than under it, so the booster bar stays in reach. The room is
// kept for as long as ads are on (not only while a banner is up), so the board
// does not move under the player's finger when a banner comes or goes.
void GameScreen::LiftAboveBanner() {
    engine::Transform* content = transform()->Find("Content");
    engine::UI::RectTransform* rect =
        content ? content->gameObject()->GetComponent<engine::UI::RectTransform>().get() : nullptr;
    if (!rect) return;
    ZUDiru::Umbrella::AdsAccess* ads = ZUDiru::Umbrella::Ads();
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    const bool noAds = core && core->HasPurchasedNoAds();
    const bool banners = ads && !noAds && ads->GetBannersHeight() > 0.0f;
    // A phone banner is 60 dp tall; the reference canvas is 1080 units across
    // a 360 dp wide phone, so 3 units a dp, whatever the window's size.
    constexpr float kBannerUnits = 60.0f * 3.0f;
    const float lift = banners ? kBannerUnits : 0.0f;
    const engine::Vector2 offset = rect->offsetMin();
    if (std::fabs(offset.y - lift) > 0.5f) rect->SetOffsetMin({offset.x, lift});
}

engine::Rect GameScreen::FreeViewport() const {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (width <= 0.0f || height <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
    float top = height, bottom = 0.0f;
    // The top bar: the lowest edge of what it shows, where it stands at rest
    // (it slides away while a booster is aimed and comes back).
    const AnimatorHelper* helper = m_topUIAnimatorHelper.get();
    const engine::Transform* topUI = helper ? helper->gameObject()->transform() : nullptr;
    if (topUI && helper->gameObject()->activeInHierarchy()) {
        const engine::UI::RectTransform* bar = topUI->gameObject()->GetComponent<engine::UI::RectTransform>().get();
        const engine::Transform* parent = topUI->parent();
        const engine::UI::RectTransform* home =
            parent ? parent->gameObject()->GetComponent<engine::UI::RectTransform>().get() : nullptr;
        const float lift = bar && home ? bar->screenRect().yMax() - home->screenRect().yMax() : 0.0f;
        for (const engine::Handle<engine::UI::Graphic>& graphic :
             topUI->gameObject()->GetComponentsInChildren<engine::UI::Graphic>()) {
            const engine::UI::RectTransform* rect = graphic ? graphic->rectTransform().get() : nullptr;
            if (!rect) continue;
            const engine::Rect shown = rect->screenRect();
            if (shown.width <= 0.0f || shown.height <= 0.0f) continue;
            top = std::min(top, shown.yMin() - lift);
        }
    }
    // The booster bar along the bottom.
    if (const engine::Transform* boosters = transform()->Find("Content/BoosterBar");
        boosters && boosters->gameObject()->activeInHierarchy()) {
        if (const engine::UI::RectTransform* rect = boosters->gameObject()->GetComponent<engine::UI::RectTransform>().get())
            bottom = std::max(bottom, rect->screenRect().yMax());
    }
    top = std::clamp(top, 0.0f, height);
    bottom = std::clamp(bottom, 0.0f, height);
    if (top <= bottom) return {0.0f, 0.0f, 1.0f, 1.0f};
    return engine::Rect::MinMaxRect(0.0f, bottom / height, 1.0f, top / height);
}

void GameScreen::OnDestroy() {
    CameraMainController::ResetBoardViewport();
    GameplayEvents::BoosterPressed.UnsubscribeOwner(this);
    GameplayEvents::BoosterCancelled.UnsubscribeOwner(this);
    GameplayEvents::BoosterUsed.UnsubscribeOwner(this);
    m_subscribed = false;
}

void GameScreen::OnBoosterPressed(BoosterData*, UIBoosterWidget*) {
    if (m_isBoosterModeActive) return;
    m_isBoosterModeActive = true;
    if (AnimatorHelper* helper = m_topUIAnimatorHelper.get()) helper->Play(ANIM_ANIM_TOPUI_EXIT01);
}

void GameScreen::OnBoosterCancelled(BoosterData*, UIBoosterWidget*) { LeaveBoosterMode(); }

void GameScreen::OnBoosterUsed(const std::string&) { LeaveBoosterMode(); }

void GameScreen::LeaveBoosterMode() {
    if (!m_isBoosterModeActive) return;
    m_isBoosterModeActive = false;
    if (AnimatorHelper* helper = m_topUIAnimatorHelper.get()) helper->Play(ANIM_ANIM_TOPUI_ENTER01);
}

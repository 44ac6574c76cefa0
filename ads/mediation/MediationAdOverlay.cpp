/*
 * Draws the ads that the mediation SDK says are on screen, as UI built under one canvas. Update
 * polls the SDK and compares its answer with what is built: a new ad unit gets a new object tree,
 * an unchanged one is only refreshed, and a vanished ad has its tree destroyed. Control runs the
 * other way through the buttons, which report closes and clicks to the SDK and leave the UI alone
 * until a later poll sees the result. The full-screen ad and the banner are tracked separately,
 * each by its root object and the ad unit it was built for.
 */
#include "ads/mediation/MediationAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/factory/UIFactory.h"
#include "platform/mediation/MediationSdk.h"
#include "presentation/look/Kit.h"
#include "presentation/look/Theme.h"

namespace VLAds::Ads {

using engine::Color;
using engine::Handle;
using engine::Vector2;
using engine::UI::Image;
using engine::UI::RectTransform;
using engine::UI::UIFactory;
using Look::Kit;
using Look::Theme;
using platform::mediation::AdFormat;
using platform::mediation::MediationSdk;

namespace {

constexpr Color kAdVeil{0.05f, 0.04f, 0.03f, 0.97f};
constexpr Color kAdBadge{0.99f, 0.80f, 0.22f, 1.0f};
constexpr Color kAdBadgeText{0.25f, 0.14f, 0.04f, 1.0f};
constexpr Color kTrack{1.0f, 1.0f, 1.0f, 0.16f};

// The yellow "AD" mark every ad carries.
void AdBadge(engine::Transform* parent, Vector2 position, float height) {
    // The mark's sizes follow from its height: 72 gives a plate 136.8 wide with text size 44
    // (44.64 cut to a whole number), and 56 gives 106.4 and 34.
    Handle<Image> badge = UIFactory::CreateImage("AdBadge", parent, kAdBadge, {height * 1.9f, height}, height * 0.3f);
    badge->SetOutline(4.0f, {0.55f, 0.34f, 0.05f, 1.0f});
    // Plate and label take no raycasts, so a tap on the mark is left to what lies behind it, such
    // as the banner's creative.
    badge->SetRaycastTarget(false);
    badge->rectTransform()->SetAnchoredPosition(position);
    Handle<engine::UI::Text> text =
        UIFactory::CreateText("Label", badge->transform(), "AD", static_cast<int32_t>(height * 0.62f), kAdBadgeText,
                              {height * 1.9f, height});
    text->SetBold(true);
    text->SetAlignment(engine::UI::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
}

// Rounds up and stops at zero, so 4.2 reads "5", 0.1 still reads "1" and -0.3 reads "0". A
// countdown therefore reaches "0" only when the time is really up.
std::string Seconds(double seconds) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0, seconds)))); }

}  // namespace

// Puts the component on the canvas's own object, so transform() is the root under which both kinds
// of ad are built. The object outlives scene changes, and without a canvas the result is an empty
// handle.
Handle<MediationAdOverlay> MediationAdOverlay::Install() {
    Handle<engine::UI::Canvas> canvas =
        UIFactory::CreateCanvas("MediationAdCanvas", Theme::kReferenceResolution, 0.5f, kCanvasOrder);
    if (!canvas) return {};
    Kit::FitWholeReference(canvas);
    engine::GameObject* go = canvas->gameObject();
    engine::Object::DontDestroyOnLoad(go);
    return go->AddComponent<MediationAdOverlay>();
}

void MediationAdOverlay::Update() {
    SyncFullscreen();
    SyncBanner();
}

// Empty when there is no countdown label to read.
std::string MediationAdOverlay::CountdownText() const { return m_countdown ? m_countdown->text() : ""; }

// Full-screen ads.

void MediationAdOverlay::SyncFullscreen() {
    const auto view = MediationSdk::Instance().ShowingFullscreen();
    if (!view) {
        // Dropping the handle and the unit along with the object makes the next ad build a new
        // tree, even when it comes from the same ad unit.
        if (m_fullscreen) engine::Object::Destroy(m_fullscreen.get());
        m_fullscreen = {};
        m_fullscreenUnit.clear();
        return;
    }
    const bool rewarded = view->format == AdFormat::Rewarded;
    // The tree depends on the format and the network name, which are read only while building, so
    // another ad unit needs a new tree. For the same unit just the texts, the bar and the close
    // button change below.
    if (!m_fullscreen || m_fullscreenUnit != view->adUnitIdentifier) {
        if (m_fullscreen) engine::Object::Destroy(m_fullscreen.get());
        BuildFullscreen(rewarded, view->info.networkName);
        m_fullscreenUnit = view->adUnitIdentifier;
    }
    // With a length of 15 and 3.4 elapsed, 11.6 is left and the line says 12 s. The closing text
    // depends on ranToEnd and not on this value reaching zero.
    const double left = view->lengthSeconds - view->elapsedSeconds;
    std::string line;
    if (rewarded) line = view->ranToEnd ? "Reward earned! Close the ad" : "Reward in " + Seconds(left) + " s";
    else line = view->ranToEnd ? "Thanks for watching" : "Ad ends in " + Seconds(left) + " s";
    if (m_countdown) m_countdown->SetText(line);
    if (m_progress) {
        // The played share is capped at 1 because an ad can stay open past its end, and a length
        // of 0 counts as fully played, which avoids dividing by zero. 6 of 15 seconds gives 0.4.
        const float done = view->lengthSeconds > 0.0 ? static_cast<float>(std::min(1.0, view->elapsedSeconds / view->lengthSeconds)) : 1.0f;
        // The bar grows by its right anchor, as a share of the track: 0.4 of 820 is 328 units. The
        // floor of 0.02 keeps a sliver of 16.4 units visible at the start.
        m_progress->rectTransform()->SetAnchors({0.0f, 0.0f}, {std::max(0.02f, done), 1.0f});
    }
    // The close button and its wait disc share one spot, and closable decides which of the two is
    // active.
    if (m_close) m_close->gameObject()->SetActive(view->closable);
    if (m_closeWait) {
        m_closeWait->gameObject()->SetActive(!view->closable);
        // If closing is allowed after 5 seconds and 2.3 have passed, 2.7 remain and the disc shows
        // 3.
        const double untilClosable = MediationSdk::Instance().GetTiming().closableAfterSeconds - view->elapsedSeconds;
        if (m_closeWaitText) m_closeWaitText->SetText(Seconds(untilClosable));
    }
}

// Everything hangs under the veil, so destroying m_fullscreen removes the whole ad. The countdown
// and wait texts start empty because SyncFullscreen, the caller, fills them right after this
// returns.
void MediationAdOverlay::BuildFullscreen(bool rewarded, const std::string& network) {
    engine::Transform* root = transform();
    Handle<Image> veil = UIFactory::CreatePanel("FullscreenAd", root, kAdVeil);
    veil->SetGradient({0.12f, 0.08f, 0.05f, 0.97f});
    m_fullscreen = Handle<engine::GameObject>(veil->gameObject());
    engine::Transform* t = veil->transform();

    AdBadge(t, {-400.0f, 860.0f}, 72.0f);
    Handle<Look::EmbossedText> kind =
        Kit::Label(t, "Kind", rewarded ? "Rewarded video" : "Advertisement", 44, Theme::kLightText, {520.0f, 72.0f});
    kind->rectTransform()->SetAnchoredPosition({-60.0f, 860.0f});

    // The close button, and its wait until it works.
    m_close = Kit::CloseButton(t, 120.0f);
    m_close->rectTransform()->SetAnchoredPosition({430.0f, 860.0f});
    // Only asks the SDK to close the ad; the tree goes when SyncFullscreen finds no full-screen ad
    // showing.
    m_close->onClick().AddListener([] { MediationSdk::Instance().CloseFullscreen(); });
    m_closeWait = UIFactory::CreateImage("CloseWait", t, {1.0f, 1.0f, 1.0f, 0.14f}, {120.0f, 120.0f}, 60.0f);
    m_closeWait->SetOutline(6.0f, {1.0f, 1.0f, 1.0f, 0.35f});
    m_closeWait->rectTransform()->SetAnchoredPosition({430.0f, 860.0f});
    // A child of the disc, so it is hidden and shown together with it.
    m_closeWaitText = UIFactory::CreateText("Seconds", m_closeWait->transform(), "", 52, Theme::kLightText,
                                            {120.0f, 120.0f});
    m_closeWaitText->SetBold(true);
    m_closeWaitText->SetAlignment(engine::UI::TextAnchor::MiddleCenter);

    // The creative: an ad for a tool shop, on the look kit's cream card.
    Handle<Image> card = Kit::Panel(t, {880.0f, 1080.0f}, "Creative");
    card->rectTransform()->SetAnchoredPosition({0.0f, 40.0f});
    Handle<engine::UI::Button> tap = card->gameObject()->AddComponent<engine::UI::Button>();
    tap->SetTargetGraphic(card);
    // The whole card is a tap target and reports the same click as the Install button.
    tap->onClick().AddListener([] { MediationSdk::Instance().ClickFullscreen(); });
    Handle<RectTransform> picture = Kit::BoardPicture(card->transform(), 440.0f);
    picture->SetAnchoredPosition({0.0f, 210.0f});
    Handle<Look::EmbossedText> title =
        Kit::Label(card->transform(), "Title", "Timber Tools", Theme::kTitleFont - 20, Theme::kPlankRed, {800.0f, 120.0f});
    title->rectTransform()->SetAnchoredPosition({0.0f, -110.0f});
    Handle<engine::UI::Text> body = Kit::BodyText(card->transform(), "Body", "Sharper saws for every plank.",
                                                  {760.0f, 110.0f});
    body->rectTransform()->SetAnchoredPosition({0.0f, -215.0f});
    Handle<engine::UI::Button> install =
        Kit::GlossyButton(card->transform(), "Install", "Install", Look::ButtonStyle::Green, {460.0f, 140.0f});
    install->rectTransform()->SetAnchoredPosition({0.0f, -360.0f});
    install->onClick().AddListener([] { MediationSdk::Instance().ClickFullscreen(); });

    // The countdown with its progress bar, and who served the ad.
    m_countdown = Kit::Label(t, "Countdown", "", 58, Theme::kLightText, {900.0f, 90.0f});
    m_countdown->rectTransform()->SetAnchoredPosition({0.0f, -640.0f});
    Handle<Image> track = UIFactory::CreateImage("Track", t, kTrack, {820.0f, 28.0f}, 14.0f);
    track->SetRaycastTarget(false);
    track->rectTransform()->SetAnchoredPosition({0.0f, -730.0f});
    m_progress = UIFactory::CreateImage("Progress", track->transform(), kAdBadge, {0.0f, 0.0f}, 14.0f);
    m_progress->SetRaycastTarget(false);
    m_progress->rectTransform()->SetPivot({0.0f, 0.5f});
    m_progress->rectTransform()->SetAnchors({0.0f, 0.0f}, {0.02f, 1.0f});
    // With no size of its own the bar is exactly as large as its anchor span, so SyncFullscreen
    // needs to move only the anchors.
    m_progress->rectTransform()->SetSizeDelta({0.0f, 0.0f});
    Handle<engine::UI::Text> served = UIFactory::CreateText(
        "ServedBy", t, "Test ad served by " + (network.empty() ? std::string("the stand-in") : network), 34,
        {1.0f, 1.0f, 1.0f, 0.55f}, {900.0f, 60.0f});
    served->SetAlignment(engine::UI::TextAnchor::MiddleCenter);
    served->rectTransform()->SetAnchoredPosition({0.0f, -800.0f});
}

// Banners.

void MediationAdOverlay::SyncBanner() {
    // The list stays in a local for the whole method because shown points into it.
    const auto banners = MediationSdk::Instance().Banners();
    const platform::mediation::MediationSdk::BannerView* shown = nullptr;
    for (const auto& banner : banners)
        if (banner.visible && banner.loaded) {
            // The first banner that is both visible and loaded wins, so one strip at most is drawn
            // even when several qualify.
            shown = &banner;
            break;
        }
    if (!shown) {
        if (m_banner) engine::Object::Destroy(m_banner.get());
        m_banner = {};
        m_bannerUnit.clear();
        return;
    }
    // The click listeners are bound to one ad unit, so a strip is never reused for another.
    if (!m_banner || m_bannerUnit != shown->adUnitIdentifier) {
        if (m_banner) engine::Object::Destroy(m_banner.get());
        BuildBanner(shown->adUnitIdentifier);
        m_bannerUnit = shown->adUnitIdentifier;
    }
    const bool top = shown->position == platform::mediation::BannerPosition::TopCenter;
    // Both vertical anchors and the pivot sit on the same screen edge, 1 for top and 0 for bottom,
    // so the strip extends inwards from that edge. Placement and colour are set on every pass, so
    // a change to either shows without a rebuild.
    m_bannerRect->SetAnchors({0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f});
    m_bannerRect->SetPivot({0.5f, top ? 1.0f : 0.0f});
    m_bannerRect->SetAnchoredPosition({0.0f, 0.0f});
    const auto& c = shown->background;
    m_bannerBackground->SetColor({c.r, c.g, c.b, c.a});
}

void MediationAdOverlay::BuildBanner(const std::string& adUnit) {
    m_bannerBackground = UIFactory::CreateImage("Banner", transform(), Color::white(), {0.0f, kBannerHeight});
    m_banner = Handle<engine::GameObject>(m_bannerBackground->gameObject());
    m_bannerRect = m_bannerBackground->rectTransform();
    // The width of 0 is added to the anchor span, which SyncBanner sets from 0 to 1, so the strip
    // is as wide as the canvas.
    m_bannerRect->SetSizeDelta({0.0f, kBannerHeight});
    engine::Transform* t = m_bannerBackground->transform();

    // The creative, 320 by 50 points scaled to the strip, centred on it.
    Handle<Image> creative = UIFactory::CreateImage("Creative", t, Theme::kCream, {900.0f, kBannerHeight - 24.0f}, 18.0f);
    creative->SetGradient(Theme::kCreamBottom);
    creative->SetOutline(4.0f, Theme::kPanelEdge);
    Handle<engine::UI::Button> tap = creative->gameObject()->AddComponent<engine::UI::Button>();
    tap->SetTargetGraphic(creative);
    // The id is captured by value because the parameter refers to an entry of SyncBanner's local
    // list, which is gone by the time of a tap.
    tap->onClick().AddListener([adUnit] { MediationSdk::Instance().ClickBanner(adUnit); });
    AdBadge(creative->transform(), {-380.0f, 0.0f}, 56.0f);
    Handle<engine::UI::Text> line = UIFactory::CreateText(
        "Line", creative->transform(), "Timber Tools", 42, Theme::kPlankRed, {520.0f, 60.0f});
    line->SetBold(true);
    line->SetWrap(false);
    line->SetAlignment(engine::UI::TextAnchor::MiddleCenter);
    line->SetRaycastTarget(false);
    line->rectTransform()->SetAnchoredPosition({-20.0f, 16.0f});
    Handle<engine::UI::Text> by = UIFactory::CreateText("ServedBy", creative->transform(), "Sharper saws for every plank", 28,
                                                        Theme::kBodyText, {520.0f, 40.0f});
    by->SetWrap(false);
    by->SetAlignment(engine::UI::TextAnchor::MiddleCenter);
    by->SetRaycastTarget(false);
    by->rectTransform()->SetAnchoredPosition({-20.0f, -30.0f});
    Handle<engine::UI::Button> install =
        Kit::GlossyButton(creative->transform(), "Install", "Get", Look::ButtonStyle::Green, {170.0f, 86.0f});
    install->rectTransform()->SetAnchoredPosition({340.0f, 0.0f});
    // Reports the same click as a tap on the creative, with its own copy of the id.
    install->onClick().AddListener([adUnit] { MediationSdk::Instance().ClickBanner(adUnit); });
}

}  // namespace VLAds::Ads

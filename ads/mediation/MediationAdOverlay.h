#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
namespace UI {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace engine

namespace Look {
class EmbossedText;
}

namespace VLAds::Ads {

// What the mediation SDK stand-in shows on the desktop, drawn with the look
// kit above everything else: a full-screen ad with its countdown, its
// progress and a close button (a rewarded video says whether its reward is
// earned), and a banner as a strip along the screen's edge over its
// background colour. Both are plainly marked as ads. The view only mirrors the
// SDK: its buttons are the viewer's close and tap.
class MediationAdOverlay : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "VLAds.Ads.MediationAdOverlay";
    static constexpr int32_t kCanvasOrder = 32000;
    static constexpr float kBannerHeight = 150.0f;  // canvas units of the reference canvas

    // The one overlay, on its own canvas that survives scene loads.
    static engine::Handle<MediationAdOverlay> Install();

    MediationAdOverlay() = default;
    MediationAdOverlay(const MediationAdOverlay&) = default;

    void Update() override;

    bool IsShowingFullscreen() const { return static_cast<bool>(m_fullscreen); }
    bool IsShowingBanner() const { return static_cast<bool>(m_banner); }
    std::string CountdownText() const;

private:
    void SyncFullscreen();
    void SyncBanner();
    void BuildFullscreen(bool rewarded, const std::string& network);
    void BuildBanner(const std::string& adUnit);

    engine::Handle<engine::GameObject> m_fullscreen;
    std::string m_fullscreenUnit;
    engine::Handle<Look::EmbossedText> m_countdown;
    engine::Handle<engine::UI::Button> m_close;
    engine::Handle<engine::UI::Image> m_progress;
    engine::Handle<engine::UI::Image> m_closeWait;
    engine::Handle<engine::UI::Text> m_closeWaitText;

    engine::Handle<engine::GameObject> m_banner;
    std::string m_bannerUnit;
    engine::Handle<engine::UI::Image> m_bannerBackground;
    engine::Handle<engine::UI::RectTransform> m_bannerRect;
};

}  // namespace VLAds::Ads

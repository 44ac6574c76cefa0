/*
 * Builds the screen that covers the game while a survey page is open in the browser.
 * RegisterSurveyView hands Dress to the survey manager as its view presenter. Dress makes the
 * object it is given a full-stretch child of the canvas and fills it with a backdrop, a message
 * and a toolbar, taking colours and button text from the web view's toolbar settings. It keeps no
 * reference to that view: a press on the done button goes through PressDone, which looks the view
 * up afresh.
 */
#include "presentation/survey/SurveyView.h"

#include <string>

#include "core/facade/CoreAccess.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/survey/SurveyManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/factory/UIFactory.h"
#include "platform/webview/WebView.h"
#include "presentation/look/Kit.h"
#include "presentation/look/Theme.h"
#include "presentation/templates/GameTemplates.h"
#include "presentation/templates/TemplateWiring.h"

namespace Look {

using engine::Color;
using engine::Handle;
using engine::UI::Button;
using engine::UI::Image;
using engine::UI::RectTransform;
using engine::UI::Text;
using engine::UI::UIFactory;

namespace {

constexpr float kToolbarHeight = 170.0f;
constexpr const char* kBodyKey = "Survey.OpenInBrowser";

Color ToColor(const platform::webview::WebView::Rgba& c) { return {c.r, c.g, c.b, c.a}; }

// The survey's own view, asked at press time: it may have closed meanwhile.
void PressDone() {
    ZUDiru::Umbrella::GameCoreAccess* gameCore = ZUDiru::Umbrella::GameCore();
    VLGameCore::Survey::SurveyManager* survey = gameCore ? gameCore->Survey() : nullptr;
    // The game core, the survey manager and its view may each be null, and the press then does
    // nothing.
    if (platform::webview::WebView* view = survey ? survey->GetWebView() : nullptr) view->PressDoneButton();
}

void Dress(engine::GameObject& object, platform::webview::WebView& view) {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    Handle<engine::GameObject> canvas = core ? core->GetCanvas() : Handle<engine::GameObject>();
    Handle<RectTransform> root = object.AddComponent<RectTransform>();
    // Without a canvas the object keeps the parent it had and is still dressed.
    if (canvas) object.transform()->SetParent(canvas->transform(), false);
    object.transform()->SetAsLastSibling();
    root->SetFullStretch();
    // Catches every touch: the page covers the game.
    object.AddComponent<Image>(Theme::kWoodDeep);
    Kit::Backdrop(object.transform());

    Handle<Text> body = Kit::BodyText(object.transform(), "Body", "", {860.0f, 400.0f}, 56);
    body->SetColor(Theme::kLightText);
    GameTemplates::Localise(body, kBodyKey);

    const platform::webview::WebView::Toolbar& toolbar = view.GetToolbar();
    // The width of 100 does not last. The anchors below span the parent from left to right, so a
    // size delta of 0 means exactly the parent's width, and the top pivot hangs the bar 170 high
    // from the upper edge.
    Handle<Image> bar = UIFactory::CreateImage("Toolbar", object.transform(), ToColor(toolbar.tint), {100.0f, kToolbarHeight});
    Handle<RectTransform> barRect = bar->rectTransform();
    barRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    barRect->SetPivot({0.5f, 1.0f});
    barRect->SetSizeDelta({0.0f, kToolbarHeight});
    barRect->SetAnchoredPosition({0.0f, 0.0f});
    bar->SetShadow(18.0f, {0.0f, 0.0f, 0.0f, 0.35f});

    // The clear image is the touch area, as high as the bar, so a press beside the letters still
    // counts.
    Handle<Image> hit = UIFactory::CreateImage("Done", bar->transform(), Color::clear(), {260.0f, kToolbarHeight});
    Pin(hit->rectTransform(), {1.0f, 0.5f}, {-150.0f, 0.0f});
    Handle<Button> done = hit->gameObject()->AddComponent<Button>();
    done->SetTargetGraphic(hit);
    done->onClick().AddListener([] { PressDone(); });
    Handle<Text> label = UIFactory::CreateText("Label", hit->transform(), toolbar.doneButtonText, 58,
                                               ToColor(toolbar.text), {260.0f, kToolbarHeight});
    label->SetBold(true);
    label->rectTransform()->SetFullStretch();
}

}  // namespace

void RegisterSurveyView() { VLGameCore::Survey::SurveyManager::SetViewPresenter(Dress); }

}  // namespace Look

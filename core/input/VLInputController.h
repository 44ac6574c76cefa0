#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/utils/BaseBehaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

namespace engine {
class GameObject;
}

namespace ZUDiru::UI {
class PopUpBase;
}

namespace ZUDiru::Interface {
class CoreInputInterface;
}

namespace ZUDiru::Input {

// The input gate, on the persistent object "VLInputController": samples the
// touches of each finger every frame and hides them while a blocking pop-up or
// a full-screen ad is on screen. A pop-up blocks when it is of the same type as
// one of the input plug-in's templates; the ad flag is set when an ad is about
// to show (if the plug-in stops input during ads) and cleared when it has
// shown or failed, and by any pop-up closing while no ad is showing.
class VLInputController : public Utils::BaseBehaviour {
public:
    static constexpr const char* OBJECT_NAME = "VLInputController";

    // Whether a shown pop-up is of the same type as a template. Pop-ups live in
    // the presentation layer, which sets it; without it no pop-up blocks.
    using PopUpMatchesTemplate =
        std::function<bool(UI::PopUpBase* popUp, const engine::Handle<engine::GameObject>& popUpTemplate)>;
    static void SetPopUpMatchesTemplate(PopUpMatchesTemplate matches);

    VLInputController() = default;
    VLInputController(const VLInputController&) = delete;

    // Copies the plug-in's settings and starts listening to pop-ups and ads.
    void Initialise(engine::Handle<Interface::CoreInputInterface> inputInterface);

    // False for a finger outside 0 .. finger count - 1, with an error line.
    bool GetMouseButtonDown(int32_t fingerIndex) const;
    bool GetMouseButtonUp(int32_t fingerIndex) const;
    bool GetMouseButton(int32_t fingerIndex) const;

    int32_t MaxFingerCount() const { return m_maxFingerCount; }
    bool IsBlocked() const { return m_interstitialShowing || !m_showingPopUps.empty(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool Answer(const std::vector<bool>& values, int32_t fingerIndex) const;
    void OnPopUpShown(UI::PopUpBase* popUp);
    void OnPopUpClosed(UI::PopUpBase* popUp);
    void Unsubscribe();
    engine::Task ClearAtEndOfFrame();

    int32_t m_maxFingerCount = 1;
    bool m_stopInputDuringAds = true;
    std::vector<engine::Handle<engine::GameObject>> m_popUpsToStopInput;
    std::vector<bool> m_mouseDown;
    std::vector<bool> m_mouseDownThisFrame;
    std::vector<bool> m_mouseUpThisFrame;
    bool m_interstitialShowing = false;
    // Compared, never dereferenced.
    std::vector<UI::PopUpBase*> m_showingPopUps;

    bool m_subscribed = false;
    engine::Coroutine m_clearer;
};

}  // namespace ZUDiru::Input

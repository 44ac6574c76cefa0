#pragma once

#include <functional>
#include <string>

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace ZUDiru::UI {

// The core's door to its UI: the main canvas pop-ups go on and the SDK's own
// pop-up templates, both handed out by the scene's core UI component (the
// delegate). Without a delegate every operation does nothing.
class CoreUI {
public:
    // Implemented by the scene's core UI component.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual engine::Handle<engine::GameObject> GetInfoPopUp() = 0;
        virtual engine::Handle<engine::GameObject> GetForceConnectionPopUp() = 0;
        // The object that carries the main UI canvas.
        virtual engine::Handle<engine::GameObject> GetCanvas() = 0;
        virtual void SetCanvas(engine::Handle<engine::GameObject> canvas) = 0;
        virtual void SetCanvasToDontDestroy() = 0;
        virtual engine::Handle<engine::GameObject> GetIDFAPopUp() = 0;
        virtual engine::Handle<engine::GameObject> GetVorlenIDFAPopUp() = 0;
    };

    // Shows the information pop-up made from popUpTemplate; closedCallback runs
    // when it closes. An empty body text keeps the template's. False when
    // nothing was shown. Pop-ups live in the presentation layer, which sets it.
    using InfoPopUpPresenter = std::function<bool(engine::Handle<engine::GameObject> popUpTemplate,
                                                  std::function<void()> closedCallback,
                                                  const std::string& overrideBodyText)>;
    static void SetInfoPopUpPresenter(InfoPopUpPresenter presenter);

    CoreUI() = default;
    CoreUI(const CoreUI&) = delete;
    CoreUI& operator=(const CoreUI&) = delete;

    void Initialise(engine::Handle<IDelegate> del) { m_delegate = std::move(del); }
    IDelegate* GetDelegate() const { return m_delegate.get(); }

    // True when the pop-up is on screen; false (and the callback not kept)
    // without a delegate, a template or a pop-up layer.
    bool ShowInfoPopUp(std::function<void()> closedCallback, const std::string& overrideBodyText = "");
    // None without a delegate.
    engine::Handle<engine::GameObject> GetCanvas() const;
    void SetCanvas(engine::Handle<engine::GameObject> canvas);
    void SetCanvasDontDestroy();

private:
    engine::Handle<IDelegate> m_delegate;
};

}  // namespace ZUDiru::UI

/*
 * Passes canvas and pop-up requests on to the delegate given to Initialise, testing it for null on
 * each call. Showing the info pop-up joins two sources: the delegate supplies the template, and a
 * presenter function shared by the whole program puts it on screen.
 */
#include "core/ui/CoreUI.h"

#include <exception>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/scene/GameObject.h"

namespace ZUDiru::UI {

using Debugging::Debugger;

namespace {
// A function-local static is built on first use, so the presenter can be set even while other
// files' globals are still being constructed. All CoreUI objects share it.
CoreUI::InfoPopUpPresenter& Presenter() {
    static CoreUI::InfoPopUpPresenter presenter;
    return presenter;
}
}  // namespace

void CoreUI::SetInfoPopUpPresenter(InfoPopUpPresenter presenter) { Presenter() = std::move(presenter); }

bool CoreUI::ShowInfoPopUp(std::function<void()> closedCallback, const std::string& overrideBodyText) {
    IDelegate* del = m_delegate.get();
    if (!del) return false;
    engine::Handle<engine::GameObject> popUpTemplate = del->GetInfoPopUp();
    if (!popUpTemplate) {
        Debugger::Warning("CoreUI: no info pop-up template", SharedSystems::POPUP_MANAGER);
        return false;
    }
    const InfoPopUpPresenter& presenter = Presenter();
    if (!presenter) {
        Debugger::Warning("CoreUI: no pop-up layer to show the info pop-up", SharedSystems::POPUP_MANAGER);
        return false;
    }
    // The presenter comes from another layer, so its exceptions end here. Both handlers fall
    // through to the last return, and the caller sees a throw as false.
    try {
        return presenter(popUpTemplate, std::move(closedCallback), overrideBodyText);
    } catch (const std::exception& e) {
        Debugger::Error(std::string("CoreUI: showing the info pop-up failed: ") + e.what());
    } catch (...) {
        Debugger::Error("CoreUI: showing the info pop-up failed");
    }
    return false;
}

engine::Handle<engine::GameObject> CoreUI::GetCanvas() const {
    IDelegate* del = m_delegate.get();
    return del ? del->GetCanvas() : engine::Handle<engine::GameObject>();
}

void CoreUI::SetCanvas(engine::Handle<engine::GameObject> canvas) {
    if (IDelegate* del = m_delegate.get()) del->SetCanvas(std::move(canvas));
}

void CoreUI::SetCanvasDontDestroy() {
    if (IDelegate* del = m_delegate.get()) del->SetCanvasToDontDestroy();
}

}  // namespace ZUDiru::UI

/*
 * Keeps the screen stack and runs each change to it through Swap. Push, replace and pop first
 * settle both lists: the new top goes onto m_screenStack and the screens taken off go into
 * m_screensToDestory. Swap then loads the top and unloads what the second list holds, so both
 * lists must be final before it is called. The overloads taking a path only look up the template
 * and pass it on. Handles turn null when a screen is destroyed elsewhere, which is why the queries
 * prune the stack before they read it.
 */
#include "presentation/screens/ScreenManager.h"

#include <algorithm>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "presentation/screens/Screen.h"

using ZUDiru::Debugging::Debugger;

namespace VLUserInterface {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

// Removes the suffix wherever it occurs, since a copy of a copy can carry it twice:
// "Shop(Clone)(Clone)" becomes "Shop(Clone)", then "Shop".
std::string WithoutClone(std::string name) {
    for (size_t at = name.find(kCloneSuffix); at != std::string::npos; at = name.find(kCloneSuffix))
        name.erase(at, kCloneSuffix.size());
    return name;
}

}  // namespace

// ---- canvas ------------------------------------------------------------------------

void ScreenManager::SetRootCanvas(engine::UI::Canvas* canvas) {
    m_canvas = canvas;
    // The scaler is looked up only here, so one added to the canvas later is not seen until the
    // canvas is set again. A null canvas clears both handles.
    m_canvasScaler = canvas ? canvas->GetComponent<engine::UI::CanvasScaler>() : engine::Handle<engine::UI::CanvasScaler>();
}

engine::UI::Canvas* ScreenManager::GetCanvas() const { return m_canvas.get(); }

engine::Vector2 ScreenManager::GetCanvasRefResolution() const {
    return m_canvasScaler ? m_canvasScaler->referenceResolution() : engine::Vector2{};
}

engine::Vector2 ScreenManager::GetCanvasResolution() const {
    if (!m_canvas) return {};
    engine::Handle<engine::UI::RectTransform> rect = m_canvas->rectTransform();
    if (!rect) return {};
    const engine::Rect r = rect->rect();
    return {r.width, r.height};
}

// ---- stack queries -------------------------------------------------------------------

void ScreenManager::PruneDestroyed() {
    // A handle tests false once its screen is destroyed. The remaining screens keep their order,
    // so the last entry is still the top.
    std::erase_if(m_screenStack, [](const engine::Handle<Screen>& s) { return !s; });
}

std::vector<engine::Handle<Screen>> ScreenManager::GetScreenStack() {
    PruneDestroyed();
    // A copy, so a caller may push or pop while walking through it.
    return m_screenStack;
}

int32_t ScreenManager::GetScreenStackCount() {
    PruneDestroyed();
    return static_cast<int32_t>(m_screenStack.size());
}

engine::Handle<Screen> ScreenManager::GetCurrentScreen() {
    PruneDestroyed();
    return m_screenStack.empty() ? engine::Handle<Screen>() : m_screenStack.back();
}

engine::Handle<Screen> ScreenManager::GetScreenModel(const std::string& prefabName) {
    engine::Handle<engine::GameObject> model = engine::Templates::Load(prefabName);
    if (!model) return {};
    // This is the component on the template itself, not on a screen made from it; pass it to push
    // or replace rather than showing it.
    engine::Handle<Screen> screen = model->GetComponent<Screen>();
    if (!screen) Debugger::Error("The template " + prefabName + " has no screen.");
    return screen;
}

// Only the screen's name is stripped. The template name is compared as it stands, so pass the name
// of the template object.
bool ScreenManager::MatchesTemplate(const Screen* screen, const std::string& templateName) {
    return screen && screen->gameObject() && WithoutClone(screen->gameObject()->name()) == templateName;
}

// Identity goes by object name alone: two templates at different paths that share a name count as
// the same screen.
bool ScreenManager::IsScreenAlreadyPresent(const Screen* screenTemplate) {
    if (!screenTemplate || !screenTemplate->gameObject()) return false;
    PruneDestroyed();
    const std::string& name = screenTemplate->gameObject()->name();
    return std::any_of(m_screenStack.begin(), m_screenStack.end(),
                       [&name](const engine::Handle<Screen>& s) { return MatchesTemplate(s.get(), name); });
}

// ---- stack changes -------------------------------------------------------------------

engine::Handle<Screen> ScreenManager::CreateScreen(Screen* screenTemplate) {
    engine::Transform* parent = m_canvas ? m_canvas->transform() : nullptr;
    if (!parent)
        Debugger::Warning("No root canvas set: the screen " + screenTemplate->name() + " is made outside any canvas.",
                          SharedSystems::SCREEN_MANAGER);
    engine::Handle<Screen> screen = engine::Object::Instantiate(screenTemplate, parent, false);
    // Kept off so that PreLoad runs before the screen is active; Swap switches it on. The caller
    // still has to put it on the stack.
    if (screen) screen->gameObject()->SetActive(false);
    return screen;
}

engine::Handle<Screen> ScreenManager::PushScreen(const std::string& screenDir, bool pushBehind,
                                                 bool disablePreviousScreen) {
    engine::Handle<Screen> model = GetScreenModel(screenDir);
    return model ? PushScreen(model.get(), pushBehind, disablePreviousScreen) : engine::Handle<Screen>();
}

engine::Handle<Screen> ScreenManager::PushScreen(Screen* screenTemplate, bool pushBehind, bool disablePreviousScreen) {
    // Checked before anything is made, so a refusal leaves no stray copy behind.
    if (!screenTemplate || IsScreenAlreadyPresent(screenTemplate)) return {};
    engine::Handle<Screen> screen = CreateScreen(screenTemplate);
    if (!screen) return {};
    // Read before the push below, or the new screen would be taken as its own predecessor.
    engine::Handle<Screen> previous = GetCurrentScreen();
    m_screenStack.push_back(screen);
    // The new screen takes the child index the previous one has under the parent; without
    // pushBehind it stays where it was created.
    if (pushBehind && previous) screen->transform()->SetSiblingIndex(previous->transform()->GetSiblingIndex());
    Swap(previous.get(), screen.get(), disablePreviousScreen);
    return screen;
}

engine::Handle<Screen> ScreenManager::ReplaceScreen(const std::string& screenDir, bool pushBehind) {
    engine::Handle<Screen> model = GetScreenModel(screenDir);
    return model ? ReplaceScreen(model.get(), pushBehind) : engine::Handle<Screen>();
}

engine::Handle<Screen> ScreenManager::ReplaceScreen(Screen* screenTemplate, bool pushBehind) {
    if (!screenTemplate || IsScreenAlreadyPresent(screenTemplate)) return {};
    engine::Handle<Screen> screen = CreateScreen(screenTemplate);
    if (!screen) return {};
    engine::Handle<Screen> popped;
    // With an empty stack this acts like a push: nothing is popped and Swap gets a null previous
    // screen.
    if (!m_screenStack.empty()) {
        popped = m_screenStack.back();
        m_screenStack.pop_back();
        if (pushBehind) screen->transform()->SetSiblingIndex(popped->transform()->GetSiblingIndex());
        // Queued before Swap, which unloads and destroys just the screens it finds in this list.
        m_screensToDestory.push_back(popped);
    }
    m_screenStack.push_back(screen);
    Swap(popped.get(), screen.get(), false);
    return screen;
}

void ScreenManager::ReplaceScreenAtStackLevel(const std::string& screenDir, int32_t stackLevel) {
    if (engine::Handle<Screen> model = GetScreenModel(screenDir)) ReplaceScreenAtStackLevel(model.get(), stackLevel);
}

engine::Handle<Screen> ScreenManager::ReplaceScreenAtStackLevel(Screen* screenTemplate, int32_t stackLevel) {
    if (!screenTemplate || !screenTemplate->gameObject()) return {};
    PruneDestroyed();
    // The screens below the level stay: a second copy of one of them is refused,
    // as push and replace refuse it. The ones taken off may come back as a new copy.
    const std::string& name = screenTemplate->gameObject()->name();
    // The level is the number of screens kept, limited to the stack. With 3 screens, level 1 keeps
    // the bottom one and takes off two; -2 keeps none; 9 keeps all 3, so the new screen is simply
    // added on top.
    const size_t kept = static_cast<size_t>(std::clamp<int64_t>(stackLevel, 0, static_cast<int64_t>(m_screenStack.size())));
    for (size_t i = 0; i < kept; ++i) {
        if (MatchesTemplate(m_screenStack[i].get(), name)) {
            Debugger::Warning("The screen " + name + " is already on the stack below level " +
                                  std::to_string(stackLevel) + ".",
                              SharedSystems::SCREEN_MANAGER);
            return {};
        }
    }
    engine::Handle<Screen> screen = CreateScreen(screenTemplate);
    if (!screen) return {};
    // The old top is what the new screen makes its transition from, even when several screens
    // leave. It has to be read before the loop empties that part of the stack.
    engine::Handle<Screen> previous = m_screenStack.empty() ? engine::Handle<Screen>() : m_screenStack.back();
    while (m_screenStack.size() > kept) {
        m_screensToDestory.push_back(m_screenStack.back());
        m_screenStack.pop_back();
    }
    m_screenStack.push_back(screen);
    Swap(previous.get(), screen.get(), false);
    return screen;
}

engine::Handle<Screen> ScreenManager::ReplaceAllScreens(const std::string& screenDir) {
    engine::Handle<Screen> model = GetScreenModel(screenDir);
    return model ? ReplaceAllScreens(model.get()) : engine::Handle<Screen>();
}

engine::Handle<Screen> ScreenManager::ReplaceAllScreens(Screen* screenTemplate) {
    // Level 0 keeps nothing, so the duplicate check has no screens to compare and a screen can be
    // replaced by a fresh copy of itself.
    return ReplaceScreenAtStackLevel(screenTemplate, 0);
}

engine::Handle<Screen> ScreenManager::PopScreen() {
    PruneDestroyed();
    if (m_screenStack.empty()) return {};
    engine::Handle<Screen> popped = m_screenStack.back();
    m_screenStack.pop_back();
    m_screensToDestory.push_back(popped);
    engine::Handle<Screen> top = m_screenStack.empty() ? engine::Handle<Screen>() : m_screenStack.back();
    // The uncovered screen goes through PreLoad and Load again, so a screen's loading code must
    // bear being run more than once. When the last screen is popped, top is null: nothing loads
    // and the popped screen unloads toward null.
    Swap(popped.get(), top.get(), false);
    return top;
}

void ScreenManager::Swap(Screen* previousScreen, Screen* newScreen, bool disablePreviousScreen) {
    // Handles: a screen's own code may destroy screens while this runs.
    engine::Handle<Screen> previous(previousScreen);
    engine::Handle<Screen> next(newScreen);
    // The handle is tested again after each step because PreLoad and the switch-on can run code
    // that destroys the screen.
    if (next) {
        next->PreLoad();
        if (next) next->gameObject()->SetActive(true);
        if (next) next->Load(previous.get(), nullptr);
    }
    // Passing false also switches the previous screen on, so one that is leaving is active when
    // Unload starts its outro. One switched off by a push comes back on above, when a pop makes it
    // the top again.
    if (previous) previous->gameObject()->SetActive(!disablePreviousScreen);

    // Taken out first: a swap started from a screen's code while this one
    // runs takes the screens added meanwhile, and none is left behind.
    std::vector<engine::Handle<Screen>> leaving = std::move(m_screensToDestory);
    // Makes the list surely empty, whatever state the move left it in.
    m_screensToDestory.clear();
    for (const engine::Handle<Screen>& screen : leaving) {
        if (!screen) continue;
        // The callback may run long after Swap has returned, once the outro is over, so it
        // captures nothing and works only from the screen it is given. It destroys the whole
        // object, not just the Screen component.
        screen->Unload(next.get(), [](Screen* s) {
            engine::GameObject* object = s->gameObject();
            Debugger::Log("destroy " + object->name(), SharedSystems::GAME_CORE, Debugger::WHITE);
            engine::Object::Destroy(object);
        });
    }
}

}  // namespace VLUserInterface

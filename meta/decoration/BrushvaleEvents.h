#pragma once

#include "engine/runtime/Event.h"
#include "engine/scene/Handle.h"
#include "meta/decoration/BrushvaleState.h"

class Brushvale;

// The decoration game's event hub; it keeps no state.
class BrushvaleEvents {
public:
    BrushvaleEvents() = delete;

    // The decoration scene is ready, in the state it was loaded for.
    static inline engine::Event<BrushvaleState> OnBrushvaleSceneLoaded;
    static void SendBrushvaleSceneLoaded(BrushvaleState state) { OnBrushvaleSceneLoaded.Invoke(state); }

    // The room now in view of the decoration scene.
    static inline engine::Event<engine::Handle<Brushvale>> OnBrushvaleUpdated;
    static void SendBrushvaleUpdated(engine::Handle<Brushvale> visible) { OnBrushvaleUpdated.Invoke(visible); }

    // The view's state (BLANK while a room is celebrated, NEXT when nothing more can be painted).
    static inline engine::Event<BrushvaleState> OnBrushvaleViewState;
    static void SendBrushvaleViewState(BrushvaleState state) { OnBrushvaleViewState.Invoke(state); }

    static void ResetForTests() {
        OnBrushvaleViewState.Clear();
        OnBrushvaleSceneLoaded.Clear();
        OnBrushvaleUpdated.Clear();
    }
};

#pragma once

#include <string>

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

    // The paint button pressed (true) or let go (false).
    static inline engine::Event<bool> OnBrushvaleBuild;
    static void SendBrushvaleBuildEvent(bool pointerDown) { OnBrushvaleBuild.Invoke(pointerDown); }

    // The view's previous (true) or next (false) button.
    static inline engine::Event<bool> OnBrushvaleQueuePreview;
    static void SendBrushvaleQueuePreviewEvent(bool leftPreview) { OnBrushvaleQueuePreview.Invoke(leftPreview); }

    // A room was finished in the build view: its play-order index and id.
    static inline engine::Event<int, std::string> OnBrushvaleCompleted;
    static void SendBrushvaleCompletedEvent(int index, const std::string& id) { OnBrushvaleCompleted.Invoke(index, id); }

    static void ResetForTests() {
        OnBrushvaleBuild.Clear();
        OnBrushvaleQueuePreview.Clear();
        OnBrushvaleCompleted.Clear();
        OnBrushvaleViewState.Clear();
        OnBrushvaleSceneLoaded.Clear();
        OnBrushvaleUpdated.Clear();
    }
};

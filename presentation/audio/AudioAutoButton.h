#pragma once

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

// Plays the sound list's AutoButton tap on the effects channel whenever the
// player presses a selectable UI control. Late in each frame: with sound
// effects on, an AutoButton sound and the primary pointer gone down this
// frame, the object the UI has selected is asked for; one that carries a
// selectable control and is not tagged "DontTriggerAutoButtonSound" sounds.
class AudioAutoButton : public engine::Behaviour {
public:
    static constexpr const char* DONT_TRIGGER_TAG = "DontTriggerAutoButtonSound";

    // The UI's selected object and whether an object carries a selectable
    // control. Until they are given nothing counts as selected.
    using SelectedObjectQuery = std::function<engine::Handle<engine::GameObject>()>;
    using SelectableQuery = std::function<bool(const engine::GameObject&)>;

    AudioAutoButton() = default;
    AudioAutoButton(const AudioAutoButton&) = default;

    void SetSelectionQueries(SelectedObjectQuery selected, SelectableQuery isSelectable);

protected:
    void LateUpdate() override;

private:
    SelectedObjectQuery m_selected;
    SelectableQuery m_isSelectable;
};

#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/tasks/Task.h"

namespace app {

// Once a level is laid out and the camera fitted, logs where each plank lies
// on the screen ("Plank at c,r (WxH): screen x,y", pixels, y up), so scripted
// runs can aim their pointer events.
class BoardLayoutLog : public engine::Behaviour {
public:
    BoardLayoutLog() = default;
    BoardLayoutLog(const BoardLayoutLog&) = default;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task LogAtEndOfFrame();
    bool m_subscribed = false;
};

}  // namespace app

#include "gameplay/board/Key.h"

void Key::Unlock() { m_state = State::Done; }

void Key::OnEnable() {}

void Key::OnDestroy() {}

void Key::StartFlight() {}

void Key::Arrive() {}

void Key::Finish() {}

void Key::Vanish() {}

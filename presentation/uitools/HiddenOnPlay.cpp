/*
 * Switches its own object off when the engine calls Awake.
 */
#include "presentation/uitools/HiddenOnPlay.h"

#include "engine/scene/GameObject.h"

void HiddenOnPlay::Awake() { gameObject()->SetActive(false); }

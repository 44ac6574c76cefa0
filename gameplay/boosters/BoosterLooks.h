#pragma once

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

// The axe and the chainsaw on the board, built in code: the axe with its
// splinter bursts, the saw with its turning blade, sawdust and the trigger
// that meets the planks. Register adds their templates.
class BoosterLooks {
public:
    BoosterLooks() = delete;

    static void Register();
    static engine::Handle<engine::GameObject> BuildHammer();
    static engine::Handle<engine::GameObject> BuildChainsaw();
};

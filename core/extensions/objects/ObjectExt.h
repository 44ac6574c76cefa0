#pragma once

#include "engine/scene/Object.h"

namespace VLGameplay {

class ObjectExt {
public:
    ObjectExt() = delete;

    // Hands the object to the engine's destroy: it goes at the end of the frame. Null is ignored.
    static void Destroy(engine::Object* obj) {
        if (obj) engine::Object::Destroy(obj);
    }
};

}  // namespace VLGameplay

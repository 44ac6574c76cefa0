#pragma once

#include "engine/scene/Behaviour.h"

namespace ZUDiru::Utils {

// Base of the SDK's components. Subclasses that hold something to release
// override OnDestroy, which runs when the component's object is destroyed.
class BaseBehaviour : public engine::Behaviour {
public:
    // Kept for callers that cancel pending work on every SDK component; nothing to cancel here.
    virtual void CancelRequests() {}

protected:
    BaseBehaviour() = default;
    BaseBehaviour(const BaseBehaviour&) = default;
    void OnDestroy() override {}
};

}  // namespace ZUDiru::Utils

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "presentation/screens/ScreenTransitionData.h"

namespace VLUserInterface {

// Which transition a screen plays toward each other screen: a specific one
// per other screen's type name (see Screen::GetScreenTypeName), else the
// generic one. Put it on the screen's object.
class ScreenTransitions : public engine::Behaviour {
public:
    struct SpecificTransition {
        std::string screenTypeString;
        std::shared_ptr<const ScreenTransitionData> transition;
    };

    ScreenTransitions() = default;
    ScreenTransitions(const ScreenTransitions&) = default;

    const std::shared_ptr<const ScreenTransitionData>& GenericTransition() const { return m_genericTransition; }
    void SetGenericTransition(std::shared_ptr<const ScreenTransitionData> transition) {
        m_genericTransition = std::move(transition);
    }
    std::vector<SpecificTransition>& GetSpecificTransitions() { return m_specificTransitions; }
    const std::vector<SpecificTransition>& GetSpecificTransitions() const { return m_specificTransitions; }
    void AddSpecificTransition(std::string screenTypeString, std::shared_ptr<const ScreenTransitionData> transition) {
        m_specificTransitions.push_back({std::move(screenTypeString), std::move(transition)});
    }

private:
    std::shared_ptr<const ScreenTransitionData> m_genericTransition;
    std::vector<SpecificTransition> m_specificTransitions;
};

}  // namespace VLUserInterface

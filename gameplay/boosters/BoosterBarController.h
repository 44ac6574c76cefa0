#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class BoosterData;
class BoosterInfoWigdet;
class UIBoosterWidget;

// The bar of booster buttons on the game screen: arms the pressed booster
// and shows its info panel, hides the buttons while a booster acts and
// brings them back when it has finished.
class BoosterBarController : public engine::Behaviour {
public:
    BoosterBarController() = default;
    BoosterBarController(const BoosterBarController& other);

    void SetInfoWidget(engine::Handle<BoosterInfoWigdet> info) { m_infoWigdet = info; }
    // The armed booster's id; "" when none.
    const std::string& ActiveBoosterId() const { return m_activeBooster; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnBoosterPressed(BoosterData* data, UIBoosterWidget* widget);
    void OnBoosterCancelled();
    void OnBoosterUsed(const std::string& clientId);
    void OnBoosterBeingUsed();

    engine::Handle<BoosterInfoWigdet> m_infoWigdet;
    std::string m_activeBooster;
};

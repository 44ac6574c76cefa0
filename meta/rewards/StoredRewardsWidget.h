#pragma once

#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class RewardWidget;

// The pending rewards with two ways to claim them: a plain claim, and a
// rewarded video that pays the bonus (multiplier - 1 times the pending
// amounts) on top of what was paid already. One claim per configuration; a
// failed or skipped video lets the buttons work again.
class StoredRewardsWidget : public engine::Behaviour {
public:
    static constexpr const char* REWARD_AD_FALLBACK = "RV_reward_widget_claim";
    using ClaimCallback = std::function<void(float multiplier)>;

    StoredRewardsWidget() = default;
    StoredRewardsWidget(const StoredRewardsWidget&) = default;

    void SetRewardWidget(engine::Handle<RewardWidget> widget) { m_rewardWidget = widget; }
    void SetRewardAdPlacement(std::string placement) { m_rewardAdPlacement = std::move(placement); }

    void Config(ClaimCallback onClaim);
    void OnClaimRewardsPressed();
    void OnClaimRewardWithRVPressed(float multiplier);

    bool RewardButtonPressed() const { return m_rewardButtonPressed; }
    std::string Placement() const;

private:
    engine::Handle<RewardWidget> m_rewardWidget;
    std::string m_rewardAdPlacement;
    ClaimCallback m_onClaim;
    bool m_rewardButtonPressed = false;
};

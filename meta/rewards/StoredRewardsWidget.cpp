/*
 * Lets the player claim the pending rewards once, plainly or through a rewarded video. Config
 * shows the rewards and clears the pressed flag, which both claim methods share, so whichever is
 * pressed first blocks the other. A failed video clears the flag again.
 */
#include "meta/rewards/StoredRewardsWidget.h"

#include "core/debug/Debugger.h"
#include "gameplay/analytics/AdsAnalytics.h"
#include "meta/rewards/RewardManager.h"
#include "meta/shop/RewardWidget.h"
#include "presentation/vorlen/Vorlen.h"

using ZUDiru::Debugging::Debugger;

namespace {
constexpr int32_t kWidgetChannel = 38;
}

std::string StoredRewardsWidget::Placement() const {
    return m_rewardAdPlacement.empty() ? REWARD_AD_FALLBACK : m_rewardAdPlacement;
}

void StoredRewardsWidget::Config(ClaimCallback onClaim) {
    // The callback is stored even when no reward widget is assigned, so claiming still works
    // without the display.
    m_onClaim = std::move(onClaim);
    if (RewardWidget* widget = m_rewardWidget.get()) widget->Configure(RewardManager::GetStoredRewards());
    else Debugger::Log("No Reward Widget Assigned", kWidgetChannel, Debugger::WHITE, gameObject());
    m_rewardButtonPressed = false;
}

void StoredRewardsWidget::OnClaimRewardsPressed() {
    if (m_rewardButtonPressed) return;
    m_rewardButtonPressed = true;
    if (m_onClaim) m_onClaim(1.0f);
}

void StoredRewardsWidget::OnClaimRewardWithRVPressed(float multiplier) {
    if (m_rewardButtonPressed) return;
    // Set before the request: a second press while the video is asked for
    // is ignored, and an answer that comes at once can clear it again.
    m_rewardButtonPressed = true;
    engine::Handle<StoredRewardsWidget> self(this);
    VLAnalytics::Analytics::AdsAnalytics::ShowRewardAd(
        Placement(),
        [self, multiplier] {
            // Paid before the widget is looked up, so the bonus arrives even if the widget is gone
            // by then. A multiplier of 3 awards 2 here, while the callback gets the full 3.
            RewardManager::AwardStoredRewards(multiplier - 1.0f);
            if (StoredRewardsWidget* widget = self.get()) {
                if (widget->m_onClaim) widget->m_onClaim(multiplier);
            }
        },
        [self] {
            if (StoredRewardsWidget* widget = self.get()) widget->m_rewardButtonPressed = false;
        });
}

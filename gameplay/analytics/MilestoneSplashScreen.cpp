#include "gameplay/analytics/MilestoneSplashScreen.h"

#include "gameplay/analytics/MilestoneAnalytics.h"

// The loading funnel's milestones are numbered in the order a first boot meets them.
void MilestoneSplashScreen::Start() { MilestoneAnalyticEvent::SendMilestoneAnalyticEvent(OPEN, 0); }
void MilestoneSplashScreen::OnDestroy() { MilestoneAnalyticEvent::SendMilestoneAnalyticEvent(CLOSE, 1); }

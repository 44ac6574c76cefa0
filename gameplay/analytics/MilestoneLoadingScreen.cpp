#include "gameplay/analytics/MilestoneLoadingScreen.h"

#include "gameplay/analytics/MilestoneAnalytics.h"

void MilestoneLoadingScreen::Start() { MilestoneAnalyticEvent::SendMilestoneAnalyticEvent(OPEN, 2); }
void MilestoneLoadingScreen::OnDestroy() { MilestoneAnalyticEvent::SendMilestoneAnalyticEvent(CLOSE, 4); }

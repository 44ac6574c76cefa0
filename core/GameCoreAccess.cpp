/*
 * Answers the game's progress, survey and object registration calls with constants or no action,
 * and builds the access objects the facade holds. GameCoreAccess keeps the load manager and wraps
 * the progress manager and the bank in two access objects that it owns.
 */
#include "core/GameCoreAccess.h"

namespace ZUDiru {

using GameCoreAccess = Umbrella::GameCoreAccess;
using ProgressManagerAccess = Umbrella::GameCoreAccess::ProgressManagerAccess;

// Progress: without a tracker every query answers neutral.

ProgressManagerAccess::ProgressManagerAccess(VLGameCore::Progress::ProgressManager* progressManager)
    : m_progressManager(progressManager) {}

// The answers below are constants, so they are the same for a null and a non-null progress
// manager, and StartStage or OverrideLevel does not change what a later getter returns.
int32_t ProgressManagerAccess::GetCurrentLevel() const { return 0; }
int32_t ProgressManagerAccess::GetCurrentStage() const { return 0; }
int32_t ProgressManagerAccess::GetLastActiveLevel() const { return 0; }
int32_t ProgressManagerAccess::GetLastActiveStage() const { return 0; }
bool ProgressManagerAccess::IsStageActive() const { return false; }
void ProgressManagerAccess::StartStage(int32_t, int32_t, const std::string&) {}
bool ProgressManagerAccess::CompleteStage(int32_t, int32_t, int32_t, const std::string&) { return false; }
void ProgressManagerAccess::FailStage(int32_t, int32_t, const std::string&) {}
void ProgressManagerAccess::QuitStage(int32_t, int32_t, const std::string&) {}
void ProgressManagerAccess::OverrideLevel(int32_t) {}
void ProgressManagerAccess::OverrideStage(int32_t) {}

// Both wrappers are made even from null pointers, so the two access members are non-null once
// construction ends.
GameCoreAccess::GameCoreAccess(VLGameCore::LoadGame::VLLoadManager* loadManager,
                               VLGameCore::Progress::ProgressManager* progressManager,
                               VLGameCore::Bank::BaseBank* baseBank)
    : m_loadManager(loadManager),
      m_progressManagerAccess(std::make_unique<ProgressManagerAccess>(progressManager)),
      m_bankAccess(std::make_unique<BankAccess>(baseBank)) {}

void GameCoreAccess::ShowSurvey(bool) {}
bool GameCoreAccess::CanShowSurvey() const { return false; }

void GameCoreAccess::RegisterObject(engine::Object*) {}
void GameCoreAccess::UnregisterObject(engine::Object*) {}

}  // namespace ZUDiru

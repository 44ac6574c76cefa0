/*
 * Passes game-core calls on to services that are handed in as raw pointers, and answers a neutral
 * value or does nothing when a service is absent. Progress calls go through a nested access object
 * that holds the null check, so callers need not test the tracker themselves. This object owns its
 * access wrappers and the survey manager. The load manager, the tracker and the bank are only
 * pointed at, so they must outlive it.
 */
#include "core/facade/GameCoreAccess.h"

#include "core/loading/VLLoadManager.h"
#include "core/progress/ProgressManager.h"
#include "core/survey/SurveyManager.h"

namespace ZUDiru {

using GameCoreAccess = Umbrella::GameCoreAccess;
using ProgressManagerAccess = Umbrella::GameCoreAccess::ProgressManagerAccess;

// Progress: without a tracker every query answers neutral.

ProgressManagerAccess::ProgressManagerAccess(VLGameCore::Progress::ProgressManager* progressManager)
    : m_progressManager(progressManager) {}

// A result of 0 can also mean that there is no tracker, so it does not prove that a level 0 was
// reached.
int32_t ProgressManagerAccess::GetCurrentLevel() const {
    return m_progressManager ? m_progressManager->CurrentLevel() : 0;
}
int32_t ProgressManagerAccess::GetCurrentStage() const {
    return m_progressManager ? m_progressManager->CurrentStage() : 0;
}
int32_t ProgressManagerAccess::GetLastActiveLevel() const {
    return m_progressManager ? m_progressManager->LastActiveLevel() : 0;
}
int32_t ProgressManagerAccess::GetLastActiveStage() const {
    return m_progressManager ? m_progressManager->LastActiveStage() : 0;
}
bool ProgressManagerAccess::IsStageActive() const { return m_progressManager && m_progressManager->IsStageActive(); }

void ProgressManagerAccess::StartStage(int32_t stageNumber, int32_t levelNumber, const std::string& levelId) {
    if (m_progressManager) m_progressManager->StartStage(stageNumber, levelNumber, levelId);
}
// False means either that there is no tracker or that the tracker itself said no; the caller can't
// tell which. The size comes first here, while the other stage-ending calls begin with the score.
// These are all int32_t, so swapped arguments still compile.
bool ProgressManagerAccess::CompleteStage(int32_t levelSize, int32_t score, int32_t stageNumber,
                                          const std::string& levelId) {
    return m_progressManager && m_progressManager->CompleteStage(levelSize, score, stageNumber, levelId);
}
void ProgressManagerAccess::FailStage(int32_t score, int32_t stageNumber, const std::string& levelId) {
    if (m_progressManager) m_progressManager->FailStage(score, stageNumber, levelId);
}
void ProgressManagerAccess::QuitStage(int32_t score, int32_t stageNumber, const std::string& levelId) {
    if (m_progressManager) m_progressManager->QuitStage(score, stageNumber, levelId);
}
void ProgressManagerAccess::LeaveStage(int32_t score, int32_t stageNumber, const std::string& levelId) {
    if (m_progressManager) m_progressManager->LeaveStage(score, stageNumber, levelId);
}
void ProgressManagerAccess::OverrideLevel(int32_t level) {
    if (m_progressManager) m_progressManager->OverrideLevel(level);
}
void ProgressManagerAccess::OverrideStage(int32_t stage) {
    if (m_progressManager) m_progressManager->OverrideStage(stage);
}

// Both wrappers are built even around null pointers, so ProgressManager() and Bank() give an
// object in any case; for the bank, the pointer to test is the one from BaseBank().
GameCoreAccess::GameCoreAccess(VLGameCore::LoadGame::VLLoadManager* loadManager,
                               VLGameCore::Progress::ProgressManager* progressManager,
                               VLGameCore::Bank::BaseBank* baseBank)
    : m_loadManager(loadManager),
      m_progressManagerAccess(std::make_unique<ProgressManagerAccess>(progressManager)),
      m_bankAccess(std::make_unique<BankAccess>(baseBank)),
      m_surveyManager(std::make_unique<VLGameCore::Survey::SurveyManager>()) {}

// The destructor is defined here because the header only forward-declares SurveyManager, and
// unique_ptr needs the complete type to delete it.
GameCoreAccess::~GameCoreAccess() = default;

void GameCoreAccess::ShowSurvey(bool) {
    if (m_surveyManager) m_surveyManager->ShowSurvey();
}
bool GameCoreAccess::CanShowSurvey() const { return m_surveyManager && m_surveyManager->CanShowSurvey(); }

// No record is kept here, so an object registered while there is no load manager is not passed on
// later.
void GameCoreAccess::RegisterObject(engine::Object* object) {
    if (m_loadManager) m_loadManager->AddObject(object);
}
void GameCoreAccess::UnregisterObject(engine::Object* object) {
    if (m_loadManager) m_loadManager->UnregisterObject(object);
}

}  // namespace ZUDiru

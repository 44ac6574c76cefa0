#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/facade/Umbrella.h"

namespace engine {
class Object;
}

namespace VLGameCore::Survey {
class SurveyManager;
}

namespace ZUDiru {

// Game core: the stage progress tracker, the bank, the survey and the loading
// gate. A missing service answers its neutral value.
class Umbrella::GameCoreAccess {
public:
    class ProgressManagerAccess {
    public:
        explicit ProgressManagerAccess(VLGameCore::Progress::ProgressManager* progressManager);

        int32_t GetCurrentLevel() const;
        int32_t GetCurrentStage() const;
        int32_t GetLastActiveLevel() const;
        int32_t GetLastActiveStage() const;
        bool IsStageActive() const;
        void StartStage(int32_t stageNumber, int32_t levelNumber, const std::string& levelId);
        bool CompleteStage(int32_t levelSize, int32_t score, int32_t stageNumber, const std::string& levelId);
        void FailStage(int32_t score, int32_t stageNumber, const std::string& levelId);
        void QuitStage(int32_t score, int32_t stageNumber, const std::string& levelId);
        void LeaveStage(int32_t score, int32_t stageNumber, const std::string& levelId);
        void OverrideLevel(int32_t level);
        void OverrideStage(int32_t stage);

    private:
        VLGameCore::Progress::ProgressManager* m_progressManager = nullptr;
    };

    class BankAccess {
    public:
        explicit BankAccess(VLGameCore::Bank::BaseBank* baseBank) : m_baseBank(baseBank) {}
        // The bank, or none.
        VLGameCore::Bank::BaseBank* BaseBank() const { return m_baseBank; }

    private:
        VLGameCore::Bank::BaseBank* m_baseBank = nullptr;
    };

    GameCoreAccess(VLGameCore::LoadGame::VLLoadManager* loadManager,
                   VLGameCore::Progress::ProgressManager* progressManager, VLGameCore::Bank::BaseBank* baseBank);
    ~GameCoreAccess();

    ProgressManagerAccess* ProgressManager() const { return m_progressManagerAccess.get(); }
    BankAccess* Bank() const { return m_bankAccess.get(); }

    // The survey's own rules decide; the flag is not looked at.
    void ShowSurvey(bool noCheck);
    bool CanShowSurvey() const;
    VLGameCore::Survey::SurveyManager* Survey() const { return m_surveyManager.get(); }

    // Objects that hold the loading screen until they unregister; nothing without the loading gate.
    void RegisterObject(engine::Object* object);
    void UnregisterObject(engine::Object* object);
    // The loading gate, or none.
    VLGameCore::LoadGame::VLLoadManager* LoadManager() const { return m_loadManager; }

private:
    VLGameCore::LoadGame::VLLoadManager* m_loadManager = nullptr;
    std::unique_ptr<ProgressManagerAccess> m_progressManagerAccess;
    std::unique_ptr<BankAccess> m_bankAccess;
    std::unique_ptr<VLGameCore::Survey::SurveyManager> m_surveyManager;
};

}  // namespace ZUDiru

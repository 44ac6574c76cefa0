#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"

class FTUEPanel;

// One tutorial stage: idle, running (StartFTUE to EndFTUE) or complete (its
// "ftue_complete" flag is saved, or it is switched off remotely). It may
// start from its level on (m_ftueLevel is a level number, from 1) and runs
// once per install. While it runs with StopInput the board ignores the
// player; the stage's own buttons lead on.
class FTUEStage : public engine::Behaviour {
public:
    static constexpr const char* FTUE_COMPLETE_KEY = "ftue_complete";
    static constexpr const char* START_MILESTONE = "start_tut_1";
    static constexpr const char* END_MILESTONE = "end_tut_";

    FTUEStage() = default;
    FTUEStage(const FTUEStage& other);

    // Sent with the stage's id when it ends.
    engine::Event<const std::string&> OnComplete;

    virtual void StartFTUE();
    virtual void ProgressFTUE() {}
    virtual bool IsFTUEComplete() const;
    virtual void EndFTUE();
    virtual bool CanStartFTUE() const;
    // The level was laid out again (a restart) while the stage runs.
    virtual void OnLevelLaidOut() {}

    // Whether the remote switches let this stage run: all tutorials on, and
    // its booster's own switch on for an axe or saw stage. Without switches
    // in the LiveOps data the tutorials are off, as the HUD reads them.
    bool IsFTUEEnabled() const;

    bool StopInput() const { return m_stopInput; }
    const std::string& FtueId() const { return m_ftueID; }
    int32_t FtueLevel() const { return m_ftueLevel; }
    bool IsFtueActive() const { return m_isFtueActive; }
    int32_t FtueIndex() const { return m_ftueIndex; }
    const std::vector<std::string>& Descriptions() const { return m_ftueDescriptions; }

    void SetStopInput(bool stop) { m_stopInput = stop; }
    void SetFtueId(std::string id) { m_ftueID = std::move(id); }
    void SetFtueLevel(int32_t level) { m_ftueLevel = level; }
    // Localisation keys of the stage's texts.
    void SetDescriptions(std::vector<std::string> keys) { m_ftueDescriptions = std::move(keys); }

protected:
    // The panel of the running controller, or null.
    static FTUEPanel* Panel();
    // The stage's localised text (the key itself when there is no table).
    static std::string Text(const std::string& key);

    bool m_stopInput = true;
    std::string m_ftueID;
    std::vector<std::string> m_ftueDescriptions;
    int32_t m_ftueLevel = 1;
    bool m_isFtueActive = false;
    int32_t m_ftueIndex = 0;
};

/*
 * Keeps a player's scores, ranks, flag and name, plus a nested League record. Plain values change
 * through SetField and the league through SetRecord, each under the field's name. Fields offers
 * the same members to a visitor, with the league presented as a record and not as a value.
 */
#pragma once

#include "settings/profiles/Record.h"
#include "settings/profiles/records/League.h"

namespace Balancy::Data {

// The player's leaderboard standing. Nothing in the game sets it yet.
class Player : public Record<Player> {
public:
    static constexpr std::string_view kTypeName = "Player";

    int32_t Score() const { return m_score; }
    void SetScore(int32_t value) { SetField(m_score, value, "Score"); }
    int32_t NewScore() const { return m_newScore; }
    void SetNewScore(int32_t value) { SetField(m_newScore, value, "NewScore"); }
    int32_t Rank() const { return m_rank; }
    void SetRank(int32_t value) { SetField(m_rank, value, "Rank"); }
    int32_t PreviousRank() const { return m_previousRank; }
    // SetRank does not fill this in. To record a move from rank 5 to 3, the caller sets
    // PreviousRank to 5 and Rank to 3.
    void SetPreviousRank(int32_t value) { SetField(m_previousRank, value, "PreviousRank"); }
    const Text& Flag() const { return m_flag; }
    void SetFlag(Text value) { SetField(m_flag, std::move(value), "Flag"); }
    const Text& Name() const { return m_name; }
    void SetName(Text value) { SetField(m_name, std::move(value), "Name"); }
    // The type is written as Data::League because the accessor's name hides it inside this class.
    const std::shared_ptr<Data::League>& League() const { return m_league; }
    void SetLeague(std::shared_ptr<Data::League> value) { SetRecord(m_league, std::move(value), "League"); }

    template <class V>
    void Fields(V& v) {
        v.Value("Score", m_score, &Player::SetScore);
        v.Value("NewScore", m_newScore, &Player::SetNewScore);
        v.Value("Rank", m_rank, &Player::SetRank);
        v.Value("PreviousRank", m_previousRank, &Player::SetPreviousRank);
        v.Value("Flag", m_flag, &Player::SetFlag);
        v.Value("Name", m_name, &Player::SetName);
        v.Record("League", m_league, &Player::SetLeague);
    }

private:
    int32_t m_score = 0;
    int32_t m_newScore = 0;
    int32_t m_rank = 0;
    int32_t m_previousRank = 0;
    Text m_flag;
    Text m_name;
    // Null by default, so readers of League() must allow for a missing record.
    std::shared_ptr<Data::League> m_league;
};

}  // namespace Balancy::Data

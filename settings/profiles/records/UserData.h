/*
 * Wraps a shared Player record that is set through SetRecord and visited under the same "Player"
 * key.
 */
#pragma once

#include "settings/profiles/Record.h"
#include "settings/profiles/records/Player.h"

namespace Balancy::Data {

// The player's leaderboard data.
class UserData : public Record<UserData> {
public:
    static constexpr std::string_view kTypeName = "UserData";

    // The Data:: prefix is needed, since the method Player hides the type's name inside the class.
    const std::shared_ptr<Data::Player>& Player() const { return m_player; }
    void SetPlayer(std::shared_ptr<Data::Player> value) { SetRecord(m_player, std::move(value), "Player"); }

    template <class V>
    void Fields(V& v) {
        v.Record("Player", m_player, &UserData::SetPlayer);
    }

private:
    std::shared_ptr<Data::Player> m_player;
};

}  // namespace Balancy::Data

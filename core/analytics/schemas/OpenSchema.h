#pragma once

#include <optional>
#include <string>

#include "core/analytics/schemas/BaseSchema.h"

namespace VLAnalytics::Analytics {

// An event that stays open in the analytics hub (by class or by integer key)
// until it is closed or flushed. Related events share a join key; the join id
// drawn last for that key goes out as "event_join_id" with every one of them.
class OpenSchema : public BaseSchema {
public:
    ~OpenSchema() override;

    // Draws a fresh join id for this event's join key. The hub calls it when
    // the event is added open; a joined event draws none.
    void SetAsNewInstance();

    virtual bool RequiresJoinKey() const { return true; }
    // None (or empty) records and attaches nothing.
    virtual std::optional<std::string> GetUniqueKeyForJoin() const = 0;

    // The join id recorded for a key, if any.
    static std::optional<std::string> GetJoinId(const std::string& joinKey);
    // A random GUID text: 36 characters, lower-case hex in groups 8-4-4-4-12.
    static std::string NewGuid();
    static void ResetJoinKeysForTests();

protected:
    OpenSchema() = default;

    void ApplySpecialParams() override;
};

}  // namespace VLAnalytics::Analytics

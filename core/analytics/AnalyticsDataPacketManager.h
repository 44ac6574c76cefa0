#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsDataPacketBase.h"
#include "core/json/OrderedMap.h"

namespace VLAnalytics::Analytics {

// The process-wide registry of data packets, one per packet type, kept under
// the type's name (T::TypeName). Events name the packets they carry by those
// names; a packet nobody has asked for yet is not registered and adds
// nothing. Main thread only.
class AnalyticsDataPacketManager {
public:
    using Table = AnalyticsDataPacketBase::Table;

    AnalyticsDataPacketManager() = delete;

    // The one packet of type T, made, reset and registered on first use.
    template <class T>
    static std::shared_ptr<T> GetPacket() {
        if (std::shared_ptr<AnalyticsDataPacketBase> found = Find(T::TypeName))
            if (std::shared_ptr<T> packet = std::dynamic_pointer_cast<T>(found)) return packet;
        std::shared_ptr<T> created = std::make_shared<T>();
        Register(T::TypeName, created);
        return created;
    }

    // Makes the packet when missing, then resets its values.
    template <class T>
    static std::shared_ptr<T> ResetPacket() {
        const bool existed = Find(T::TypeName) != nullptr;
        std::shared_ptr<T> packet = GetPacket<T>();
        if (existed) packet->ResetValues();
        return packet;
    }

    // A new table filled by each registered packet named, in order. Never null.
    static Table GetHashTableFromKeys(const std::vector<std::string>& typeNames);
    static Table GetHashTableFromKey(const std::string& typeName);
    // The same table as JSON text ("{}" when nothing could be written).
    static std::string GetJsonFromKeys(const std::vector<std::string>& typeNames);

    static std::shared_ptr<AnalyticsDataPacketBase> Find(const std::string& typeName);
    static bool IsRegistered(const std::string& typeName) { return Find(typeName) != nullptr; }

    // Forgets every packet, as at process start.
    static void ResetForTests();

private:
    // Resets the new packet (its construction is complete now) and keeps it.
    static void Register(const std::string& typeName, std::shared_ptr<AnalyticsDataPacketBase> packet);
};

}  // namespace VLAnalytics::Analytics

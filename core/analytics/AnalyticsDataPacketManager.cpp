/*
 * Keeps one packet per type name and merges the packets an event names into one table. GetPacket
 * looks a packet up through Find and hands a new one to Register; the table functions then call
 * each packet in the order asked. The registry shares ownership with whoever holds a packet.
 */
#include "core/analytics/AnalyticsDataPacketManager.h"

#include <exception>

#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"

namespace VLAnalytics::Analytics {

using ZUDiru::Debugging::Debugger;

namespace {

using Registry = ZUDiru::Utils::OrderedMap<std::string, std::shared_ptr<AnalyticsDataPacketBase>>;

Registry& Packets() {
    static Registry packets;
    return packets;
}

// One packet's failure must not keep the others from the event.
void Fill(const std::string& typeName, AnalyticsDataPacketBase& packet, AnalyticsDataPacketBase::Table& table) {
    // The table is filled in place, so entries a packet added before it threw stay in it.
    try {
        packet.FillHashTable(table);
    } catch (const std::exception& e) {
        Debugger::Error("Data packet " + typeName + " failed to fill: " + e.what());
    } catch (...) {
        Debugger::Error("Data packet " + typeName + " failed to fill");
    }
}

}  // namespace

std::shared_ptr<AnalyticsDataPacketBase> AnalyticsDataPacketManager::Find(const std::string& typeName) {
    auto found = Packets().find(typeName);
    return found == Packets().end() ? nullptr : found->second;
}

void AnalyticsDataPacketManager::Register(const std::string& typeName,
                                          std::shared_ptr<AnalyticsDataPacketBase> packet) {
    // A null packet is never stored, so a null from Find means the name is not registered.
    if (!packet) return;
    // Reset before it is stored, so a packet whose reset throws never becomes visible. An entry
    // already under the name is replaced, as when GetPacket finds a packet of another type there.
    packet->ResetValues();
    Packets().insert_or_assign(typeName, std::move(packet));
}

AnalyticsDataPacketManager::Table AnalyticsDataPacketManager::GetHashTableFromKeys(
    const std::vector<std::string>& typeNames) {
    Table table;
    for (const std::string& name : typeNames) {
        // Looked up by name each time: a fill may register another packet.
        std::shared_ptr<AnalyticsDataPacketBase> packet = Find(name);
        // The local shared pointer keeps the packet alive during its fill, even if that fill
        // replaces its registry entry.
        if (packet) Fill(name, *packet, table);
    }
    return table;
}

AnalyticsDataPacketManager::Table AnalyticsDataPacketManager::GetHashTableFromKey(const std::string& typeName) {
    return GetHashTableFromKeys({typeName});
}

std::string AnalyticsDataPacketManager::GetJsonFromKeys(const std::vector<std::string>& typeNames) {
    const std::optional<std::string> json =
        ZUDiru::Utils::JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(GetHashTableFromKeys(typeNames)));
    return json.value_or("{}");
}

// Packets still held by callers live on but no longer feed events; the next GetPacket makes a new
// one.
void AnalyticsDataPacketManager::ResetForTests() { Packets() = Registry(); }

}  // namespace VLAnalytics::Analytics

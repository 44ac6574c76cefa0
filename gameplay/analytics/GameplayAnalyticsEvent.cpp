/*
 * Carries gameplay events to the analytics hub and defines the packet sets they can take along. A
 * caller gives a name, a callback that fills the event's slots and a list of packet type names;
 * Send opens the event, runs the callback, attaches the JSON made from those names and closes the
 * event. Exceptions thrown on the way end here as log lines and do not reach the gameplay code
 * that raised the event.
 */
#include "gameplay/analytics/GameplayAnalyticsEvent.h"

#include <exception>
#include <memory>

#include "core/analytics/AnalyticsDataPacketManager.h"
#include "core/analytics/BalancyInventoryDataPacket.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/Umbrella.h"
#include "gameplay/analytics/GameStateDataPacket.h"
#include "gameplay/analytics/HomeScreenDataPacket.h"
#include "gameplay/analytics/LevelGeometryDataPacket.h"
#include "gameplay/analytics/MovesDataPacket.h"
#include "gameplay/analytics/SettingsDataPacket.h"

using VLAnalytics::Analytics::AnalyticsDataPacketManager;
using VLAnalytics::Analytics::BalancyInventoryDataPacket;
using VLAnalytics::Analytics::GenericEvent;
using ZUDiru::Debugging::Debugger;

namespace {
// The decoration packet's registry name; it lives with the decoration game.
constexpr const char* kBrushvaleLevelEnd = "BrushvaleLevelEndDataPacket";
}  // namespace

// Each set is a local static, built on the first call and shared afterwards, so the returned
// reference stays valid between calls. The order of use among source files does not matter either,
// as it could with namespace-level lists.
const GameplayAnalyticsEvent::PacketList& GameplayAnalyticsEvent::P5() {
    static const PacketList list = {GameStateDataPacket::TypeName, LevelGeometryDataPacket::TypeName,
                                    BalancyInventoryDataPacket::TypeName, MovesDataPacket::TypeName,
                                    SettingsDataPacket::TypeName};
    return list;
}

const GameplayAnalyticsEvent::PacketList& GameplayAnalyticsEvent::P4() {
    static const PacketList list = {GameStateDataPacket::TypeName, LevelGeometryDataPacket::TypeName,
                                    BalancyInventoryDataPacket::TypeName, MovesDataPacket::TypeName};
    return list;
}

const GameplayAnalyticsEvent::PacketList& GameplayAnalyticsEvent::P3() {
    static const PacketList list = {GameStateDataPacket::TypeName, LevelGeometryDataPacket::TypeName,
                                    BalancyInventoryDataPacket::TypeName};
    return list;
}

const GameplayAnalyticsEvent::PacketList& GameplayAnalyticsEvent::PH() {
    // The decoration packet is named by a string rather than by its class, which spares a
    // dependency on that game; the string has to match the name it is registered under.
    static const PacketList list = {HomeScreenDataPacket::TypeName, kBrushvaleLevelEnd,
                                    BalancyInventoryDataPacket::TypeName};
    return list;
}

const GameplayAnalyticsEvent::PacketList& GameplayAnalyticsEvent::PI() {
    static const PacketList list = {BalancyInventoryDataPacket::TypeName};
    return list;
}

const GameplayAnalyticsEvent::PacketList& GameplayAnalyticsEvent::PS() {
    static const PacketList list = {SettingsDataPacket::TypeName};
    return list;
}

void GameplayAnalyticsEvent::Send(const std::string& name, const Slots& slots, const PacketList& packets) {
    ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics();
    // Without the hub the callback is not run and no packet is turned into JSON.
    if (!analytics) {
        Debugger::Log("Analytics not running; not sent: " + name, SharedSystems::ANALYTICS_V2);
        return;
    }
    // The block also covers the caller's callback and the building of the packet JSON, so a throw
    // from either is logged under the event's name.
    try {
        auto event = std::make_shared<GenericEvent>();
        event->SetEventName(name);
        const int32_t key = analytics->AddEventWithKey(event);
        // A negative key means there is no open event to fill or close.
        if (key < 0) return;
        // Calling an empty std::function throws, so this check lets a caller pass nullptr when it
        // has no slots to set.
        if (slots) slots(*event);
        // The packets are read after the slots are filled and just before the close, so they show
        // the state at sending time.
        if (!packets.empty())
            event->GetDataDictionary().insert_or_assign(VERY_LONG_STRING,
                                                        AnalyticsDataPacketManager::GetJsonFromKeys(packets));
        analytics->CloseEventWithKey<GenericEvent>(key);
    } catch (const std::exception& e) {
        // Exceptions derived from std::exception are logged with their message; the handler below
        // takes everything else, which has no what() to read.
        Debugger::Error("Analytics event " + name + " failed: " + e.what());
    } catch (...) {
        Debugger::Error("Analytics event " + name + " failed");
    }
}

/*
 * Numbers the log channels and gives each number a printable name. The lookup uses the value
 * itself as an index into the name array, so the enumeration and the array must list the same
 * entries in the same order. A new channel therefore has to be inserted in both, before
 * MAX_SYSTEMS, with the array size raised to match.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The shared channel table: callers pass these numbers as the channel of a log line.
namespace SharedSystems {

// Unscoped on purpose of use: values convert to int32_t without a cast, so they can be passed
// directly as a channel number.
enum Systems : int32_t {
    SERVER = 0,
    OS_MESSAGES = 1,
    HTTP_REQUEST = 2,
    HTTP_RESPONSE = 3,
    SERVER_OBJECT = 4,
    SERVER_CACHE = 5,
    ANALYTICS = 6,
    UA_ANALYTICS = 7,
    AUDIO = 8,
    SCREEN_MANAGER = 9,
    POPUP_MANAGER = 10,
    DRAG_AND_DROP = 11,
    QUEST = 12,
    UIIMAGE_PICKER = 13,
    CAMERA_FEED = 14,
    CORE = 15,
    WEB_IMAGE = 16,
    FACEBOOK_HELPER = 17,
    MARKET = 18,
    ADS = 19,
    GDPR = 20,
    TEXT_MANAGER = 21,
    UPGRADES_SERVER = 22,
    APPS_FLYER = 23,
    DEBUG_UTILS = 24,
    MENU_MEDIATOR = 25,
    NOTIFICATIONS = 26,
    SAVE_DATA = 27,
    EVERYPLAY = 28,
    CROSS_PROMOTION = 29,
    GAME_SETTINGS = 30,
    MUTATION_HISTORY = 31,
    SPECIAL_OFFER = 32,
    XPSYSTEM = 33,
    ECONOMY = 34,
    THEME_MANAGER = 35,
    NETWORK_MANAGER = 36,
    SUBSCRIPTIONS = 37,
    PLAYER = 38,
    HAPTICS = 39,
    FORCE_AB_TEST = 40,
    CLIENT_AB = 41,
    ATTRIBUTION = 42,
    RATING = 43,
    ANALYTICS_V2 = 44,
    GAME_CORE = 45,
    XPROMO = 46,
    WEB_RESOURCES = 47,
    LOADING = 48,
    // Equals the number of real channels, 0 to 48, and must move up when one is added.
    MAX_SYSTEMS = 49,
};

// Enumeration names by value, MAX_SYSTEMS included (50 names).
inline constexpr std::array<std::string_view, 50> kSystemNames = {
    "SERVER", "OS_MESSAGES", "HTTP_REQUEST", "HTTP_RESPONSE", "SERVER_OBJECT",
    "SERVER_CACHE", "ANALYTICS", "UA_ANALYTICS", "AUDIO", "SCREEN_MANAGER",
    "POPUP_MANAGER", "DRAG_AND_DROP", "QUEST", "UIIMAGE_PICKER", "CAMERA_FEED",
    "CORE", "WEB_IMAGE", "FACEBOOK_HELPER", "MARKET", "ADS",
    "GDPR", "TEXT_MANAGER", "UPGRADES_SERVER", "APPS_FLYER", "DEBUG_UTILS",
    "MENU_MEDIATOR", "NOTIFICATIONS", "SAVE_DATA", "EVERYPLAY", "CROSS_PROMOTION",
    "GAME_SETTINGS", "MUTATION_HISTORY", "SPECIAL_OFFER", "XPSYSTEM", "ECONOMY",
    "THEME_MANAGER", "NETWORK_MANAGER", "SUBSCRIPTIONS", "PLAYER", "HAPTICS",
    "FORCE_AB_TEST", "CLIENT_AB", "ATTRIBUTION", "RATING", "ANALYTICS_V2",
    "GAME_CORE", "XPROMO", "WEB_RESOURCES", "LOADING", "MAX_SYSTEMS",
};

// The name of a value, or empty when the value is not one of the enumeration.
constexpr std::string_view SystemName(int32_t value) {
    // Both bounds are tested before the cast, since a negative value would turn into a huge index.
    // For example 0 gives "SERVER" and 49 gives "MAX_SYSTEMS", while -1 and 50 give an empty view.
    return (value >= 0 && value < static_cast<int32_t>(kSystemNames.size()))
               ? kSystemNames[static_cast<size_t>(value)]
               : std::string_view{};
}

}  // namespace SharedSystems

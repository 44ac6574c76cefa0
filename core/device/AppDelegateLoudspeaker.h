#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/runtime/Event.h"

namespace ZUDiru::Utils {

// Relays the native application events, which arrive as messages to the
// persistent object "AppDelegateLoudspeaker", as static events. An event
// without subscribers is dropped without a line.
class AppDelegateLoudspeaker : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "AppDelegateLoudspeaker";

    static engine::Event<const std::string&> RegisteredForRemoteNotifications;
    static engine::Event<> FailedToRegisterForRemoteNotifications;
    static engine::Event<const std::string&> ReceivedRemoteNotification;
    static engine::Event<> ReceivedLocalNotification;
    static engine::Event<const std::string&> OpenURL;
    static engine::Event<> ReceivedMemoryWarning;
    static engine::Event<> SignificantTimeChange;
    static engine::Event<> WillChangeStatusBarFrame;
    static engine::Event<> WillChangeStatusBarOrientation;
    static engine::Event<> ApplicationDidFinishLaunching;
    static engine::Event<> ApplicationDidBecomeActive;
    static engine::Event<> ApplicationWillResignActive;
    static engine::Event<> ApplicationWillTerminate;
    static engine::Event<> ApplicationReadyToRecieveMessages;

    AppDelegateLoudspeaker() = default;

    // Announces readiness, then starts the native broadcaster (none on a desktop).
    void SetReadyForMessages();

    void _BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification(const std::string& deviceToken);
    void _BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification(const std::string& = "");
    void _BroadcastUIApplicationDidReceiveRemoteNotificationNotification(const std::string& payload);
    void _BroadcastUIApplicationDidReceiveLocalNotificationNotification(const std::string& = "");
    void _BroadcastUIApplicationDidOpenURL(const std::string& url);
    void _BroadcastUIApplicationDidReceiveMemoryWarningNotification(const std::string& = "");
    void _BroadcastUIApplicationSignificantTimeChangeNotification(const std::string& = "");
    void _BroadcastUIApplicationWillChangeStatusBarFrameNotification(const std::string& = "");
    void _BroadcastUIApplicationWillChangeStatusBarOrientationNotification(const std::string& = "");
    void _BroadcastUIApplicationDidFinishLaunchingNotification(const std::string& = "");
    void _BroadcastUIApplicationDidBecomeActiveNotification(const std::string& = "");
    void _BroadcastUIApplicationWillResignActiveNotification(const std::string& = "");
    void _BroadcastUIApplicationWillTerminateNotification(const std::string& = "");

    // Delivers a native message by name; false for a name this component does not answer.
    bool ReceiveMessage(const std::string& message, const std::string& argument);

    // Drops every subscriber of every event.
    static void ResetForTests();
};

}  // namespace ZUDiru::Utils

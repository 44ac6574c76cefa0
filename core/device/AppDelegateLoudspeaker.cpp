/*
 * Turns native application messages, identified by name, into static events that other code
 * subscribes to. ReceiveMessage looks the name up in a table and calls the matching broadcast
 * method, which passes its event, a log text and any argument to Relay. Relay logs on the
 * OS_MESSAGES channel and then raises the event, but does neither when nobody is subscribed.
 * Messages are not stored, so a subscriber has to be in place before the message arrives. The
 * events belong to the class, not to an instance, and so keep their subscribers until these are
 * removed.
 */
#include "core/device/AppDelegateLoudspeaker.h"

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"

namespace ZUDiru::Utils {

using Debugging::Debugger;

// Only the events declared with a string carry data to their subscribers: the device token, the
// notification payload and the URL. The others just signal that something happened.
engine::Event<const std::string&> AppDelegateLoudspeaker::RegisteredForRemoteNotifications;
engine::Event<> AppDelegateLoudspeaker::FailedToRegisterForRemoteNotifications;
engine::Event<const std::string&> AppDelegateLoudspeaker::ReceivedRemoteNotification;
engine::Event<> AppDelegateLoudspeaker::ReceivedLocalNotification;
engine::Event<const std::string&> AppDelegateLoudspeaker::OpenURL;
engine::Event<> AppDelegateLoudspeaker::ReceivedMemoryWarning;
engine::Event<> AppDelegateLoudspeaker::SignificantTimeChange;
engine::Event<> AppDelegateLoudspeaker::WillChangeStatusBarFrame;
engine::Event<> AppDelegateLoudspeaker::WillChangeStatusBarOrientation;
engine::Event<> AppDelegateLoudspeaker::ApplicationDidFinishLaunching;
engine::Event<> AppDelegateLoudspeaker::ApplicationDidBecomeActive;
engine::Event<> AppDelegateLoudspeaker::ApplicationWillResignActive;
engine::Event<> AppDelegateLoudspeaker::ApplicationWillTerminate;
engine::Event<> AppDelegateLoudspeaker::ApplicationReadyToRecieveMessages;

namespace {

// Selects the severity of the log line that Relay writes.
enum class Line { Message, Warning };

// Shared path of all the broadcast methods. Args is deduced both from the event and from the
// trailing arguments. For a string event the two would disagree, const std::string& against
// std::string, so those callers spell out Relay<const std::string&>, which also passes the string
// on by reference. Events without arguments need no such help.
template <class... Args>
void Relay(engine::Event<Args...>& event, Line line, const std::string& text, Args... args) {
    // The caller has already built the text by now, so an event without handlers saves the logging
    // and the call, not the string work.
    if (event.HandlerCount() == 0) return;
    if (line == Line::Warning) Debugger::Warning(text, SharedSystems::OS_MESSAGES);
    else Debugger::Log(text, SharedSystems::OS_MESSAGES);
    // Logging comes first, so the line is already out if a handler throws or crashes.
    event.Invoke(args...);
}

// A push token addresses this device; crash breadcrumbs leave the device, so only its head is shown.
std::string MaskedToken(const std::string& token) {
    constexpr size_t kShown = 6;
    // A token of up to six characters would be shown whole by the cut below, so each character
    // becomes a star: "abcd" gives "****", and an empty token gives an empty string.
    if (token.size() <= kShown) return std::string(token.size(), '*');
    // A 64-character token starting with "a1b2c3" is logged as "a1b2c3... (64 chars)"; the length
    // helps to spot a truncated one.
    return token.substr(0, kShown) + "... (" + std::to_string(token.size()) + " chars)";
}

}  // namespace

// Called directly by the program; its name is not in the ReceiveMessage table, so a native message
// cannot trigger it.
void AppDelegateLoudspeaker::SetReadyForMessages() {
    Relay(ApplicationReadyToRecieveMessages, Line::Message,
          "AppDelegateLoudspeaker: ApplicationReadyToRecieveMessages");
    // The native broadcaster would be started here; a desktop has none.
}

void AppDelegateLoudspeaker::_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification(
    const std::string& deviceToken) {
    // Only the log text is masked. Subscribers receive the full token.
    Relay<const std::string&>(RegisteredForRemoteNotifications, Line::Message,
                              "AppDelegateLoudspeaker: RegisteredForRemoteNotifications token: " +
                                  MaskedToken(deviceToken),
                              deviceToken);
}

// The argument is dropped: neither the log nor the subscribers learn the reason for the failure.
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification(
    const std::string&) {
    Relay(FailedToRegisterForRemoteNotifications, Line::Message,
          "AppDelegateLoudspeaker: FailedToRegisterForRemoteNotifications");
}

void AppDelegateLoudspeaker::_BroadcastUIApplicationDidReceiveRemoteNotificationNotification(
    const std::string& payload) {
    // The log names the event only; the payload goes to the subscribers alone.
    Relay<const std::string&>(ReceivedRemoteNotification, Line::Message,
                              "AppDelegateLoudspeaker: ReceivedRemoteNotification", payload);
}

void AppDelegateLoudspeaker::_BroadcastUIApplicationDidReceiveLocalNotificationNotification(const std::string&) {
    Relay(ReceivedLocalNotification, Line::Message, "AppDelegateLoudspeaker: ReceivedLocalNotification");
}

void AppDelegateLoudspeaker::_BroadcastUIApplicationDidOpenURL(const std::string& url) {
    // As with the payload above, the URL itself is left out of the log line.
    Relay<const std::string&>(OpenURL, Line::Message, "AppDelegateLoudspeaker: OpenURL", url);
}

// Logged as a warning, like the significant time change and the termination below; the remaining
// events use the normal level.
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidReceiveMemoryWarningNotification(const std::string&) {
    Relay(ReceivedMemoryWarning, Line::Warning, "AppDelegateLoudspeaker: ReceivedMemoryWarning");
}

void AppDelegateLoudspeaker::_BroadcastUIApplicationSignificantTimeChangeNotification(const std::string&) {
    Relay(SignificantTimeChange, Line::Warning, "AppDelegateLoudspeaker: SignificantTimeChange");
}

void AppDelegateLoudspeaker::_BroadcastUIApplicationWillChangeStatusBarFrameNotification(const std::string&) {
    Relay(WillChangeStatusBarFrame, Line::Message, "AppDelegateLoudspeaker: WillChangeStatusBarFrame");
}

void AppDelegateLoudspeaker::_BroadcastUIApplicationWillChangeStatusBarOrientationNotification(const std::string&) {
    Relay(WillChangeStatusBarOrientation, Line::Message, "AppDelegateLoudspeaker: WillChangeStatusBarOrientation");
}

void AppDelegateLoudspeaker::_BroadcastUIApplicationDidFinishLaunchingNotification(const std::string&) {
    Relay(ApplicationDidFinishLaunching, Line::Message, "AppDelegateLoudspeaker: ApplicationDidFinishLaunching");
}

void AppDelegateLoudspeaker::_BroadcastUIApplicationDidBecomeActiveNotification(const std::string&) {
    Relay(ApplicationDidBecomeActive, Line::Message, "AppDelegateLoudspeaker: ApplicationDidBecomeActive");
}

void AppDelegateLoudspeaker::_BroadcastUIApplicationWillResignActiveNotification(const std::string&) {
    Relay(ApplicationWillResignActive, Line::Message, "AppDelegateLoudspeaker: ApplicationWillResignActive");
}

void AppDelegateLoudspeaker::_BroadcastUIApplicationWillTerminateNotification(const std::string&) {
    Relay(ApplicationWillTerminate, Line::Warning, "AppDelegateLoudspeaker: ApplicationWillTerminate");
}

// The result tells whether the name was known, not whether anyone was listening: a known message
// whose event has no subscribers still returns true.
bool AppDelegateLoudspeaker::ReceiveMessage(const std::string& message, const std::string& argument) {
    using Handler = void (AppDelegateLoudspeaker::*)(const std::string&);
    // Built once, on the first call. The strings are the names the native side sends, so renaming
    // a method must leave its string alone, and a new broadcast method stays unreachable by name
    // until it gets a row here.
    static const std::pair<const char*, Handler> kMessages[] = {
        {"_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification",
         &AppDelegateLoudspeaker::_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification},
        {"_BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification",
         &AppDelegateLoudspeaker::_BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification},
        {"_BroadcastUIApplicationDidReceiveRemoteNotificationNotification",
         &AppDelegateLoudspeaker::_BroadcastUIApplicationDidReceiveRemoteNotificationNotification},
        {"_BroadcastUIApplicationDidReceiveLocalNotificationNotification",
         &AppDelegateLoudspeaker::_BroadcastUIApplicationDidReceiveLocalNotificationNotification},
        {"_BroadcastUIApplicationDidOpenURL", &AppDelegateLoudspeaker::_BroadcastUIApplicationDidOpenURL},
        {"_BroadcastUIApplicationDidReceiveMemoryWarningNotification",
         &AppDelegateLoudspeaker::_BroadcastUIApplicationDidReceiveMemoryWarningNotification},
        {"_BroadcastUIApplicationSignificantTimeChangeNotification",
         &AppDelegateLoudspeaker::_BroadcastUIApplicationSignificantTimeChangeNotification},
        {"_BroadcastUIApplicationWillChangeStatusBarFrameNotification",
         &AppDelegateLoudspeaker::_BroadcastUIApplicationWillChangeStatusBarFrameNotification},
        {"_BroadcastUIApplicationWillChangeStatusBarOrientationNotification",
         &AppDelegateLoudspeaker::_BroadcastUIApplicationWillChangeStatusBarOrientationNotification},
        {"_BroadcastUIApplicationDidFinishLaunchingNotification",
         &AppDelegateLoudspeaker::_BroadcastUIApplicationDidFinishLaunchingNotification},
        {"_BroadcastUIApplicationDidBecomeActiveNotification",
         &AppDelegateLoudspeaker::_BroadcastUIApplicationDidBecomeActiveNotification},
        {"_BroadcastUIApplicationWillResignActiveNotification",
         &AppDelegateLoudspeaker::_BroadcastUIApplicationWillResignActiveNotification},
        {"_BroadcastUIApplicationWillTerminateNotification",
         &AppDelegateLoudspeaker::_BroadcastUIApplicationWillTerminateNotification},
    };
    // A linear search is enough for so short a table. Names must match exactly, including case and
    // the leading underscore.
    for (const auto& [name, handler] : kMessages) {
        if (message == name) {
            (this->*handler)(argument);
            return true;
        }
    }
    // An unknown name is reported only through the result; nothing is logged or raised.
    return false;
}

// The events outlive every instance, so handlers left by one test would still fire in the next. An
// event added to the class needs its own Clear here.
void AppDelegateLoudspeaker::ResetForTests() {
    RegisteredForRemoteNotifications.Clear();
    FailedToRegisterForRemoteNotifications.Clear();
    ReceivedRemoteNotification.Clear();
    ReceivedLocalNotification.Clear();
    OpenURL.Clear();
    ReceivedMemoryWarning.Clear();
    SignificantTimeChange.Clear();
    WillChangeStatusBarFrame.Clear();
    WillChangeStatusBarOrientation.Clear();
    ApplicationDidFinishLaunching.Clear();
    ApplicationDidBecomeActive.Clear();
    ApplicationWillResignActive.Clear();
    ApplicationWillTerminate.Clear();
    ApplicationReadyToRecieveMessages.Clear();
}

}  // namespace ZUDiru::Utils

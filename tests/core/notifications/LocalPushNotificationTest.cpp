/*
 * Follows local notifications from the settings to the platform's schedule, the permission
 * question through the start-up queue, and an opened notification to analytics. Most tests boot
 * the SDK and then steer it with engine focus: losing focus schedules the messages from the
 * settings, gaining it cancels them and looks at the intent that opened the game. Frames gives
 * delayed work, such as the permission answer, time to finish. What happened is read back from the
 * platform's schedule, the save data and the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/notifications/AndroidPushNotification.h"
#include "core/notifications/LocalPushNotification.h"
#include "core/notifications/LocalPushNotificationManager.h"
#include "core/save/buckets/sdk/BucketCore.h"
#include "core/settings/services/PushNotifications.h"
#include "core/settings/services/PushNotificationsMessage.h"
#include "core/startup/EventsQueue.h"
#include "engine/time/Time.h"
#include "tests/core/startup/BootedSdk.h"

using platform::notifications::MobileNotifications;
using platform::notifications::NotificationIntent;
using platform::notifications::PermissionStatus;
using ZUDiru::SaveData::BucketCore;
using ZUDiru::Utils::AndroidPushNotification;
using ZUDiru::Utils::LocalPushNotification;

namespace {

// timeMs is a delay counted from the moment of the pause, not a clock time. Title and body hold
// text keys that are looked up when the notification is made.
struct Message {
    int64_t timeMs;
    std::string title;
    std::string body;
    std::optional<std::string> id;
};

// With nullopt the tree still has a push section, but that section has no message list.
std::shared_ptr<const VLGameSettings::GameSettings> Tree(const std::optional<std::vector<Message>>& messages) {
    using namespace VLGameSettings;
    return MakeSnapshot<StoredGameSettings>([&](StoredGameSettings& tree) {
        tree.SetPushNotifications(MakeSnapshot<StoredPushNotifications>([&](StoredPushNotifications& section) {
            if (!messages) return;
            // The order of the entries matters to the tests: the schedule is compared by index.
            std::vector<Section<PushNotificationsMessage>> list;
            for (const Message& m : *messages) {
                list.push_back(MakeSnapshot<StoredPushNotificationsMessage>([&](StoredPushNotificationsMessage& entry) {
                    entry.SetTimeMS(m.timeMs);
                    entry.SetTitle(m.title);
                    entry.SetMessage(m.body);
                    entry.SetMessageId(m.id);
                }));
            }
            section.SetMessages(MakeList(std::move(list)));
        }));
    });
}

class LocalPushNotificationTest : public sdktest::BootedSdkTest {
protected:
    LocalPushNotification* Notifications(ZUDiru::Bootstrap& bootstrap) {
        return bootstrap.GetLocalPushNotificationManager()->Settings();
    }
    // The fragment ends before the True or False, so either answer counts as having been asked.
    bool PermissionAsked() { return Logged("RequestNotificationPermission - Answered"); }
};

}  // namespace

TEST_F(LocalPushNotificationTest, PauseSchedulesTheRemoteMessagesAndResumeCancelsThem) {
    // The added "text of " makes a looked-up text differ from its key, so the checks can tell that
    // title and body both went through the lookup.
    LocalPushNotification::SetTextLookup([](const std::string& key) { return "text of " + key; });
    // Only two of the four may be scheduled: a delay of 0 and a negative one are refused, each
    // with its own error. The quote inside M"2 tests the escaping in the notification data.
    engine::Handle<ZUDiru::Bootstrap> bootstrap = BootWithSettings(Tree(std::vector<Message>{
        {60000, "push.title.a", "push.body.a", "M1"},
        {0, "push.title.zero", "push.body.zero", "M0"},
        {-5000, "push.title.past", "push.body.past", "MP"},
        {3600000, "push.title.b", "push.body.b", "M\"2"},
    }));
    // A running game schedules nothing; that waits until focus is lost.
    Frames(1);
    ASSERT_TRUE(MobileNotifications::Scheduled().empty());

    // The exact fire times below need engine time to stand still between this reading and the
    // pause, so no frame is run in between.
    const int64_t now = engine::Time::EpochMilliseconds();
    engine::Engine::SetFocus(false);
    const auto scheduled = MobileNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    // On Android a second notification with the same id replaces the first, so each message needs
    // its own.
    EXPECT_NE(scheduled[0].id, scheduled[1].id);
    EXPECT_EQ(scheduled[0].channelId, "Timber Tumble_Default");
    EXPECT_EQ(scheduled[0].notification.title, "text of push.title.a");
    EXPECT_EQ(scheduled[0].notification.text, "text of push.body.a");
    // The delay is added to the time of the pause: 60000 ms gives one minute after now.
    EXPECT_EQ(scheduled[0].notification.fireTimeMs, now + 60000);
    EXPECT_EQ(scheduled[0].notification.smallIcon, "game_icon_small");
    EXPECT_EQ(scheduled[0].notification.largeIcon, "game_icon_large");
    EXPECT_EQ(scheduled[0].notification.intentData, "{\"id\":\"M1\"}");
    EXPECT_EQ(scheduled[1].notification.fireTimeMs, now + 3600000);
    // The id is written into JSON with its quote escaped, and reading it back must give the bare
    // M"2 again.
    EXPECT_EQ(LocalPushNotification::GetIDFromNotificationData(scheduled[1].notification.intentData), "M\"2");
    EXPECT_TRUE(Logged("ERROR NOTIFICATIONS :: Notification trying to be set with a time of 0 which is not allowed, "
                       "notification not set: text of push.title.zero"));
    EXPECT_TRUE(Logged("ERROR NOTIFICATIONS :: Notification trying to be set with a negative time of -5000"));
    // The log gives the delay in seconds: 3600000 ms becomes 3600.
    EXPECT_TRUE(Logged("MESSAGE NOTIFICATIONS :: Set NOTIFICATION 3600"));

    engine::Engine::SetFocus(true);
    EXPECT_TRUE(MobileNotifications::Scheduled().empty());
}

TEST_F(LocalPushNotificationTest, NothingIsScheduledWithoutSettingsSectionOrMessages) {
    // Variant 1 supplies a tree without sections, variant 2 a push section without messages.
    // Losing focus must cope with each and schedule nothing.
    for (int variant = 0; variant < 3; ++variant) {
        ResetAll();
        if (variant == 0) Boot();  // no settings source: the fallback tree has no sections
        else if (variant == 1) BootWithSettings(VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameSettings>(
                 [](VLGameSettings::StoredGameSettings&) {}));
        else BootWithSettings(Tree(std::nullopt));
        Frames(1);
        engine::Engine::SetFocus(false);
        EXPECT_TRUE(MobileNotifications::Scheduled().empty()) << variant;
    }
}

TEST_F(LocalPushNotificationTest, ThePermissionIsAskedOncePerInstall) {
    engine::Handle<ZUDiru::Bootstrap> bootstrap = Boot();
    Frames(2);
    EXPECT_EQ(MobileNotifications::PermissionRequestCount(), 1);
    EXPECT_TRUE(Logged("MESSAGE NOTIFICATIONS :: RequestNotificationPermission - Answered: True "));
    EXPECT_EQ(CountLogged("Debug analytic: game_push_notifications"), 1);
    EXPECT_TRUE(Logged("\"app_action_context\":\"accepted\""));
    // The flag records that the question has been settled, not what the answer was: it also
    // becomes true after a denial.
    EXPECT_TRUE(ZUDiru::Umbrella::Core()->GetBool(BucketCore::PUSH_NOTIFICATION_ENABLED));
    EXPECT_FALSE(bootstrap->GetEventsQueue()->HasActiveEvent());

    // The next start on the same save data lets the queue go on at once.
    Restart();
    bootstrap = Boot();
    Frames(2);
    // Restart also sets this counter back, so 0 means the second start did not ask at all.
    EXPECT_EQ(MobileNotifications::PermissionRequestCount(), 0);
    EXPECT_FALSE(PermissionAsked());
    EXPECT_FALSE(Logged("Debug analytic: game_push_notifications"));
    EXPECT_TRUE(Logged("Event Queue - Unsubscribed RequestUserPermission"));
    EXPECT_FALSE(bootstrap->GetEventsQueue()->HasActiveEvent());
}

TEST_F(LocalPushNotificationTest, ADenialIsRecordedLikeAnAnswerAfterTheQuestionIsSettled) {
    // The answer is held back past Boot, which leaves time to look at the queue while the question
    // is open. Frames(5) below is long enough for it to arrive.
    MobileNotifications::SetPermissionAnswer(PermissionStatus::Denied, 3);
    engine::Handle<ZUDiru::Bootstrap> bootstrap = Boot();
    // The question is open: the queue waits on it.
    EXPECT_TRUE(bootstrap->GetEventsQueue()->HasActiveEvent());
    // Still false while the question is open, so the answer is not recorded ahead of time.
    EXPECT_FALSE(ZUDiru::Umbrella::Core()->GetBool(BucketCore::PUSH_NOTIFICATION_ENABLED));
    Frames(5);
    EXPECT_TRUE(Logged("RequestNotificationPermission - Answered: False "));
    EXPECT_TRUE(Logged("\"app_action_context\":\"rejected\""));
    EXPECT_TRUE(ZUDiru::Umbrella::Core()->GetBool(BucketCore::PUSH_NOTIFICATION_ENABLED));
    EXPECT_FALSE(bootstrap->GetEventsQueue()->HasActiveEvent());
}

TEST_F(LocalPushNotificationTest, ThePermissionIsStepFourOfTheStartUpQueue) {
    ZUDiru::Debugging::Debugger::Init();
    std::vector<std::string> ran;
    // The permission step offers the test no callback, so its log line marks its place in the
    // order.
    ZUDiru::Debugging::Debugger::SubscribeLineSent([&](const std::string& line) {
        if (line.find("RequestNotificationPermission - Answered") != std::string::npos) ran.push_back("permission");
    });
    ZUDiru::EventsQueue queue;
    const int owner = 0;
    ZUDiru::EventsQueue::Event three{"Three", &owner, {}};
    ZUDiru::EventsQueue::Event five{"Five", &owner, {}};
    // The bodies are filled in after the events exist because each one names its own event to
    // unsubscribe. An event that stayed subscribed would keep the queue waiting on it.
    three.fn = [&] {
        ran.push_back("three");
        queue.Unsubscribe(three);
    };
    five.fn = [&] {
        ran.push_back("five");
        queue.Unsubscribe(five);
    };
    // Step five is subscribed first and step three last, so the expected order can only come from
    // the step numbers.
    queue.Subscribe(five, 5);
    AndroidPushNotification notifications(&queue);
    notifications.Initialise();
    queue.Subscribe(three, 3);
    // Sent once all three steps are in the queue. The frames after it let the permission answer
    // arrive before step five.
    ZUDiru::Events::CoreEvents::SendOnSplashScreenCompleted(true);
    Frames(4);
    EXPECT_EQ(ran, (std::vector<std::string>{"three", "permission", "five"}));
}

TEST_F(LocalPushNotificationTest, AnOpeningIsReportedOnceHoweverOftenTheGameResumes) {
    // Set before Boot, so the game finds it as the notification it was opened from.
    MobileNotifications::SetOpeningIntent("{\"id\":\"welcome\"}");
    Boot();
    Frames(1);  // the first focus gain reads the intent again
    // Every resume meets the same intent again, yet it may be reported only once.
    for (int i = 0; i < 3; ++i) {
        engine::Engine::SetFocus(false);
        engine::Engine::SetFocus(true);
    }
    EXPECT_EQ(CountLogged("MESSAGE NOTIFICATIONS :: User opened app using notification, id: welcome"), 1);
    EXPECT_EQ(CountLogged("Debug analytic: game_push_session"), 1);
    EXPECT_TRUE(Logged("\"app_action_context\":\"welcome\""));

    // Opened again from another notification while in the background: that one counts.
    engine::Engine::SetFocus(false);
    MobileNotifications::SetOpeningIntent("{\"id\":\"comeback\"}");
    engine::Engine::SetFocus(true);
    // One report for "welcome" and one for "comeback", with none added by the resumes in between.
    EXPECT_EQ(CountLogged("Debug analytic: game_push_session"), 2);
    EXPECT_TRUE(Logged("User opened app using notification, id: comeback"));
}

TEST_F(LocalPushNotificationTest, TheMessageIdIsReadOnlyFromAJsonObject) {
    struct Case {
        std::string data;
        std::optional<std::string> id;
    };
    // A numeric id comes back as text, so 7 gives "7". A missing id, an array, plain text and a
    // bare JSON string all give no id. The row made with BuildNotificationData checks that quotes
    // and backslashes survive writing and reading.
    for (const Case& c : std::vector<Case>{{"{\"id\":\"M\"}", "M"},
                                           {LocalPushNotification::BuildNotificationData("a \"quoted\" \\ id"),
                                            "a \"quoted\" \\ id"},
                                           {"{\"id\":7}", "7"},
                                           {"{\"other\":\"M\"}", std::nullopt},
                                           {"[\"id\"]", std::nullopt},
                                           {"not json", std::nullopt},
                                           {"\"id\"", std::nullopt}}) {
        EXPECT_EQ(LocalPushNotification::GetIDFromNotificationData(c.data), c.id) << c.data;
    }
    EXPECT_EQ(LocalPushNotification::BuildNotificationData("M"), "{\"id\":\"M\"}");

    // An opening whose data has no id sends nothing.
    MobileNotifications::SetOpeningIntent("{\"other\":1}");
    Boot();
    Frames(1);
    EXPECT_TRUE(Logged("OnUserRespondedToNotification() called"));
    EXPECT_FALSE(Logged("Debug analytic: game_push_session"));
}

TEST_F(LocalPushNotificationTest, NotificationsReceivedWhileRunningAreCountedAndSaved) {
    engine::Handle<ZUDiru::Bootstrap> bootstrap = Boot();
    NotificationIntent intent;
    intent.id = 12;
    intent.channelId = "Timber Tumble_Default";
    intent.notification.title = "Hello";
    intent.notification.text = "Planks";
    intent.notification.fireTimeMs = 1704067260000;
    MobileNotifications::DeliverReceived(&intent);
    // A null delivery is ignored: after two deliveries the saved count is 1.
    MobileNotifications::DeliverReceived(nullptr);
    EXPECT_EQ(ZUDiru::Umbrella::Core()->GetInt(BucketCore::PUSH_NOTIFICATION_COUNT), 1);
    EXPECT_TRUE(Logged("CheckNotificationReceived() - Notification Channel: Timber Tumble_Default Notification ID: 12 "
                       "Notification Title: Hello Notification Text: Planks Notification fire time: 1704067260000 ms  "
                       "Total Notification count: 1"));

    // The facade schedules through the same object.
    ZUDiru::Umbrella::Core()->CreateLocalPushNotification(5000, "Title", "Body", "{\"id\":\"X\"}");
    ASSERT_EQ(MobileNotifications::Scheduled().size(), 1u);
    EXPECT_EQ(MobileNotifications::Scheduled()[0].notification.intentData, "{\"id\":\"X\"}");
    // A refused delay returns -1 in place of a notification id.
    EXPECT_EQ(Notifications(*bootstrap)->SendLocalPushNotification(0, "Zero", "Body", "{}"), -1);
}

/*
 * Checks the scheduled-notification journal, the intent that opened the app and the permission
 * request of MobileNotifications. The class works through static functions, so its state is shared
 * by the whole process and the fixture resets it around each test. Calling ResetForTests and then
 * SetStorageFolder with the same folder stands for an app restart: memory is emptied and the files
 * remain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/notifications/MobileNotifications.h"
#include "tests/platform/files/TempDir.h"

using namespace platform::notifications;

namespace {

class MobileNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MobileNotifications::ResetForTests();
        MobileNotifications::SetStorageFolder(dir.Path());
        NotificationChannel channel;
        channel.id = "Game_Default";
        // Sending needs a registered channel; the first test gets -1 for the name "Other", which
        // is not registered.
        MobileNotifications::RegisterNotificationChannel(channel);
    }
    // Runs before the temporary folder member is destroyed, so no static state still refers to
    // that folder.
    void TearDown() override { MobileNotifications::ResetForTests(); }

    TempDir dir;
};

} // namespace

TEST_F(MobileNotificationsTest, TheJournalKeepsWhatIsScheduledAcrossARestartUntilCancelled)
{
    Notification notification;
    notification.title = "Come back";
    // The tab, line break and backslash would break a plain line-based or tab-separated record, so
    // they check that the journal escapes its fields.
    notification.text = "Planks\tare\nwaiting \\ for you";
    notification.fireTimeMs = 1704067260000;
    notification.smallIcon = "game_icon_small";
    notification.largeIcon = "game_icon_large";
    notification.intentData = "{\"id\":\"M1\"}";
    const int32_t first = MobileNotifications::SendNotification(notification, "Game_Default");
    // The same content sent twice makes two entries with their own ids; nothing is merged.
    const int32_t second = MobileNotifications::SendNotification(notification, "Game_Default");
    EXPECT_NE(first, second);
    EXPECT_EQ(MobileNotifications::SendNotification(notification, "Other"), -1);

    // The next run finds them in the data folder, fields intact.
    MobileNotifications::ResetForTests();
    MobileNotifications::SetStorageFolder(dir.Path());
    const std::vector<ScheduledNotification> scheduled = MobileNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].id, first);
    EXPECT_EQ(scheduled[0].channelId, "Game_Default");
    EXPECT_EQ(scheduled[0].notification.text, notification.text);
    EXPECT_EQ(scheduled[0].notification.fireTimeMs, notification.fireTimeMs);
    EXPECT_EQ(scheduled[0].notification.intentData, notification.intentData);
    EXPECT_EQ(scheduled[1].notification.largeIcon, "game_icon_large");

    MobileNotifications::CancelAllNotifications();
    // Dropping the memory again makes the check below read the folder, so the cancellation must
    // have reached the stored journal too.
    MobileNotifications::ResetForTests();
    MobileNotifications::SetStorageFolder(dir.Path());
    EXPECT_TRUE(MobileNotifications::Scheduled().empty());
}

TEST_F(MobileNotificationsTest, TheOpeningIntentStaysForTheRunAndEachDeliveryIsNew)
{
    EXPECT_FALSE(MobileNotifications::GetLastNotificationIntent());
    MobileNotifications::SetOpeningIntent("{\"id\":\"M\"}");
    const auto first = MobileNotifications::GetLastNotificationIntent();
    // Reading the intent does not use it up: both reads give the same delivery number.
    const auto again = MobileNotifications::GetLastNotificationIntent();
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->notification.intentData, "{\"id\":\"M\"}");
    EXPECT_EQ(first->delivery, again->delivery);
    // The data is the same as before, so the delivery number is what tells a second tap from a
    // repeated read.
    MobileNotifications::SetOpeningIntent("{\"id\":\"M\"}");
    EXPECT_NE(MobileNotifications::GetLastNotificationIntent()->delivery, first->delivery);
}

TEST_F(MobileNotificationsTest, APermissionRequestIsPendingThenAnswers)
{
    // With no answer set, a request is allowed at the first look.
    EXPECT_EQ(MobileNotifications::RequestPermission()->Status(), PermissionStatus::Allowed);
    // The 2 is how many Status calls still report pending: the first two do, and the third gives
    // Denied.
    MobileNotifications::SetPermissionAnswer(PermissionStatus::Denied, 2);
    auto request = MobileNotifications::RequestPermission();
    EXPECT_EQ(request->Status(), PermissionStatus::RequestPending);
    EXPECT_EQ(request->Status(), PermissionStatus::RequestPending);
    EXPECT_EQ(request->Status(), PermissionStatus::Denied);
    // Counts the two RequestPermission calls, not the Status calls made on them.
    EXPECT_EQ(MobileNotifications::PermissionRequestCount(), 2);
}

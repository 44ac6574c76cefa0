/*
 * Checks on a fully booted SDK that the social SDK is initialised once at start-up, and that an
 * activation is reported then and on each focus gain, but not on a focus loss.
 */
#include <gtest/gtest.h>

#include "core/social/FacebookManager.h"
#include "tests/core/startup/BootedSdk.h"

using platform::social::SocialSdk;

namespace {

class FacebookManagerTest : public sdktest::BootedSdkTest {};

}  // namespace

TEST_F(FacebookManagerTest, InitialisesAtStartUpAndReportsActivationOnEveryResumeOnly) {
    engine::Handle<ZUDiru::Bootstrap> bootstrap = Boot();
    ASSERT_NE(bootstrap->GetFacebookManager(), nullptr);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(CountLogged("MESSAGE CORE :: Facebook Initialized"), 1);
    EXPECT_EQ(SocialSdk::ActivationCount(), 1);

    Frames(1);  // the first focus gain is a resume
    EXPECT_EQ(SocialSdk::ActivationCount(), 2);
    engine::Engine::SetFocus(false);
    // Unchanged at 2: the loss itself reports nothing, and the gain that follows makes it 3.
    EXPECT_EQ(SocialSdk::ActivationCount(), 2);
    engine::Engine::SetFocus(true);
    EXPECT_EQ(SocialSdk::ActivationCount(), 3);
}

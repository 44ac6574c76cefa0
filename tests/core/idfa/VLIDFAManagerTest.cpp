/*
 * Tests the tracking consent manager directly and through the Umbrella facade. Saved answers live
 * in the save data, the device says whether a system prompt exists, and the manager combines the
 * two. Publish wires them together and must run after a test has set its saved values and
 * subscriptions. Pop-up requests here show nothing and call their caller back before returning.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/device/DeviceSettings.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/idfa/VLIDFAManager.h"
#include "core/save/SaveDataManager.h"
#include "core/save/buckets/sdk/BucketCore.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

namespace {

using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;
using ZUDiru::IDFA::VLIDFAManager;
using ZUDiru::SaveData::BucketCore;

// A device whose system offers a tracking prompt, as other platforms do.
class PromptingDevice : public ZUDiru::Utils::DeviceSettings {
public:
    bool IsHardIDFAAvailable() override { return true; }
};

// Owns the save data and the manager that the facade points to, so it also controls the order in
// which they are set up and released.
class VLIDFAManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        // Has to follow Reset, which also resets the preferences; the fresh in-memory store keeps
        // answers from one run out of the next.
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        Debugger::Init();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        saveData = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        saveData->Initialise(nullptr, {});
    }
    void TearDown() override {
        // The facade was given a raw pointer to the save data, so it is cleared before that object
        // is destroyed.
        Umbrella::ResetForTests();
        saveData.reset();
        Reset();
    }
    static void Reset() {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        CoreEvents::ResetForTests();
        Debugger::ResetForTests();
        platform::Prefs::Reset();
    }

    // The facade over save data and a device with or without a system prompt.
    void Publish(bool devicePrompts) {
        auto host = engine::GameObject::Create(ZUDiru::Utils::DeviceSettingsManager::OBJECT_NAME);
        engine::Handle<ZUDiru::Utils::DeviceSettingsManager> device =
            devicePrompts ? host->AddComponent<ZUDiru::Utils::DeviceSettingsManager>(std::make_unique<PromptingDevice>())
                          : host->AddComponent<ZUDiru::Utils::DeviceSettingsManager>();
        // Initialising also raises the completed event, so anyone who wants to see it must
        // subscribe before Publish.
        manager.Initialise({}, device, nullptr);
        Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, nullptr, device, nullptr, nullptr, nullptr,
                                         {}, &manager, {});
    }

    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<ZUDiru::SaveData::SaveDataManager> saveData;
    VLIDFAManager manager;
    std::vector<std::string> lines;
};

}  // namespace

// An answer counts when the device has a prompt and the saved answered flag is true. Rejected
// additionally needs a saved accepted flag of false; with none saved, acceptance is assumed.
TEST_F(VLIDFAManagerTest, AnsweredOnlyWithASystemPromptAndASavedAnswer) {
    struct Case {
        bool devicePrompts;
        bool saveAnswered, answered;
        bool saveAccepted, accepted;
        bool expectAnswered, expectRejected;
    };
    // The rows differ in few places: true, true, true, true, false is the one combination that
    // reads as rejected, and changing its answered flag to false makes both results false again.
    const Case cases[] = {
        {false, true, true, true, false, false, false},  // this platform: never answered, never rejected
        {true, false, false, false, false, false, false},  // nothing saved: not answered, accepted by default
        {true, true, true, false, false, true, false},
        {true, true, true, true, true, true, false},
        {true, true, true, true, false, true, true},
        {true, true, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "prompts " << c.devicePrompts << " answered " << c.answered
                                          << " accepted " << c.accepted);
        // The framework runs the fixture once per test, not per row, so the loop repeats it by
        // hand. Without this, a flag saved by one row would still be there for a row that expects
        // nothing saved.
        TearDown();
        SetUp();
        // Writing is conditional because a missing value and a saved false are separate cases.
        if (c.saveAnswered) saveData->SetBool(BucketCore::IDFA_HARD_ANSWERED, "", c.answered);
        if (c.saveAccepted) saveData->SetBool(BucketCore::IDFA_HARD_ACCEPTED, "", c.accepted);
        Publish(c.devicePrompts);
        EXPECT_EQ(manager.IsIDFAAnswered(), c.expectAnswered);
        EXPECT_EQ(manager.IsIDFARejected(), c.expectRejected);
        // The facade must agree with the manager on both answers.
        EXPECT_EQ(Umbrella::Core()->IsIDFAAnswered(), c.expectAnswered);
        EXPECT_EQ(Umbrella::Core()->IsIDFARejected(), c.expectRejected);
    }
}

TEST_F(VLIDFAManagerTest, CompletesAtOnceAndCallsItsCallersBackSynchronously) {
    int completed = 0;
    CoreEvents::OnIDFACompleted.Subscribe([&] { ++completed; });
    Publish(false);
    EXPECT_EQ(completed, 1);

    std::vector<std::string> calls;
    manager.TryShowHardIDFAPopUp([&] { calls.push_back("hard"); });
    manager.TryShowSoftIDFAPopUp([&] { calls.push_back("soft"); });
    // Checks that both callbacks ran before their calls returned, and in call order.
    EXPECT_EQ(calls, (std::vector<std::string>{"hard", "soft"}));
    // A missing callback must be tolerated.
    manager.TryShowHardIDFAPopUp(nullptr);
    manager.SetExistingTrackingEnabled();

    // A caller's failure stays with the caller's log line.
    EXPECT_NO_THROW(manager.TryShowSoftIDFAPopUp([] { throw std::runtime_error("boom"); }));
    EXPECT_TRUE(Logged("TryShowSoftIDFAPopUp callback failed: boom"));
    // Still 1 after four pop-up requests: completion belongs to initialising, and asking for a
    // prompt does not raise it again.
    EXPECT_EQ(completed, 1);
}

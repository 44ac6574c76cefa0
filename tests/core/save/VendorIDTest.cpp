/*
 * Checks how the vendor id is made, kept and read back: an MD5 of the device identifier where the
 * device has one, a prefixed hash of clock and random values where it has none. The tests install
 * an identifier source first and then start save data over an in-memory preference store. Sources
 * and store are process-wide, so the fixture resets them around the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/debug/Debugger.h"
#include "core/utils/Encryption.h"
#include "core/save/SaveDataManager.h"
#include "core/save/VendorID.h"
#include "platform/system/Device.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

using ZUDiru::Debugging::Debugger;
using ZUDiru::SaveData::SaveDataManager;
using ZUDiru::Utils::Encryption;
using ZUDiru::Utils::VendorID;

namespace {

// Empty text passes as well, so a caller must check the length separately.
bool IsUpperHex(const std::string& text) {
    return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

class VendorIDTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debugger::ResetForTests();
        VendorID::ResetForTests();
        NewStore();
    }
    void TearDown() override {
        VendorID::ResetForTests();
        platform::Device::Reset();
        platform::Prefs::Reset();
        Debugger::ResetForTests();
    }

    // Also called in mid-test: over an empty store the next Start() finds no saved id, so one has
    // to be made again.
    void NewStore() {
        store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(store);
    }

    static std::shared_ptr<SaveDataManager> Start() {
        auto save = std::make_shared<SaveDataManager>();
        save->Initialise(nullptr, {});
        return save;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> store;
};

TEST_F(VendorIDTest, DeviceFormIsTheMd5OfTheDeviceIdAndSurvivesARestart) {
    platform::Device::SetIdentifierSource([] { return std::string("device-123"); });
    auto save = Start();
    const std::string id = VendorID::get(*save);
    EXPECT_EQ(id, Encryption::CalculateMD5Hash("device-123"));
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(IsUpperHex(id));
    EXPECT_EQ(save->GetString("vendor_id", "", ""), id);

    // Written at once: a run that ends without a pause keeps it too.
    store->DiscardUnsaved();
    // The device now reports another identifier, so an equal id can only come from the store, not
    // from hashing again.
    platform::Device::SetIdentifierSource([] { return std::string("another-device"); });
    auto restarted = Start();
    VendorID::SetSaveDataManager(restarted);
    EXPECT_EQ(VendorID::get(), id);
}

TEST_F(VendorIDTest, RandomFormWhenTheDeviceHasNoId) {
    for (const char* none : {"n/a", ""}) {
        SCOPED_TRACE(none);
        platform::Device::SetIdentifierSource([none] { return std::string(none); });
        NewStore();
        const std::string first = VendorID::get(*Start());
        NewStore();
        const std::string second = VendorID::get(*Start());
        for (const std::string& id : {first, second}) {
            EXPECT_EQ(id.size(), 56u);
            // Searching backwards from position 0 can match only at the very start. The prefix
            // takes 24 characters and the MD5 the other 32, which makes 56.
            EXPECT_EQ(id.rfind(VendorID::RANDOM_PREFIX, 0), 0u) << id;
            EXPECT_TRUE(IsUpperHex(id.substr(24))) << id;
        }
        EXPECT_NE(first, second);
    }

    NewStore();
    platform::Device::SetIdentifierSource([] { return std::string("n/a"); });
    VendorID::SetClock([] { return int64_t{1700000000123}; });
    VendorID::SetRandomSource([] { return 0.25f; });
    auto save = Start();
    const std::string id = VendorID::get(*save);
    // The clock value and the random number are joined without a separator: 1700000000123 and 0.25
    // give "17000000001230.25".
    EXPECT_EQ(id, std::string("zuv.vorlen.timbertumble:") + Encryption::CalculateMD5Hash("17000000001230.25"));
    // A newly made id would now hash 0.75 and differ, so equality shows that the first one is
    // kept.
    VendorID::SetRandomSource([] { return 0.75f; });
    EXPECT_EQ(VendorID::get(*save), id);
}

TEST_F(VendorIDTest, NothingIsMadeBeforeTheStoreRuns) {
    platform::Device::SetIdentifierSource([] { return std::string("device-123"); });
    EXPECT_EQ(VendorID::get(), "");
    SaveDataManager notStarted;
    EXPECT_EQ(VendorID::get(notStarted), "");
    // The two empty answers must not have written the device bucket either.
    EXPECT_FALSE(store->HasKey("BUCKET_DEVICE"));
}

}  // namespace

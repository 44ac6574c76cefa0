/*
 * Answers one lasting identifier: the saved one if there is one, else a new one that is stored and
 * flushed before it is returned. The get without arguments finds the store through a weak pointer
 * and passes it to the other get, which calls CreateId when nothing is saved. The store pointer
 * and the replaceable clock and random sources share one mutex.
 */
#include "core/save/VendorID.h"

#include <charconv>
#include <mutex>

#include "core/save/buckets/sdk/BucketDevice.h"
#include "core/debug/Debugger.h"
#include "core/utils/Encryption.h"
#include "core/save/SaveDataManager.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "platform/system/Device.h"

namespace ZUDiru::Utils {

namespace {

struct Sources {
    std::mutex mutex;
    std::weak_ptr<SaveData::SaveDataManager> saveData;
    VendorID::Clock clock;
    VendorID::RandomSource random;
};

Sources& S() {
    static Sources sources;
    return sources;
}

// Shortest text that reads back as the same float.
std::string FloatText(float value) {
    // 32 characters hold the shortest form of any float. to_chars writes no terminator, so the
    // text is built from the range up to end.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string CreateId() {
    const std::string device = platform::Device::UniqueIdentifier();
    // An empty id would give every such device the same vendor id.
    if (!device.empty() && device != platform::Device::kNoIdentifier) return Encryption::CalculateMD5Hash(device);

    VendorID::Clock clock;
    VendorID::RandomSource random;
    {
        // Copies the callbacks and calls them after unlocking, because the mutex is not recursive
        // and a callback that used a setter here would deadlock.
        std::lock_guard lock(S().mutex);
        clock = S().clock;
        random = S().random;
    }
    const int64_t now = clock ? clock() : engine::Time::EpochMilliseconds();
    const float roll = random ? random() : engine::Random::value();
    // With a clock of 1000 and a roll of 0.5 the hashed text is "10000.5". The prefix marks ids
    // that were not made from a device identifier.
    return std::string(VendorID::RANDOM_PREFIX) + Encryption::CalculateMD5Hash(std::to_string(now) + FloatText(roll));
}

}  // namespace

std::string VendorID::get() {
    std::shared_ptr<SaveData::SaveDataManager> saveData;
    {
        // The lock ends before the other get runs, since CreateId takes the same mutex. The shared
        // pointer keeps the store alive meanwhile.
        std::lock_guard lock(S().mutex);
        saveData = S().saveData.lock();
    }
    if (!saveData) {
        Debugging::Debugger::Error("VendorID.get() - the save store is not running yet");
        return std::string();
    }
    return get(*saveData);
}

std::string VendorID::get(SaveData::SaveDataManager& saveData) {
    using SaveData::BucketDevice;
    if (!saveData.KeyExists(BucketDevice::VENDOR_ID)) {
        // Before the store has loaded, an id made here could not be kept.
        Debugging::Debugger::Error("VendorID.get() - the save store is not running yet");
        return std::string();
    }
    // A stored empty text counts as no id, so a new one is made.
    std::string id = saveData.GetString(BucketDevice::VENDOR_ID, std::string(), std::string());
    if (!id.empty()) return id;
    id = CreateId();
    saveData.SetString(BucketDevice::VENDOR_ID, std::string(), id);
    // Written now: a run that ends without a pause must not get a new id next time.
    saveData.Save();
    return id;
}

void VendorID::SetSaveDataManager(std::weak_ptr<SaveData::SaveDataManager> saveData) {
    std::lock_guard lock(S().mutex);
    S().saveData = std::move(saveData);
}

void VendorID::SetClock(Clock clock) {
    std::lock_guard lock(S().mutex);
    S().clock = std::move(clock);
}

void VendorID::SetRandomSource(RandomSource random) {
    std::lock_guard lock(S().mutex);
    S().random = std::move(random);
}

void VendorID::ResetForTests() {
    std::lock_guard lock(S().mutex);
    S().saveData.reset();
    S().clock = nullptr;
    S().random = nullptr;
}

}  // namespace ZUDiru::Utils

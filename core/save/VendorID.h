#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ZUDiru::SaveData {
class SaveDataManager;
}

namespace ZUDiru::Utils {

// The per-install vendor identifier, kept in save data under "vendor_id":
// MD5 of the device identifier, or a random form when the device has none.
class VendorID {
public:
    static constexpr const char* RANDOM_PREFIX = "zuv.vorlen.timbertumble:";

    // Through the store given to SetSaveDataManager; empty (with an error
    // line) while there is none.
    static std::string get();
    // The saved id; when none is saved, creates one, saves it at once and answers it.
    static std::string get(SaveData::SaveDataManager& saveData);

    // The running save store; held weakly.
    static void SetSaveDataManager(std::weak_ptr<SaveData::SaveDataManager> saveData);

    // Sources of the random form. Empty restores the engine's wall clock
    // (epoch ms) and global random generator ([0, 1]).
    using Clock = std::function<int64_t()>;
    using RandomSource = std::function<float()>;
    static void SetClock(Clock clock);
    static void SetRandomSource(RandomSource random);

    static void ResetForTests();
};

}  // namespace ZUDiru::Utils

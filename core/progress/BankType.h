#pragma once

#include <cstdint>

namespace VLGameCore {

// Which bank the start-up creates.
enum class BankType : int32_t {
    NONE = 0,
    LOCAL_BANK = 1,
    SERVER_BANK = 2,
};

}  // namespace VLGameCore

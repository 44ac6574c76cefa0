/*
 * Ties related open events together with a shared random id. SetAsNewInstance draws a GUID and
 * stores it under the event's join key, replacing the one before; ApplySpecialParams later looks
 * the key up and attaches the id it finds. The map is shared by all open events of the process.
 */
#include "core/analytics/schemas/OpenSchema.h"

#include <random>
#include <unordered_map>

namespace VLAnalytics::Analytics {

namespace {

// The join id drawn last for each join key; lives for the process.
std::unordered_map<std::string, std::string>& JointKeys() {
    static std::unordered_map<std::string, std::string> s_jointKeys;
    return s_jointKeys;
}

}  // namespace

OpenSchema::~OpenSchema() = default;

std::string OpenSchema::NewGuid() {
    // Seeded once, on the first call; later calls continue the same random sequence.
    static std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    uint8_t bytes[16];
    for (int i = 0; i < 16; i += 8) {
        const uint64_t word = generator();
        for (int j = 0; j < 8; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
    // Version 4 (random), RFC 4122 variant.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    // Sets the top two bits to 10, so the fourth group starts with 8, 9, a or b.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);

    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Each byte gives two digits, so dashes before bytes 4, 6, 8 and 10 make the groups; 32
        // digits and 4 dashes fill the reserved 36.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

void OpenSchema::SetAsNewInstance() {
    auto key = GetUniqueKeyForJoin();
    if (!key || key->empty()) return;
    JointKeys()[*key] = NewGuid();
}

std::optional<std::string> OpenSchema::GetJoinId(const std::string& joinKey) {
    const auto& keys = JointKeys();
    auto it = keys.find(joinKey);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

void OpenSchema::ResetJoinKeysForTests() { JointKeys().clear(); }

void OpenSchema::ApplySpecialParams() {
    BaseSchema::ApplySpecialParams();
    if (!RequiresJoinKey()) return;
    auto key = GetUniqueKeyForJoin();
    if (!key || key->empty()) return;
    // Looked up now, not when the event was opened: events sharing a key carry the latest id.
    if (auto id = GetJoinId(*key)) SetDictValue(AnalyticParameterTypes::EventJointID, Value(*id));
}

}  // namespace VLAnalytics::Analytics

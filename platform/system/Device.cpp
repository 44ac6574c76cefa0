/*
 * Produces a device identifier, either from an installed source or by deriving one from the Linux
 * machine id. The raw machine id is not returned, only a keyed hash of it in hex. Whenever no id
 * can be had, the answer is kNoIdentifier.
 */
#include "platform/system/Device.h"

#include "platform/files/Files.h"
#include "platform/encoding/Hash.h"

#include <cctype>
#include <mutex>
#include <optional>

namespace platform {

namespace {

// Fixed per-application key for the machine-id derivation.
constexpr std::string_view kApplicationKey = "zuv.vorlen.timbertumble/device-id";

std::mutex g_mutex;
Device::Source g_source;

// A machine id is 32 hex digits; anything else ("uninitialized" during
// first boot, an empty file) means there is no id yet.
std::optional<std::string> ReadMachineId(const char* path)
{
    const auto content = Files::ReadAll(path);
    if (!content)
        return std::nullopt;
    std::string id;
    // Drops the newline that normally ends the file, so 33 bytes become the 32 digits checked
    // below.
    for (char c : *content)
        if (!std::isspace(static_cast<unsigned char>(c)))
            id.push_back(c);
    if (id.size() != 32)
        return std::nullopt;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    return id;
}

std::string MachineIdentifier()
{
    auto id = ReadMachineId("/etc/machine-id");
    // The D-Bus copy is tried when the first file is missing or malformed.
    if (!id)
        id = ReadMachineId("/var/lib/dbus/machine-id");
    if (!id)
        return Device::kNoIdentifier;
    const Bytes derived = Hash::HmacSha256(*id, kApplicationKey);
    if (derived.empty())
        return Device::kNoIdentifier;
    return Hash::ToHex(derived);
}

} // namespace

std::string Device::UniqueIdentifier()
{
    Source source;
    {
        // Only the copy is made under the lock; the source runs outside it, so it may itself call
        // SetIdentifierSource without deadlock.
        std::lock_guard lock(g_mutex);
        source = g_source;
    }
    if (!source)
        return MachineIdentifier();
    try {
        return source();
    } catch (...) {
        return kNoIdentifier;
    }
}

void Device::SetIdentifierSource(Source source)
{
    std::lock_guard lock(g_mutex);
    // An empty source brings back the machine-id derivation.
    g_source = std::move(source);
}

} // namespace platform

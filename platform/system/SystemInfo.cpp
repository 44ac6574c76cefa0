/*
 * Answers questions about the host through replaceable readers kept in one mutex-guarded global.
 * Each query takes a copy of its reader; an empty one selects the built-in answer, a set one is
 * called with its exceptions turned into a neutral value. The lock covers only the copy, not the
 * call, so a reader may itself use SystemInfo.
 */
#include "platform/system/SystemInfo.h"

#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"

#include <sys/statvfs.h>

#include <mutex>
#include <utility>

namespace platform {

namespace {

struct Sources {
    SystemInfo::MemInfoSource memInfo;
    SystemInfo::DiskSpaceSource diskSpace;
    SystemInfo::RefreshRateSource refreshRate;
    SystemInfo::PermissionCheck permissionCheck;
    SystemInfo::PermissionRequest permissionRequest;
    SystemInfo::DeviceFiguresSource deviceFigures;
};

std::mutex g_mutex;
Sources g_sources;

// The member pointer picks the slot and fixes the type. The result is a copy, so a setter or Reset
// on another thread cannot destroy a reader while it runs.
template <class T>
T Take(T Sources::*member)
{
    std::lock_guard lock(g_mutex);
    return g_sources.*member;
}

template <class T>
void Put(T Sources::*member, T value)
{
    std::lock_guard lock(g_mutex);
    g_sources.*member = std::move(value);
}

std::optional<std::string> MachineMemInfo()
{
    return Files::ReadAll(SystemInfo::kMemInfoPath);
}

std::optional<DiskSpace> MachineDiskSpace()
{
    const std::filesystem::path folder = DataFolder::Path();
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0)
        return std::nullopt;
    // The block counts of statvfs are in units of f_frsize; f_bsize serves when that is 0.
    const auto block = static_cast<std::int64_t>(info.f_frsize ? info.f_frsize : info.f_bsize);
    DiskSpace space;
    // f_bavail leaves out the blocks reserved for root while f_bfree includes them, so free plus
    // used can be below total. With 100 blocks, f_bfree 30 and f_bavail 25, used is 70 and free is
    // 25.
    space.freeBytes = static_cast<std::int64_t>(info.f_bavail) * block;
    space.totalBytes = static_cast<std::int64_t>(info.f_blocks) * block;
    space.usedBytes = static_cast<std::int64_t>(info.f_blocks - info.f_bfree) * block;
    return space;
}

} // namespace

namespace {

// A replaced reader that throws answers the neutral value.
template <class Fn, class T>
T Guarded(const Fn& fn, T neutral)
{
    try {
        return fn();
    } catch (...) {
        return neutral;
    }
}

} // namespace

std::optional<std::string> SystemInfo::ReadMemInfo()
{
    auto source = Take(&Sources::memInfo);
    if (!source)
        return MachineMemInfo();
    return Guarded(source, std::optional<std::string>());
}

std::optional<DiskSpace> SystemInfo::ReadDiskSpace()
{
    auto source = Take(&Sources::diskSpace);
    if (!source)
        return MachineDiskSpace();
    return Guarded(source, std::optional<DiskSpace>());
}

std::int32_t SystemInfo::ScreenRefreshRate()
{
    auto source = Take(&Sources::refreshRate);
    if (!source)
        return 60;
    return Guarded(source, std::int32_t{60});
}

bool SystemInfo::IsPermissionGranted(const std::string& permission)
{
    auto check = Take(&Sources::permissionCheck);
    if (!check)
        return true;
    // With no handler everything is granted, but a check that throws counts as denied.
    return Guarded([&] { return check(permission); }, false);
}

void SystemInfo::RequestPermission(const std::string& permission)
{
    auto request = Take(&Sources::permissionRequest);
    // Guarded has to return something, so the lambda yields a dummy 0.
    if (request)
        Guarded([&] { request(permission); return 0; }, 0);
}

DeviceFigures SystemInfo::ReadDeviceFigures()
{
    auto source = Take(&Sources::deviceFigures);
    if (!source)
        return DeviceFigures::FromMachine();
    // A failing source gives empty figures; it does not fall back to FromMachine.
    return Guarded(source, DeviceFigures{});
}

void SystemInfo::SetDeviceFiguresSource(DeviceFiguresSource source)
{
    Put(&Sources::deviceFigures, std::move(source));
}

void SystemInfo::SetMemInfoSource(MemInfoSource source) { Put(&Sources::memInfo, std::move(source)); }

void SystemInfo::SetDiskSpaceSource(DiskSpaceSource source) { Put(&Sources::diskSpace, std::move(source)); }

void SystemInfo::SetRefreshRateSource(RefreshRateSource source) { Put(&Sources::refreshRate, std::move(source)); }

void SystemInfo::SetPermissionHandlers(PermissionCheck check, PermissionRequest request)
{
    // One lock covers both slots, so a caller that has used the new check cannot then reach the
    // old request.
    std::lock_guard lock(g_mutex);
    g_sources.permissionCheck = std::move(check);
    g_sources.permissionRequest = std::move(request);
}

void SystemInfo::Reset()
{
    std::lock_guard lock(g_mutex);
    // Empty functions are what makes the queries use the built-in answers.
    g_sources = Sources{};
}

} // namespace platform

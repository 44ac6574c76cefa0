/*
 * Checks how device figures are read from Linux cpuinfo and meminfo text, and how SystemInfo
 * gathers them from sources that can be replaced. The parser tests pass fixed text straight in,
 * while the later ones install a source, read the figures and call Reset, because the sources are
 * shared state that would otherwise reach other tests.
 */
#include "platform/system/DeviceFigures.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/system/SystemInfo.h"

namespace {

using platform::DeviceFigures;
using platform::SystemInfo;

TEST(DeviceFigures, CpuInfoGivesTheModelNameAndTheHighestClock)
{
    // The second processor has the higher clock, so 2899.999 wins over 1200.500 and is cut, not
    // rounded, to 2899.
    const std::string cpuInfo =
        "processor\t: 0\nmodel name\t: Example CPU 3000\ncpu MHz\t\t: 1200.500\n\n"
        "processor\t: 1\nmodel name\t: Example CPU 3000\ncpu MHz\t\t: 2899.999\nflags\t\t: fpu\n";
    DeviceFigures figures;
    DeviceFigures::ReadCpuInfo(cpuInfo, figures);
    EXPECT_EQ(figures.processorType, "Example CPU 3000");
    EXPECT_EQ(figures.processorFrequencyMHz, 2899);

    // A rated maximum read before is kept.
    DeviceFigures rated;
    rated.processorFrequencyMHz = 3500;
    DeviceFigures::ReadCpuInfo(cpuInfo, rated);
    EXPECT_EQ(rated.processorFrequencyMHz, 3500);

    DeviceFigures none;
    // Neither a line without a colon nor a clock that is not a number may throw or change a
    // figure.
    DeviceFigures::ReadCpuInfo("garbage without colons\ncpu MHz : fast\n", none);
    EXPECT_EQ(none.processorType, "");
    EXPECT_EQ(none.processorFrequencyMHz, 0);
}

TEST(DeviceFigures, MemInfoTotalInMegabytes)
{
    // The value is in kB and is divided by 1024: 16314368 / 1024 = 15932. The MemFree line before
    // it must be passed over.
    EXPECT_EQ(DeviceFigures::TotalMemoryMB("MemFree: 10 kB\nMemTotal:       16314368 kB\n"), 15932);
    EXPECT_EQ(DeviceFigures::TotalMemoryMB("MemFree: 10 kB\n"), std::nullopt);
    EXPECT_EQ(DeviceFigures::TotalMemoryMB("MemTotal: lots\n"), std::nullopt);
}

TEST(DeviceFigures, TheMachineReportsAModelAndTheMemoryOfMeminfo)
{
    // Only the memory text is fixed, giving 4194304 / 1024 = 4096. The other figures depend on the
    // machine running the test, so they are checked only for being present.
    SystemInfo::SetMemInfoSource([] { return std::optional<std::string>("MemTotal: 4194304 kB\n"); });
    const DeviceFigures figures = SystemInfo::ReadDeviceFigures();
    SystemInfo::Reset();
    EXPECT_FALSE(figures.deviceModel.empty());
    EXPECT_FALSE(figures.deviceName.empty());
    EXPECT_EQ(figures.systemMemoryMB, 4096);
    EXPECT_GE(figures.processorCount, 1);
}

TEST(DeviceFigures, AReplacedSourceIsUsedAndAFailingOneGivesZeros)
{
    SystemInfo::SetDeviceFiguresSource([] {
        DeviceFigures figures;
        figures.deviceModel = "Pixel Test";
        figures.graphicsMemoryMB = 2048;
        return figures;
    });
    EXPECT_EQ(SystemInfo::ReadDeviceFigures().deviceModel, "Pixel Test");
    // The body only throws, so the return type has to be written out; it would otherwise be
    // deduced as void.
    SystemInfo::SetDeviceFiguresSource([]() -> DeviceFigures { throw std::runtime_error("no"); });
    const DeviceFigures failed = SystemInfo::ReadDeviceFigures();
    EXPECT_EQ(failed.deviceModel, "");
    EXPECT_EQ(failed.graphicsMemoryMB, 0);
    SystemInfo::Reset();
}

} // namespace

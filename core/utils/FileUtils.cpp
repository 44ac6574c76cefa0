/*
 * Reads and writes whole text files through the platform layer and logs each failure. Reading
 * tries the given name before the one with ".txt" added. Writing checks the name first, then
 * creates the folder, then replaces the file, and stops at the first step that fails.
 */
#include "core/utils/FileUtils.h"

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "platform/files/Files.h"

#include <filesystem>

namespace ZUDiru::Utils {

namespace fs = std::filesystem;
using Debugging::Debugger;

namespace {

// Looks at the path's text only, without touching the disk. Whole parts are compared, so "a..b"
// passes while "a/../b" does not.
bool StaysInside(const fs::path& name)
{
    if (name.empty() || name.is_absolute() || name.has_root_path())
        return false;
    for (const fs::path& part : name)
        if (part == "..")
            return false;
    return true;
}

} // namespace

std::optional<std::string> FileUtils::ReadTextFile(const std::string& fileName)
{
    std::string path = fileName;
    if (!platform::Files::Exists(path)) {
        path = fileName + ".txt";
        if (!platform::Files::Exists(path)) {
            Debugger::Error("Could not find file '" + fileName + "'.");
            return std::nullopt;
        }
    }
    std::string error;
    std::optional<std::string> text = platform::Files::ReadAll(path, &error);
    if (!text) {
        Debugger::Warning("Something went wrong with read.  " + error, SharedSystems::Systems::CORE);
        // The file exists here, so the caller gets an empty text and can tell this from a missing
        // file.
        return std::string();
    }
    return text;
}

bool FileUtils::CreateWriteTextFile(const std::string& folder, const std::string& fileName, const std::string& text)
{
    if (!StaysInside(fileName)) {
        Debugger::Error("CreateWriteTextFile: refusing file name '" + fileName + "' outside its folder");
        return false;
    }
    std::string error;
    // With an empty folder nothing is created, and the joined path is just fileName, relative to
    // the working directory.
    if (!folder.empty() && !platform::Files::CreateDirectories(folder, &error)) {
        Debugger::Error("CreateWriteTextFile: " + error);
        return false;
    }
    if (!platform::Files::WriteAtomic(fs::path(folder) / fileName, text, &error)) {
        Debugger::Error("CreateWriteTextFile: " + error);
        return false;
    }
    return true;
}

bool FileUtils::CreateWriteTextFile(const std::string& folder, const std::string& fileName, int64_t number)
{
    return CreateWriteTextFile(folder, fileName, std::to_string(number));
}

} // namespace ZUDiru::Utils

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ZUDiru::Utils {

class FileUtils {
public:
    // The file's text; when it is missing, that of fileName + ".txt". Neither
    // there: an error line and nullopt. A failed read: a warning and "".
    static std::optional<std::string> ReadTextFile(const std::string& fileName);

    // Writes text as folder/fileName, creating the folder when needed and
    // replacing any file of that name (atomically: the old file stays whole
    // until the new one is complete). fileName must stay inside folder: an
    // absolute name or one with a ".." part is refused. False, after an
    // error line, when nothing was written.
    static bool CreateWriteTextFile(const std::string& folder, const std::string& fileName, const std::string& text);
    // The number's decimal text.
    static bool CreateWriteTextFile(const std::string& folder, const std::string& fileName, int64_t number);
};

} // namespace ZUDiru::Utils

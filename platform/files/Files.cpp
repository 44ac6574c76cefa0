/*
 * Reads, replaces and removes whole files through POSIX calls and std::filesystem, turning system
 * errors into a return value and an optional text. A write goes to a temporary file in the
 * target's folder and takes the target's name only once it is synced and closed, so an earlier
 * error leaves the old file as it was. The one thing calls share is the counter that names
 * temporary files.
 */
#include "platform/files/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

// Reads errno, so it must run before close or unlink, which may overwrite it; the error paths
// below keep that order.
std::string ErrnoText(const char* what, const fs::path& path)
{
    return std::string(what) + " '" + path.string() + "': " + std::strerror(errno);
}

// write may take less than it is offered: if 4096 of 10000 bytes go out, p moves on by 4096 and
// left drops to 5904.
bool WriteFully(int fd, std::string_view content)
{
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::optional<std::string> Files::ReadAll(const fs::path& path, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot open", path));
        return std::nullopt;
    }
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, ErrnoText("cannot read", path));
            ::close(fd);
            return std::nullopt;
        }
        // Only 0 marks the end of the file; a short read just leads to another round.
        if (n == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

bool Files::WriteAtomic(const fs::path& path, std::string_view content, std::string* error)
{
    // Unique within the process and across processes (pid), so two writers
    // never share a temporary file.
    static std::atomic<unsigned> counter{0};
    fs::path temp = path;
    temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));

    // O_EXCL fails on a name that already exists instead of writing into that file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create", temp));
        return false;
    }
    // Synced before the rename, or a crash could leave the final name on incomplete content.
    if (!WriteFully(fd, content) || ::fsync(fd) != 0) {
        SetError(error, ErrnoText("cannot write", temp));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Some file systems report a delayed write error only at close, so the rename waits for it.
    if (::close(fd) != 0) {
        SetError(error, ErrnoText("cannot write", temp));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, ErrnoText("cannot replace", path));
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable. A failure here leaves the new content
    // in place, so it is not reported as a failed write.
    fs::path parent = path.parent_path();
    // A bare name such as "save.dat" has an empty parent, which open would reject.
    if (parent.empty())
        parent = ".";
    const int dirFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool Files::Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::Remove(const fs::path& path, std::string* error)
{
    std::error_code ec;
    // A path with nothing there leaves ec clear and so counts as removed.
    fs::remove(path, ec);
    if (ec) {
        SetError(error, "cannot remove '" + path.string() + "': " + ec.message());
        return false;
    }
    return true;
}

bool Files::CreateDirectories(const fs::path& path, std::string* error)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) {
        SetError(error, "cannot create folder '" + path.string() + "': " +
                            (ec ? ec.message() : std::string("not a folder")));
        return false;
    }
    return true;
}

} // namespace platform

/*
 * Wraps the Linux mount calls so that tests can stage full, read-only or replaced files.
 * enter_private_mounts() has to succeed first, since the other calls act on whatever mount
 * namespace the calling thread is in. Failures come back as text naming the step and the system's
 * reason.
 */
#include "private_mounts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

std::string failed(const std::string& what)
{
    // Reads errno, so it has to run before another system call can overwrite it.
    return what + ": " + std::strerror(errno);
}

} // namespace

std::string enter_private_mounts()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return failed("unshare(CLONE_NEWNS)");
    // Mounts are shared with the parent namespace by default; cut that tie first.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("making / private");
    return {};
}

std::string mount_small_tmpfs(const std::string& dir, std::size_t bytes)
{
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return failed("mount tmpfs " + dir);
    return {};
}

std::string unmount(const std::string& dir)
{
    // MNT_DETACH takes the mount out of the tree at once, even while files on it are still open;
    // the kernel finishes the release when they close.
    if (::umount2(dir.c_str(), MNT_DETACH) != 0)
        return failed("unmount " + dir);
    return {};
}

std::string remount_read_only(const std::string& dir)
{
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return failed("remount read-only " + dir);
    return {};
}

std::string bind_file(const std::string& source, const std::string& target)
{
    if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return failed("bind " + source + " to " + target);
    return {};
}

std::string fill_up(const std::string& dir)
{
    const std::string path = dir + "/filler";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return failed("open " + path);
    const char block[4096] = {};
    std::string error;
    for (;;) {
        // A short write near the end is not an error: the loop goes on until a write fails
        // outright. ENOSPC is the wanted ending and leaves `error` empty.
        if (::write(fd, block, sizeof block) < 0) {
            if (errno != ENOSPC)
                error = failed("write " + path);
            break;
        }
    }
    ::close(fd);
    return error;
}

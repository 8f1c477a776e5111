#pragma once

#include <cstddef>
#include <string>

// Mounts that only the test sees, for failures that root meets too (root may write anywhere
// its permissions are checked, but not on a read-only or full file system).
//
// Each function returns an empty text on success, else why it could not be done (it needs
// root, or CAP_SYS_ADMIN).

// Moves the calling thread, and the threads it starts from then on, into a mount namespace of
// its own whose mounts reach no other process. They vanish with the process.
std::string enter_private_mounts();

// Mounts an empty tmpfs of `bytes` bytes at the folder `dir`.
std::string mount_small_tmpfs(const std::string& dir, std::size_t bytes);

// Takes away what is mounted at `dir`, so that the folder can be removed.
std::string unmount(const std::string& dir);

// Makes the file system mounted at `dir` read-only, keeping what it holds.
std::string remount_read_only(const std::string& dir);

// Shows the file `source` at the path `target` (an existing file).
std::string bind_file(const std::string& source, const std::string& target);

// Fills the file system that holds `dir` until it has no space left.
std::string fill_up(const std::string& dir);

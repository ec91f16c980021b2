#pragma once
// File locks of the machine: open-file-description locks (F_OFD_SETLK), which the kernel
// ties to one open of the file rather than to the process, so that the storage code may
// open and close the same file meanwhile without losing them. Local file systems and NFS
// with its lock manager both honour them.
#include <memory>
#include <string>

#include "platform/file_lock.h"

namespace kl {

// Opens the file at the Linux path for locking, creating it empty when it does not exist.
// A file this program may only read is opened for reading: it shows other programs' locks
// and takes shared ones, and an exclusive lock on it fails with a RunTimeError. Throws
// RunTimeError when it cannot be opened at all.
std::unique_ptr<FileLock> openPosixFileLock(const std::string& path);

}  // namespace kl

/*
 * Folds many errno values into the few run-time error numbers, so distinct causes can share one:
 * EACCES and EROFS both give 70.
 */
#include "platform/run_time_error.h"

#include <cerrno>

namespace kl {

int errorCodeFromErrno(int err, bool pathMissing) {
  switch (err) {
    // ENOENT alone cannot tell a missing file from a missing folder, so the caller decides: 76
    // with pathMissing, else 53.
    case ENOENT: return pathMissing ? kPathNotFound : kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return kPermissionDenied;
    case EISDIR: return kPathFileAccessError;
    case EEXIST:
    case ENOTEMPTY: return kFileAlreadyExists;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return kBadFileName;
    case ENOMEM: return kOutOfMemory;
    case ENXIO:
    case ENODEV: return kDeviceUnavailable;
    case EIO: return kDeviceIoError;
    default: return kDeviceIoError;
  }
}

}  // namespace kl

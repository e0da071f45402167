#include "platform/errors.h"

#include <cerrno>

namespace platform {

IoFailure IoFailure::of(Kind kind)
{
    switch (kind) {
    case Kind::FileNotFound: return IoFailure(kind, QStringLiteral("File not found"));
    case Kind::PathNotFound: return IoFailure(kind, QStringLiteral("Path not found"));
    case Kind::AccessDenied: return IoFailure(kind, QStringLiteral("Access denied"));
    case Kind::DiskFull: return IoFailure(kind, QStringLiteral("Disk full"));
    case Kind::NotOpen: return IoFailure(kind, QStringLiteral("File not open"));
    case Kind::Other: break;
    }
    return IoFailure(Kind::Other, QStringLiteral("I/O error"));
}

IoFailure IoFailure::fromErrno(int err)
{
    IoFailure failure = failureForErrno(err);
    failure.systemError_ = err;
    return failure;
}

IoFailure IoFailure::failureForErrno(int err)
{
    switch (err) {
    case ENOENT: return of(Kind::FileNotFound);
    case ENOTDIR: return of(Kind::PathNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return of(Kind::AccessDenied);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return of(Kind::DiskFull);
    default: return IoFailure(Kind::Other, QStringLiteral("I/O error %1").arg(err));
    }
}

} // namespace platform

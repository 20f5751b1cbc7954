#include "runtime/settings_abandoned_lock.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rt {

void removeAbandonedLock(const QString& storePath) {
#ifdef Q_OS_UNIX
    const QByteArray lock = QFile::encodeName(storePath + QStringLiteral(".lock"));
    const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;  // no lock: the usual case
    struct stat held {};
    // A held lock has a live owner: QSettings waits for it, as it should.
    if (::fstat(fd, &held) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat named {};
        if (::stat(lock.constData(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(lock.constData());
    }
    ::close(fd);
#else
    Q_UNUSED(storePath);
#endif
}

}  // namespace rt

#include "runtime/settings_lock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace rt {

namespace {

// Takes the system's lock on the folder, waiting for another holder at most
// the bound; gives its descriptor, or -1 when it is not held (no folder yet,
// so no file to read either; or the bound passed).
int lockFolder(const QString& folder, std::chrono::milliseconds bound) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const QDeadlineTimer deadline(bound);
    qint64 pause = 1;  // ms: a save holds the lock for a few
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
            ::close(fd);
            return -1;
        }
        QThread::msleep(unsigned(std::max<qint64>(1, std::min(pause, deadline.remainingTime()))));
        pause = std::min<qint64>(pause * 2, 50);
    }
    return fd;
#else
    Q_UNUSED(folder);
    Q_UNUSED(bound);
    return -1;
#endif
}

}  // namespace

StoreLocks::Turn::Turn(StoreLocks& locks, QString folder) : locks_(locks), folder_(std::move(folder)) {
    auto it = locks_.held_.find(folder_);
    if (it != locks_.held_.end()) {
        ++it->second.second;
    } else {
        locks_.held_.emplace(folder_, std::make_pair(lockFolder(folder_, locks_.bound_), 1));
    }
}

StoreLocks::Turn::~Turn() {
    auto it = locks_.held_.find(folder_);
    if (--it->second.second > 0) return;
#ifdef Q_OS_UNIX
    if (it->second.first >= 0) ::close(it->second.first);  // lets the lock go
#endif
    locks_.held_.erase(it);
}

}  // namespace rt

#pragma once
// The settings store's lock as another copy of the program holds it: the
// system's lock on the folder of the settings file.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testing_support {

class HeldByAnotherCopy {
public:
    explicit HeldByAnotherCopy(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_GE(fd_, 0) << folder.toStdString();
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << "the store's lock is held already";
    }
    ~HeldByAnotherCopy() { release(); }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    HeldByAnotherCopy(const HeldByAnotherCopy&) = delete;
    HeldByAnotherCopy& operator=(const HeldByAnotherCopy&) = delete;

private:
    int fd_;
};

// How many descriptors the process ("self" for this one) has open on the
// folder: one that waits for the store's lock keeps the folder open.
inline int descriptorsOn(const QString& folder, const QString& process = QStringLiteral("self")) {
    int n = 0;
    const QString target = QFileInfo(folder).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(process));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == target) ++n;
    return n;
}

}  // namespace testing_support

#pragma once
// Removing the lock file that a killed save left behind.
//
// Guarantee: a save that a kill cut short never makes the next save, in
// this run or the next, wait.
// The fault it answers: a save takes the lock file "<store>.lock" (QSettings
// does it through QLockFile), holds the system's lock on that file while it
// writes, and writes its owner into it. A program killed between creating
// the file and writing its owner leaves an empty lock, which QLockFile cannot
// tell from a live one until it is 30 seconds old: the next save froze the
// game that long.
// Kept by: SalvataggioInterrotto.EmptyLockOfAKilledSaveDoesNotHoldUpTheNext
// (tests/faults).

#include <QString>

namespace rt {

// Removes the lock file of the store file at STORE_PATH when nobody holds
// the system's lock on it: it has no living owner. It is removed as QLockFile
// removes a stale lock, the system lock held while unlinking. A live owner
// takes the system lock straight after creating the file; should one be
// caught in between, two saves run at once, and each still replaces the file
// whole. A lock that is held is left to QSettings, which waits for it.
void removeAbandonedLock(const QString& storePath);

}  // namespace rt

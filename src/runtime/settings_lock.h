#pragma once
// The settings store's lock: the system's lock (flock) on the folder that
// holds the settings file, which every copy of the program takes for each
// reading of the file from disk and each save.
//
// Guarantee: while one copy reads the file, decides from it and saves (the
// store's update()), no other copy reads or writes the file; a copy that is
// stuck holds the others up at most the bound, after which they go on
// without the lock; a copy that is killed leaves no lock behind.
// The fault it answers: QSettings locks nothing but its own save (a lock file
// inside each sync, waited for without a bound), so two copies that entered a
// result at once each wrote back the table it had read, and one result was
// lost. It is not a lock file: a copy holding QSettings' own lock file across
// a save would wait for itself, and a lock on the folder creates nothing on
// disk and ends with its holder.
// Kept by: SettingsStoreTest.AnUpdateWaitsForTheCopyThatHoldsTheLock and
// .PastTheBoundAStuckCopyHoldsUpNothing (tests/runtime), DueCopie.* (tests/faults).

#include <QString>
#include <chrono>
#include <map>
#include <utility>

namespace rt {

// The store's locks one store holds, by folder.
class StoreLocks {
public:
    explicit StoreLocks(std::chrono::milliseconds bound) : bound_(bound) {}
    StoreLocks(const StoreLocks&) = delete;
    StoreLocks& operator=(const StoreLocks&) = delete;

    // Holds the lock on a folder for its life. Steps of one store that run
    // inside one another share it: the outermost takes it, waiting for
    // another holder at most the bound, and lets it go. One that could not
    // take it in time goes on without it, as do the steps inside it, which
    // do not wait again.
    class Turn {
    public:
        Turn(StoreLocks& locks, QString folder);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        StoreLocks& locks_;
        const QString folder_;
    };

private:
    std::chrono::milliseconds bound_;
    // By folder: the descriptor that holds the lock (-1 for none) and how
    // many steps, one inside the other, hold it.
    std::map<QString, std::pair<int, int>> held_;
};

}  // namespace rt

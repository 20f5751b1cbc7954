#pragma once
// Keeping the old settings file until the new one is seen whole.
//
// Guarantee: a save leaves on disk the old file or the whole new one: a new
// file that a full disk cut short is replaced by the old one again, and the
// save reports the failure.
// The fault it answers: QSaveFile commits a file cut short as a success (see
// settings_cut_short.h), and by then the old file is gone; QSettings also
// writes at once, when a QSettings is made, what an earlier failed save left
// pending in Qt's copy of the file that every QSettings of it shares.
// Kept by: SettingsStoreTest.ASaveCutShortKeepsTheOldFileAndIsReported and
// .AFileThatCannotBeKeptAsideIsLeftAsItIs (tests/runtime),
// SalvataggioInterrotto.KilledAtRandomMomentsLeavesAWholeStoreAndLosesNoResult
// (tests/faults).

#include <QString>
#include <functional>

class QSettings;

namespace rt {

// Runs a step that may write the file at PATH and makes sure that what it
// leaves on disk is whole. The old file is kept under a second name (a hard
// link, which takes no room; a copy where the file system has none) until
// the new one is seen whole, and is put back when it is not. The step is a
// sync, or the making of a QSettings; it gives the QSettings that wrote.
// False when the step's save failed or did not reach the disk whole.
bool keepWhole(const QString& path, const std::function<const QSettings&()>& step);

// keepWhole of a sync of SETTINGS, the QSettings of the file at PATH.
bool syncWhole(QSettings& settings, const QString& path);

}  // namespace rt

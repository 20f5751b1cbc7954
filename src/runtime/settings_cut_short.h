#pragma once
// Telling a settings file that QSettings wrote whole from one cut short.
//
// Guarantee: a save that did not reach the disk whole is seen, so that it
// can be undone (settings_backup.h) and reported.
// The fault it answers: QSaveFile, which QSettings saves through, does not
// check the last write of the file, made when it closes it: on a full disk
// it puts a file cut short in place of the old one and reports success.
// Kept by: SettingsStoreTest.ASaveCutShortKeepsTheOldFileAndIsReported and
// .AHandWrittenFileWithoutAFinalLineBreakIsNoCutOne (tests/runtime).

#include <QString>
#include <QStringList>

namespace rt {

// Whether the file QSettings has just written at PATH holds all its KEYS
// (QSettings' own names, "section/key"). QSettings writes each section as its
// header line, one line per key (keys and values escaped, so no line break
// of their own) and a blank line before every section but the first; a
// section is what comes before a key's first "/". A file cut short lacks
// line breaks.
bool holdsEveryKey(const QString& path, const QStringList& keys);

}  // namespace rt

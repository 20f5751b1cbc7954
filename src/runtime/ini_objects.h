#pragma once
// QSettings' INI files may hold serialized objects: a value that reads as
// "@Variant(...)" or "@DateTime(...)" is handed to QDataStream as it stands.
// The store only ever holds texts, and QSettings writes a text that starts
// with "@" as "@@...", so such a value can only have been written by hand or
// by a broken disk; and QDataStream trusts the sizes it finds in it (a few
// bytes can claim tens of gigabytes, which the program then tries to
// allocate). Before QSettings reads a file, every such value is turned into
// the text that stands there.
//
// Guarantee: a value of the store reads as the text that stands in the file,
// never as an object, and a file that could not be mended is not read.
// The fault it answers: QSettings hands "@Variant(...)" and "@DateTime(...)"
// values to QDataStream, which trusts the sizes it finds in them.
// Kept by: IniObjects.* (tests/runtime/ini_objects_test.cpp) and the
// fuzz target fuzz_testi.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace rt {

// The file's content with every value that QSettings would read as a
// serialized object made to read as its text instead (one "@" more in front
// of it); everything else byte for byte as it was. Content without such a
// value comes back unchanged.
QByteArray iniWithObjectsAsText(QByteArrayView ini);

// Mends the INI file at PATH with iniWithObjectsAsText before QSettings reads
// it, which it does at the first read and again at any save after the file
// changed on disk. The file is rewritten only when such a value is there,
// under the lock QSettings' own saves take (its callers have removed an
// abandoned one). False when it had to be rewritten and could not be:
// QSettings must then not read it.
bool objectsReadAsText(const QString& path);

}  // namespace rt

#pragma once
// QSettings' INI files may hold serialized objects: a value that reads as
// "@Variant(...)" or "@DateTime(...)" is handed to QDataStream as it stands.
// The store only ever holds texts, and QSettings writes a text that starts
// with "@" as "@@...", so such a value can only have been written by hand or
// by a broken disk; and QDataStream trusts the sizes it finds in it (a few
// bytes can claim tens of gigabytes, which the program then tries to
// allocate). Before QSettings reads a file, every such value is turned into
// the text that stands there.

#include <QByteArray>
#include <QByteArrayView>

namespace rt {

// The file's content with every value that QSettings would read as a
// serialized object made to read as its text instead (one "@" more in front
// of it); everything else byte for byte as it was. Content without such a
// value comes back unchanged.
QByteArray iniWithObjectsAsText(QByteArrayView ini);

}  // namespace rt

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

class QFile;

namespace quorlix {

// File names are bytes and need not be valid UTF-8. These turn them into text and back without loss:
// valid UTF-8 decodes as usual, and each byte that is not part of valid UTF-8 becomes the lone code
// unit U+DC80 + byte, which the encoder turns back into that byte. Every open, stat and listing of a
// path goes through encodePath, so a listed, dragged, loaded or saved path still names its file.
QString decodePathBytes(QByteArrayView bytes);
// A program's command line as text, each argument decoded as a path is: file names keep their bytes.
QStringList decodeArguments(int argc, char** argv);
QByteArray encodePath(const QString& path);

// The bytes the system opens for a path as the user, the settings and the projects write it ("\" is a
// separator too).
QByteArray systemPath(const QString& path);

// What the system says of a path (links followed); the size is -1 when it cannot be asked.
bool pathExists(const QString& path);
bool isRegularFile(const QString& path);
bool isFolder(const QString& path);
qint64 fileSize(const QString& path);

// Opens an existing file of the path for reading, for any name the system can hold; false when it
// cannot be opened, with the system's reason in reason when one is given.
bool openForReading(QFile& file, const QString& path, QIODevice::OpenMode extra = {}, QString* reason = nullptr);

}  // namespace quorlix

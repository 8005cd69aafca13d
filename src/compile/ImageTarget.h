#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace quorlix {

// Where a compiled image is written. Nothing replaces an earlier file of the same path until commit
// succeeds; a target destroyed before that leaves no trace of itself.
class ImageTarget {
public:
    virtual ~ImageTarget() = default;

    virtual bool open() = 0;
    virtual bool write(const char* data, qint64 size) = 0;
    // Puts the complete image in place of the earlier file.
    virtual bool commit() = 0;
    // Why the last open, write or commit failed, in the system's words.
    virtual QString errorString() const = 0;
};

// The image written by the safe writer: a temporary file in the destination's folder, synced and renamed
// over the old file by commit, the folder synced after it. path may use "\" between folders.
std::unique_ptr<ImageTarget> makeSaveFileTarget(const QString& path);

}  // namespace quorlix

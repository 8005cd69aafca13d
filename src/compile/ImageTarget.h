// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/Result.h"
#include "core/SafeFileWriter.h"
#include "model/SlotFile.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace quorlix {

// The part of an image target that appends bytes straight from an open file, without the engine
// reading them first: the kernel copies them where it can.
class FileCopier {
public:
    // Appends up to size bytes of sourceFd from its current position; gives the bytes appended (0
    // only at the source's end), or which side failed and why.
    virtual Result<qint64, CopyFailure> copyFrom(int sourceFd, qint64 size) = 0;
    // The image as written so far, open for reading, so that a target on top can map the copied bytes.
    virtual int imageHandle() const = 0;

protected:
    ~FileCopier() = default;
};

// A slot file that a compile copies into its image, as its check found it; file is the check's open
// file where it kept one (the copy reads it from its current position, so others read it with
// pread), else null. The slot's size bytes start at offset in the file (a bank of an image).
struct CopiedFile {
    QString path;
    qint64 size = 0;
    std::optional<FileIdentity> identity;
    std::shared_ptr<SlotFile> file;
    qint64 offset = 0;
};

// Where a compiled image is written. Nothing replaces an earlier file of the same path until commit
// succeeds; a target destroyed before that leaves no trace of itself. Each step gives the reason of
// its failure in the system's words.
class ImageTarget {
public:
    virtual ~ImageTarget() = default;

    // Files the target must never replace, compared again where it puts the image in place; a target
    // that replaces no file (the default) has none to compare.
    virtual void setProtectedFiles(const QList<ProtectedFile>& files);

    virtual Result<void> open() = 0;
    // After open: the image will be size bytes long. A target that replaces a file refuses a size
    // that its file system has no room for, before anything is written; the default takes any size.
    virtual Result<void> reserve(qint64 size);
    virtual Result<void> write(const char* data, qint64 size) = 0;
    // Puts the complete image in place of the earlier file.
    virtual Result<void> commit() = 0;

    // For images that are put in place together (one per chip), all or none: stage does all of the
    // commit that can fail before the image takes the earlier file's place; a commit after it keeps
    // the earlier file aside until releaseOld (all are in place) or restoreOld (put it back). The
    // defaults, for a target that replaces no file, do nothing.
    virtual Result<void> stage();
    // The part of stage that takes long (the data to the disk), which the chips' targets run side by
    // side before they stage; the default has nothing to sync.
    virtual Result<void> syncData();
    virtual Result<void> restoreOld();
    // After a commit that followed stage: the image's place to the disk (its folder synced).
    virtual Result<void> syncPlaced();
    virtual void releaseOld();
    // The writer of the file that the target puts in place, for the journal of a set; nullptr (the
    // default) for a target that writes no file.
    virtual const SafeFileWriter* placedFile() const;

    // A block of at least size bytes for the engine to read a slot file into and hand to the next
    // write; nullptr when the target lends none (the default), and the engine reads into its own
    // block. A target that keeps working on a written block after write returned (hashing it on
    // other threads) lends its own blocks, so that nothing has to be copied and the engine never
    // overwrites a block in use.
    virtual char* lendBlock(qint64 size);

    // Before open: the slot files the image will be copied from, in slot order, each filling its
    // slot. A target that works on their bytes (checksums) may read them from here on, beside the
    // copy; the default does nothing.
    virtual void willCopy(const std::vector<CopiedFile>& files);
    // The target's copier, which takes the slot files' bytes straight from their files; nullptr
    // (the default) for a target that works on the bytes themselves (checksums, a load-file format)
    // and gets them written.
    virtual FileCopier* fileCopier();
    // The bytes written next, up to the end of the slot, fill up a short slot file: they are padding,
    // not the file's. A target that tells the two apart (checksums of the file) marks it; the default
    // does nothing.
    virtual void beginPadding();
};

// The image written by the safe writer: a temporary file in the destination's folder, synced and renamed
// over the old file by commit, the folder synced after it. path may use "\" between folders. It takes
// copies from the slot files.
std::unique_ptr<ImageTarget> makeSaveFileTarget(const QString& path);

// The image written to an open stream (standard output) as it comes: nothing to replace, nothing
// to commit.
std::unique_ptr<ImageTarget> makeStreamTarget(int fd);

}  // namespace quorlix

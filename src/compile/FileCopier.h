#pragma once

#include <QtGlobal>

namespace quorlix {

// An image target that can append bytes straight from an open file, without the engine reading
// them first: the kernel copies them where it can. A target that works on the bytes themselves
// (checksums, a load-file format) is none.
class FileCopier {
public:
    enum : qint64 { ReadFailed = -1, WriteFailed = -2 };

    // Appends up to size bytes of sourceFd from its current position; gives the bytes appended
    // (0 only at the source's end), ReadFailed or WriteFailed (the target's errorString says why).
    virtual qint64 copyFrom(int sourceFd, qint64 size) = 0;
    // False when this target takes no copies after all (it passes the bytes to one that takes none).
    virtual bool copies() const { return true; }
    // The image as written so far, open for reading, so that a target on top can map the copied
    // bytes; -1 when there is none.
    virtual int imageHandle() const = 0;

protected:
    ~FileCopier() = default;
};

}  // namespace quorlix

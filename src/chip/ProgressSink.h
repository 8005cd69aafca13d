#pragma once

#include <QString>
#include <QtGlobal>

namespace quorlix {

// Where a long check of a chip's files reports how far it is and learns whether to stop: the
// terminal's progress line, or the window's progress bar and Cancel button.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    // done bytes of the whole are read; what names the current part.
    virtual void update(qint64 done, const QString& what) = 0;
    // True once the user asked to stop; the work then ends at its next block.
    virtual bool cancelled() const { return false; }
};

}  // namespace quorlix

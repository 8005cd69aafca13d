#pragma once

#include <QtGlobal>

namespace quorlix {

// An image target that lends the engine the blocks it reads the slot files into. A target that
// keeps working on a written block after write returned (hashing it on other threads) lends its
// own blocks, so that nothing has to be copied and the engine never overwrites a block in use.
class BlockLender {
public:
    // A block of at least size bytes that the next write may hand back; nullptr when the target
    // has none of that size, and the engine reads into its own block.
    virtual char* lendBlock(qint64 size) = 0;

protected:
    ~BlockLender() = default;
};

}  // namespace quorlix

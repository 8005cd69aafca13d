// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/ImageTarget.h"
#include "core/ByteLayout.h"
#include "core/SetJournal.h"
#include "core/SetState.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quorlix {

// One chip's image: where it goes and the target that writes it.
struct ChipTarget {
    QString path;
    std::unique_ptr<ImageTarget> target;
};

// Writes an image through a byte layout: the bytes swapped where the layout says so, and spread over
// the chips' images, one target each, lowest lane first. Writes may be of any size; the bytes of an
// unfinished round wait for the next write. The chips' images are put in place all or none: each is
// staged (complete and synced, the earlier file given a second name), then they are put in place one
// after the other, and a failure on the way puts the earlier files of those already in place back.
class LaneTarget final : public ImageTarget {
public:
    LaneTarget(const ByteLayout& layout, std::vector<ChipTarget> chips);

    void setProtectedFiles(const QList<ProtectedFile>& files) override;
    Result<void> open() override;
    Result<void> reserve(qint64 size) override;
    Result<void> write(const char* data, qint64 size) override;
    Result<void> commit() override;

    // What writes the chips' images, as a later run that puts an interrupted set back tells it.
    void setOrigin(const SetOrigin& origin) { m_origin = origin; }

    // The chip image whose step failed last; "" when none did.
    const QString& failedPath() const { return m_failedPath; }
    // After a failed commit that could not put every earlier image back: where each chip's image
    // stands.
    const std::optional<SetState>& setLeft() const { return m_setLeft; }

private:
    Result<void> writeRounds(const char* data, qint64 size);
    // Notes that chip's step failed and gives its reason.
    Unexpected<QString> failedAt(std::size_t chip, const QString& reason);
    // Gives the first placed chips' places back to their earlier files after chip failed's step.
    Unexpected<QString> putBack(std::size_t placed, std::size_t failed, QString reason);
    // The journal of the chips' images, written before the first is put in place; none where a chip's
    // target writes no file.
    Result<void> writeJournal();

    ByteLayout m_layout;
    std::vector<ChipTarget> m_chips;
    std::vector<std::vector<char>> m_lanes;  // each chip's bytes of the rounds being written
    std::vector<char> m_pending;             // the start of a round that the next write completes
    QString m_failedPath;
    SetOrigin m_origin;
    std::optional<SetJournal> m_journal;
    std::optional<SetState> m_setLeft;
};

}  // namespace quorlix

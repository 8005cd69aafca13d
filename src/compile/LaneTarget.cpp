// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "compile/LaneTarget.h"

#include "core/ParallelWork.h"
#include "model/ByteLanes.h"

#include <algorithm>

namespace quorlix {

namespace {

// The image is spread in pieces of at most this size, so the lanes need little memory.
constexpr qint64 kPieceSize = 256 * 1024;

}  // namespace

LaneTarget::LaneTarget(const ByteLayout& layout, std::vector<ChipTarget> chips)
    : m_layout(layout), m_chips(std::move(chips)), m_lanes(m_chips.size())
{
}

Unexpected<QString> LaneTarget::failedAt(std::size_t chip, const QString& reason)
{
    m_failedPath = m_chips[chip].path;
    return unexpected(reason);
}

void LaneTarget::setProtectedFiles(const QList<ProtectedFile>& files)
{
    for (ChipTarget& chip : m_chips)
        chip.target->setProtectedFiles(files);
}

Result<void> LaneTarget::open()
{
    m_pending.clear();
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        if (const Result<void> opened = m_chips[i].target->open(); !opened)
            return failedAt(i, opened.error());
    }
    return {};
}

Result<void> LaneTarget::reserve(qint64 size)
{
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        if (const Result<void> reserved = m_chips[i].target->reserve(size / qint64(m_chips.size())); !reserved)
            return failedAt(i, reserved.error());
    }
    return {};
}

Result<void> LaneTarget::write(const char* data, qint64 size)
{
    const qint64 round = m_layout.groupSize();
    if (!m_pending.empty()) {
        const qint64 taken = qMin(round - qint64(m_pending.size()), size);
        m_pending.insert(m_pending.end(), data, data + taken);
        data += taken;
        size -= taken;
        if (qint64(m_pending.size()) < round)
            return {};
        if (const Result<void> written = writeRounds(m_pending.data(), round); !written)
            return written;
        m_pending.clear();
    }
    const qint64 whole = size / round * round;
    for (qint64 done = 0; done < whole;) {
        const qint64 piece = qMin(whole - done, kPieceSize / round * round);
        if (const Result<void> written = writeRounds(data + done, piece); !written)
            return written;
        done += piece;
    }
    m_pending.assign(data + whole, data + size);
    return {};
}

Result<void> LaneTarget::writeRounds(const char* data, qint64 size)
{
    const qint64 laneSize = size / qint64(m_chips.size());
    std::vector<char*> lanes;
    for (std::vector<char>& lane : m_lanes) {
        lane.resize(std::size_t(laneSize));
        lanes.push_back(lane.data());
    }
    splitLanes({data, std::size_t(size)}, m_layout, lanes);
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        if (const Result<void> written = m_chips[i].target->write(lanes[i], laneSize); !written)
            return failedAt(i, written.error());
    }
    return {};
}

Unexpected<QString> LaneTarget::putBack(std::size_t placed, std::size_t failed, QString reason)
{
    QList<bool> restored(qsizetype(m_chips.size()), true);
    for (std::size_t done = 0; done < placed; ++done) {
        if (const Result<void> back = m_chips[done].target->restoreOld(); !back) {
            reason += QStringLiteral("\nThe earlier ") + m_chips[done].path + QStringLiteral(" could not be put back: ")
                      + back.error();
            restored[qsizetype(done)] = false;
        }
    }
    // A set not put back whole keeps its journal for the next run.
    const bool whole = !restored.contains(false);
    if (m_journal && whole)
        m_journal->remove();
    QList<const SafeFileWriter*> files;
    for (const ChipTarget& chip : m_chips)
        files.append(chip.target->placedFile());
    if (!whole && !files.contains(nullptr))
        m_setLeft = setStateAfterPutBack(files, restored, m_journal.has_value());
    m_journal.reset();
    return failedAt(failed, reason);
}

Result<void> LaneTarget::writeJournal()
{
    QList<const SafeFileWriter*> files;
    for (const ChipTarget& chip : m_chips) {
        if (!chip.target->placedFile())
            return {};
        files.append(chip.target->placedFile());
    }
    Result<std::optional<SetJournal>> written = SetJournal::writeFor(m_origin, files);
    if (!written)
        return unexpected(written.error());
    m_journal = std::move(*written);
    return {};
}

Result<void> LaneTarget::commit()
{
    if (!m_pending.empty())
        return failedAt(
            0, QStringLiteral("The image ends within a %1-byte round of its chips.").arg(m_layout.groupSize()));
    // The chips' data goes to the disk side by side; each target syncs only its own file.
    const qsizetype chips = qsizetype(m_chips.size());
    std::vector<Result<void>> synced(m_chips.size());
    runInParallel(chips, chips,
                  [&](qsizetype i) { synced[std::size_t(i)] = m_chips[std::size_t(i)].target->syncData(); });
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        if (!synced[i])
            return failedAt(i, synced[i].error());
        if (const Result<void> staged = m_chips[i].target->stage(); !staged)
            return failedAt(i, staged.error());
    }
    if (const Result<void> journal = writeJournal(); !journal)
        return failedAt(0, journal.error());
    // Each in its place, then their folders synced (once in effect: they share the folder); a failure
    // on the way gives the places of the images already in place back to the earlier files.
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        if (const Result<void> committed = m_chips[i].target->commit(); !committed)
            return putBack(i, i, committed.error());
    }
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        if (const Result<void> synced = m_chips[i].target->syncPlaced(); !synced)
            return putBack(m_chips.size(), i, synced.error());
    }
    if (m_journal)
        m_journal->remove();
    m_journal.reset();
    // Dropping an earlier file frees its blocks, which takes a while for each: side by side too.
    runInParallel(chips, chips, [this](qsizetype i) { m_chips[std::size_t(i)].target->releaseOld(); });
    return {};
}

}  // namespace quorlix

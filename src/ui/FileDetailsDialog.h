// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/Checksum.h"
#include "core/EPROMMode.h"
#include "core/Result.h"
#include "ui/DetailsDialog.h"
#include "ui/WindowJob.h"

#include <memory>
#include <optional>

class QLabel;

namespace quorlix {

class DatFile;

// The facts of one slot's file: its path, its size and whether the mode takes it, its CRC32, SHA-1
// and SUM32, its bank's addresses, and its name in the hash list where the settings name one. A file
// of at most kSynchronousSize bytes is summed at once (a few milliseconds); a larger one on a worker
// thread, while the dialog shows the rest.
class FileDetailsDialog final : public DetailsDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileDetailsDialog)

public:
    static constexpr qint64 kSynchronousSize = 4 * 1024 * 1024;

    // path is the slot's file as the file system takes it, bank its index in the mode.
    FileDetailsDialog(QWidget* mainWindow, const QString& path, const EPROMMode& mode, qsizetype bank,
                      std::shared_ptr<const DatFile> dat);
    ~FileDetailsDialog() override;

    // True until the dialog shows the file's checksums.
    bool isSumming() const { return !m_summed; }

private:
    void showSums(const Result<ChecksumResult>& sum);

    const qint64 m_bankSize;
    const std::shared_ptr<const DatFile> m_dat;
    // The sums of a large file, worked out beside the window.
    std::optional<Result<ChecksumResult>> m_computed;
    std::unique_ptr<WindowJob> m_job;
    bool m_summed = false;
    QLabel* m_facts = nullptr;
    QLabel* m_sums = nullptr;
};

}  // namespace quorlix

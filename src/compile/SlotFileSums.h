// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/ChecksumPipeline.h"
#include "compile/ImageTarget.h"
#include "core/ParallelWork.h"

#include <QtGlobal>

#include <atomic>
#include <memory>
#include <vector>

namespace quorlix {

// The checksums of a compile's slot files (or of a split's banks, from the image), read from the
// files beside their copy:
// each file's CRC32, SHA-1 and byte sums in background jobs (one for every 2 MiB of the image, up to
// eight), and the SHA-1 of all of them in slot order in one more. They start as soon as the files
// are known, so that neither waits for the image's reservation nor follows its copy. A job reads a
// file through its check's open descriptor where there is one (at its own offsets, so the copy's
// position stays), else opens it itself, and then only the file the check found.
class SlotFileSums final {
public:
    explicit SlotFileSums(std::vector<CopiedFile> files);
    ~SlotFileSums();  // stops the jobs and waits for them
    Q_DISABLE_COPY_MOVE(SlotFileSums)

    // Waits for the jobs, and does the work of any that never began: each slot's sums (its file's,
    // which fills it), and the SHA-1 of them all; or the error number of a read that failed.
    ChecksumPipeline::Sums finish();

private:
    struct Reader;
    void sumFiles();
    void hashImage();

    const std::vector<CopiedFile> m_files;
    std::vector<ChecksumResult> m_sums;
    std::vector<int> m_errors;  // per file, 0 for none
    QByteArray m_imageSha1;
    int m_imageError = 0;
    std::atomic<qsizetype> m_next{0};  // the next file to sum
    std::atomic<bool> m_stop{false};   // the sums are not wanted any more
    std::vector<std::unique_ptr<BackgroundJob>> m_jobs;
};

}  // namespace quorlix

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/ProgressSink.h"
#include "chip/VerifyDump.h"
#include "core/Result.h"
#include "ui/WindowJob.h"

#include <QDialog>
#include <QTimer>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace quorlix {

class AnonymousFile;
class DatFile;

// Verifies a chip dump against the slots' files off the window's thread and shows one row per bank:
// label, file, result (match, differs, or why it differs) and the first differing offset, then how
// many banks match. Copy puts quorlix-cli verify's text lines on the clipboard. A dump of more than
// 4 MiB shows a progress bar; Cancel or closing the dialog stops the work and waits for it.
class VerifyDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VerifyDialog)

public:
    static constexpr qint64 kProgressFrom = 4 * 1024 * 1024;

    // heldDump, where given, is the file that holds the dump's bytes (the chips' dumps joined): it is
    // kept open until the work that reads it has ended.
    VerifyDialog(QWidget* mainWindow, const VerifyRequest& request, std::shared_ptr<const DatFile> dat,
                 std::shared_ptr<const AnonymousFile> heldDump = nullptr);
    ~VerifyDialog() override;

    // True until the dialog shows what the verify found.
    bool isVerifying() const { return !m_finished; }
    // The lines Copy puts on the clipboard; empty until the verify is done.
    QStringList reportLines() const;

    void done(int result) override;

private:
    void onFinished();
    void showProgress();
    void copyReport();

    const VerifyRequest m_request;
    const std::shared_ptr<const DatFile> m_dat;
    const std::shared_ptr<const AnonymousFile> m_heldDump;
    std::shared_ptr<SharedProgress> m_progress = std::make_shared<SharedProgress>();
    // The verify, worked out beside the window, and what it gave.
    std::optional<Result<VerifyOutcome, CheckFailure>> m_verified;
    std::unique_ptr<WindowJob> m_job;
    std::optional<VerifyOutcome> m_outcome;
    bool m_finished = false;
    QTimer m_progressTimer;
    QTreeWidget* m_banks = nullptr;
    QLabel* m_summary = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace quorlix

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/VerifyDump.h"
#include "programmer/BurnPlan.h"
#include "programmer/BurnSequence.h"

#include <QDialog>
#include <QStringDecoder>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace quorlix {

class AnonymousFile;
class DatFile;

// Runs the programmer's commands of a burn (or a read) while the window stays usable: the command
// that runs, the programmer's output in a fixed-width view, a progress bar that follows the
// percentage it prints, and Cancel, which stops the programmer's whole group. Before each pass of a
// multi-pass mode a message box asks to set the adapter. What the chip reads back is verified in the
// verify dialog, which takes this dialog's place.
class BurnDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BurnDialog)

public:
    // plan is prepared over its private files; verify names the slots the chip is compared with.
    BurnDialog(QWidget* mainWindow, BurnPlan plan, VerifyRequest verify, std::shared_ptr<const DatFile> dat);

    // Until the last command has ended.
    bool isRunning() const { return m_running; }
    // The programmer's output as the view shows it.
    QString outputText() const;

    // Cancel or closing the dialog stops a programmer that runs; the dialog closes once it has ended.
    void done(int result) override;

private:
    void onStepStarted(const ProgrammerStep& step);
    void onPassWanted(qint32 pass, qint32 passes);
    void onFinished(const SequenceResult& result);
    void appendOutput(const QByteArray& bytes);
    void verifyChip();

    BurnPlan m_plan;
    VerifyRequest m_verify;
    std::shared_ptr<const DatFile> m_dat;
    BurnSequence* m_sequence = nullptr;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    bool m_running = true;
    bool m_closeWhenStopped = false;
    bool m_lineRedrawn = false;  // a carriage return came: the next text draws its line again
    QLabel* m_step = nullptr;
    QLabel* m_command = nullptr;
    QPlainTextEdit* m_output = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace quorlix

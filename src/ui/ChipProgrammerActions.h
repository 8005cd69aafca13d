// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/VerifyDump.h"
#include "compile/CompileRequest.h"
#include "core/ProgrammerSettings.h"
#include "programmer/BurnPlan.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QWidget;

namespace quorlix {

class BurnDialog;
class DatFile;

// What a burn of the window's current slots takes from the window.
struct BurnInputs {
    CompileRequest compile;  // of the current mode and slots
    VerifyRequest verify;    // the same slots, without a dump yet
    ProgrammerSettings programmers;
    std::shared_ptr<const DatFile> dat;
};

// "Burn to Chip..." (Ctrl+Shift+B) and "Read Chip and Verify...": each compiles the slots into a
// private image (the checks of a compile) and runs the programmer in a dialog; one at a time.
class ChipProgrammerActions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChipProgrammerActions)

public:
    // inputs gives what the current slots hold; nothing when no mode is selected (it has told so).
    ChipProgrammerActions(QWidget* window, std::function<std::optional<BurnInputs>()> inputs);

    QAction* burnAction() const { return m_burn; }
    QAction* readAction() const { return m_read; }
    // The dialog that runs, if one does.
    BurnDialog* runningDialog() const;

private:
    void start(BurnOptions::Job job);

    QWidget* const m_window;
    const std::function<std::optional<BurnInputs>()> m_inputs;
    QAction* m_burn = nullptr;
    QAction* m_read = nullptr;
    QPointer<BurnDialog> m_dialog;
};

}  // namespace quorlix

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "identify/DumpIdentify.h"

#include <QDialog>
#include <QString>

class QTreeWidget;

namespace quorlix {

// What a chip's dump holds: every reading that fits, best first, each with its banks (label, name,
// how it was found). "Fill Slots" hands the reading chosen in the list (the best, when none is) to
// the window and closes.
class IdentifyDialog final : public QDialog {
    Q_OBJECT

public:
    IdentifyDialog(QWidget* mainWindow, const QString& dumpName, DumpIdentification identification);
    Q_DISABLE_COPY_MOVE(IdentifyDialog)

    // The reading selected (or that of the bank selected); the best one when none is.
    const DumpReading& chosenReading() const;

signals:
    void fillSlotsRequested(const quorlix::DumpReading& reading);

private:
    void fillSlots();

    const DumpIdentification m_identification;
    QTreeWidget* m_readings = nullptr;
};

}  // namespace quorlix

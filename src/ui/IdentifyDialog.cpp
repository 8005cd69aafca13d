// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/IdentifyDialog.h"

#include "report/IdentifyText.h"
#include "widgets/DesignFont.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorlix {

namespace {

// The item data that holds a reading's place in the list.
constexpr int kReadingRole = Qt::UserRole;

// Makes a row for a reading with a child row for each of its banks. Both carry the reading's index
// in column 0, where chosenReading() looks, so a selected bank leads to its reading without a step
// up to the parent.
QTreeWidgetItem* readingItem(const DumpReading& reading, qsizetype index)
{
    auto* item = new QTreeWidgetItem({QStringLiteral("Mode %1, %2").arg(reading.mode.id).arg(readingName(reading)),
                                      reading.mode.description, readingSummary(reading)});
    item->setData(0, kReadingRole, qint64(index));
    // Labels are taken by the bank's index, so the reading must hold a label for every bank.
    for (qsizetype i = 0; i < reading.banks.size(); ++i) {
        const BankIdentity& bank = reading.banks[i];
        auto* child = new QTreeWidgetItem({reading.labels[i], bankName(bank), howFound(bank)});
        child->setData(0, kReadingRole, qint64(index));
        item->addChild(child);
    }
    return item;
}

}  // namespace

// Takes the identification over and keeps it constant, so the indexes stored in the rows stay
// right for as long as the dialog lives.
IdentifyDialog::IdentifyDialog(QWidget* mainWindow, const QString& dumpName, DumpIdentification identification)
    : QDialog(mainWindow), m_identification(std::move(identification))
{
    setObjectName(QStringLiteral("frmIdentify"));
    setWindowTitle(QStringLiteral("Identify Chip Dump"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(designFont(false));

    auto* layout = new QVBoxLayout(this);
    auto* dump = new QLabel(QStringLiteral("Dump: ") + dumpName, this);
    dump->setObjectName(QStringLiteral("lblDump"));
    dump->setTextFormat(Qt::PlainText);
    layout->addWidget(dump);

    m_readings = new QTreeWidget(this);
    m_readings->setObjectName(QStringLiteral("lstReadings"));
    m_readings->setHeaderLabels(
        {QStringLiteral("Reading / Label"), QStringLiteral("Mode / Name"), QStringLiteral("Banks / Found")});
    m_readings->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (qsizetype i = 0; i < m_identification.readings.size(); ++i)
        m_readings->addTopLevelItem(readingItem(m_identification.readings[i], i));
    // There is no first row when the list is empty, hence the check.
    if (QTreeWidgetItem* best = m_readings->topLevelItem(0))
        best->setExpanded(true);
    layout->addWidget(m_readings);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* fill = new QPushButton(QStringLiteral("&Fill Slots"), this);
    fill->setObjectName(QStringLiteral("cmdFillSlots"));
    // chosenReading() needs at least one reading, so the button that leads to it is disabled for
    // an empty list.
    fill->setEnabled(!m_identification.readings.isEmpty());
    connect(fill, &QPushButton::clicked, this, &IdentifyDialog::fillSlots);
    buttons->addWidget(fill);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &IdentifyDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(640, 300);
}

// Without a current row the index is 0, the best reading. With a bank of the third reading
// selected, the row holds 2 and readings[2] is returned. The reference points into this dialog and
// must not outlive it.
const DumpReading& IdentifyDialog::chosenReading() const
{
    const QTreeWidgetItem* current = m_readings->currentItem();
    const qsizetype index = current ? qsizetype(current->data(0, kReadingRole).toLongLong()) : 0;
    return m_identification.readings[index];
}

void IdentifyDialog::fillSlots()
{
    // Emitted before accept(), since the signal passes a reference into this dialog and accepting
    // it leads to its deletion.
    emit fillSlotsRequested(chosenReading());
    accept();
}

}  // namespace quorlix

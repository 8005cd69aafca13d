// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/DetailsDialog.h"

#include "widgets/DesignFont.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorlix {

// Builds an empty column of text blocks above a Close button. A derived class adds blocks with
// addBlock() and sets their texts, at once or later, and lines() reads back what the labels hold
// at that moment.
DetailsDialog::DetailsDialog(QWidget* mainWindow, const char* name, const QString& title) : QDialog(mainWindow)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(designFont(false));

    auto* layout = new QVBoxLayout(this);
    m_blocks = new QVBoxLayout;
    layout->addLayout(m_blocks);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("cmdClose"));
    // Close has the reject role, so the box emits rejected for it; reject() closes the dialog, and
    // WA_DeleteOnClose then deletes it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QLabel* DetailsDialog::addBlock(const QString& name)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    // A path may hold characters such as < or &, which must show as they are and not as markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_blocks->addWidget(label);
    m_labels.append(label);
    return label;
}

QStringList DetailsDialog::lines() const
{
    QStringList shown;
    for (const QLabel* label : m_labels)
        shown.append(label->text().split(u'\n'));
    return shown;
}

}  // namespace quorlix

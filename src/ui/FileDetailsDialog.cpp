// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/FileDetailsDialog.h"

#include "chip/DatFile.h"
#include "core/FileSystem.h"
#include "report/Report.h"
#include "slots/BankTip.h"

#include <QLabel>

namespace quorlix {

// Shows a file's path, size and bank in one block and its checksums in a second. A small file is
// summed within the constructor; for a large one a WindowJob fills m_computed and then hands it to
// showSums(), which both ways share.
FileDetailsDialog::FileDetailsDialog(QWidget* mainWindow, const QString& path, const EPROMMode& mode, qsizetype bank,
                                     std::shared_ptr<const DatFile> dat)
    : DetailsDialog(mainWindow, "frmFileDetails", QStringLiteral("File Details")),
      m_bankSize(mode.binFileSize),
      m_dat(std::move(dat))
{
    m_facts = addBlock(QStringLiteral("lblFacts"));
    m_sums = addBlock(QStringLiteral("lblSums"));

    // A path that is no regular file gets -1: it shows as "Size: -" and, being below
    // kSynchronousSize, goes straight to checksumFile(), whose error then fills the second block.
    const qint64 size = isRegularFile(path) ? fileSize(path) : -1;
    QStringList facts{QStringLiteral("File: ") + path};
    facts.append(size < 0 ? QStringLiteral("Size: -")
                          : QStringLiteral("Size: %1 bytes, %2")
                                .arg(size)
                                .arg(size == m_bankSize ? QStringLiteral("fits")
                                                        : QStringLiteral("the mode takes %1").arg(m_bankSize)));
    facts.append(bankTipText(bank, mode.binFileSize, mode.binCount));
    m_facts->setText(facts.join(u'\n'));

    if (size <= kSynchronousSize) {
        showSums(checksumFile(path));
    } else {
        m_sums->setText(QStringLiteral("Computing checksums..."));
        // The first function runs on the worker and sets m_computed; the second runs after it, so
        // it can read the value without a check.
        m_job = std::make_unique<WindowJob>(
            this, [this, path] { m_computed = checksumFile(path); }, [this] { showSums(*m_computed); });
    }
}

FileDetailsDialog::~FileDetailsDialog() = default;

void FileDetailsDialog::showSums(const Result<ChecksumResult>& sum)
{
    // Set for a failure too, so that isSumming() ends either way.
    m_summed = true;
    if (!sum) {
        m_sums->setText(QStringLiteral("Cannot read the file: ") + sum.error());
        return;
    }
    QStringList lines = checksumTextLines(*sum);
    if (m_dat)
        lines.append(QStringLiteral("Hash list: ") + datMatchText(m_dat->match(*sum)));
    m_sums->setText(lines.join(u'\n'));
}

}  // namespace quorlix

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/ImageDetailsDialog.h"

#include "report/Report.h"

#include <QLabel>

namespace quorlix {

// Adds a block of path, size and checksum lines for each image, all taken from the values passed
// in, so no file is read again and the list need not outlive the constructor.
ImageDetailsDialog::ImageDetailsDialog(QWidget* mainWindow, const QList<ImageChecksums>& images)
    : DetailsDialog(mainWindow, "frmImageDetails", QStringLiteral("Image Details"))
{
    const qsizetype chips = images.size();
    for (qsizetype chip = 0; chip < chips; ++chip) {
        const ImageChecksums& image = images[chip];
        // The path is joined on after arg(), so a "%1" within it is not taken for a place marker.
        QStringList lines{chips == 1 ? QStringLiteral("Image: ") + image.path
                                     : QStringLiteral("Chip %1 of %2: ").arg(chip + 1).arg(chips) + image.path};
        lines.append(QStringLiteral("Size: %1 bytes").arg(image.image.size));
        lines.append(checksumTextLines(image.image));
        addBlock(chips == 1 ? QStringLiteral("lblImage") : QStringLiteral("lblChip%1").arg(chip + 1))
            ->setText(lines.join(u'\n'));
    }
}

}  // namespace quorlix

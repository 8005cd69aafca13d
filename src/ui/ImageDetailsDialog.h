// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/ChecksumTarget.h"
#include "ui/DetailsDialog.h"

#include <QList>

namespace quorlix {

// The facts of the image the last compile wrote, as the compile summed it on the way: its path, its
// size, its CRC32, SHA-1 and SUM32. A mode laid out over chips wrote one image per chip: one block
// for each, in lane order, named "Chip 1 of 2" and so on.
class ImageDetailsDialog final : public DetailsDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageDetailsDialog)

public:
    // images: the image, or the chips' images lowest lane first.
    ImageDetailsDialog(QWidget* mainWindow, const QList<ImageChecksums>& images);
};

}  // namespace quorlix

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/DriveList.h"

#include <QStorageInfo>

#include <algorithm>

namespace quorlix {

// Fills the combo box once, at construction, with one entry per root path, the path itself kept as
// entry data for drive() to read back.
DriveList::DriveList(const QString& folder, QWidget* parent) : QComboBox(parent)
{
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
        return a.isRoot() != b.isRoot() ? a.isRoot() : a.rootPath() < b.rootPath();
    });
    for (const QStorageInfo& volume : std::as_const(volumes)) {
        // Two mounts can share a root path; the second is skipped, so findData has one match.
        if (!volume.isValid() || findData(volume.rootPath()) >= 0)
            continue;
        const QString name = volume.name();
        addItem(name.isEmpty() ? volume.rootPath() : QStringLiteral("%1 [%2]").arg(volume.rootPath(), name),
                volume.rootPath());
    }
    const int shown = findData(QStorageInfo(folder).rootPath());
    setCurrentIndex(shown >= 0 ? shown : 0);
    // Connected after the first selection, so that setting it does not emit changed().
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::changed);
}

QString DriveList::drive() const
{
    return currentData().toString();
}

}  // namespace quorlix

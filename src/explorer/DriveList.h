// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QComboBox>
#include <QString>

namespace quorlix {

// The drive list of the explorer: the mounted volumes, the root "/" first. An entry's drive is the
// volume's root folder.
class DriveList final : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DriveList)

public:
    // Lists the volumes and shows the one that holds folder.
    explicit DriveList(const QString& folder, QWidget* parent = nullptr);

    QString drive() const;

signals:
    // The user chose another drive.
    void changed();
};

}  // namespace quorlix

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ByteLayout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace quorlix {

// One EPROM mode of the settings file: how many BIN files make an image and how big each must be.
struct EPROMMode {
    qint16 id = 0;
    QString description;
    qint16 binCount = 0;
    qint32 binFileSize = 0;
    QString switchDisplay;  // switch-position labels in slot order, separated by ","
    // Optional: for a 16-bit chip burned with the other byte order, and for boards whose bus takes the
    // image from several chips side by side.
    bool byteSwap = false;
    Interleave interleave = Interleave::None;
    // Optional (the fill element): how a slot file shorter than binFileSize fills its bank, followed
    // by fillByte or repeated; without either, every file must be binFileSize bytes long.
    std::optional<quint8> fillByte = std::nullopt;
    bool fillRepeat = false;
    // Optional (the bankOrder element): the switch position whose file each bank of the image holds,
    // in image order, for a board whose switch selects the banks in another order; empty for slot order.
    QList<qint16> bankOrder = {};

    ByteLayout layout() const { return {byteSwap, interleave}; }
    // Whether an image can be made of the mode: at least one slot of at least one byte. The settings
    // keep a mode as written; what compiles, splits, maps or verifies refuses one that cannot.
    bool holdsImage() const { return binCount > 0 && binFileSize > 0; }

    friend bool operator==(const EPROMMode&, const EPROMMode&) = default;
};

// The switch labels of a mode, split at every "," and taken as written.
inline QStringList switchLabels(const QString& switchDisplay)
{
    return switchDisplay.split(u',');
}

}  // namespace quorlix

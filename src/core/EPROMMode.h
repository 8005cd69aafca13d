#pragma once

#include <QString>
#include <QtGlobal>

namespace quorlix {

// One EPROM mode of the settings file: how many BIN files make an image and how big each must be.
struct EPROMMode {
    qint16 id = 0;
    QString description;
    qint16 binCount = 0;
    qint32 binFileSize = 0;
    QString switchDisplay;  // switch-position labels in slot order, separated by ","

    friend bool operator==(const EPROMMode&, const EPROMMode&) = default;
};

}  // namespace quorlix

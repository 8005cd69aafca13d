// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

// The settings file of a benchmark: one EPROM mode, id 1 unless given, of banks banks of bankSize
// bytes, labelled 0, 1, 2, ...
#include <QFile>
#include <QStringList>

namespace rounds {

inline void writeModeSettings(const QString& path, int banks, qint32 bankSize, int id = 1)
{
    QStringList labels;
    for (int i = 0; i < banks; ++i)
        labels.append(QString::number(i));
    // Opening for writing empties an existing file, and the destructor flushes and closes it on
    // return, before the caller starts a reader.
    QFile settings(path);
    if (!settings.open(QIODevice::WriteOnly))
        qFatal("cannot write the settings");
    // %APP stays as it is because no digit follows its percent sign, while the id fills both %1
    // places; 4 banks give the labels 0,1,2,3.
    settings.write(QStringLiteral("<Quorlix><settings><compilationPath>%APP</compilationPath><projectPath>%APP"
                                  "</projectPath><startupMode>%1</startupMode><epromModes><epromMode id=\"%1\">"
                                  "<description>bench</description><binCount>%2</binCount><binFileSize>%3"
                                  "</binFileSize><switchDisplay>%4</switchDisplay></epromMode></epromModes>"
                                  "</settings></Quorlix>")
                       .arg(id)
                       .arg(banks)
                       .arg(bankSize)
                       .arg(labels.join(u','))
                       .toUtf8());
}

}  // namespace rounds

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Files the tests write: settings and projects as the programs read them, and fixtures with changes.

// One epromMode element of a settings file.
struct ModeXml {
    int id = 1;
    QString description;
    int binCount = 0;
    int binFileSize = 0;
    QString switchDisplay;
};

// A settings file: its folders, start-up mode, modes and path mappings (no customPaths element
// when there are none).
struct SettingsXml {
    QString compilationPath = QStringLiteral("%APP");
    QString projectPath = QStringLiteral("%APP");
    QString startupMode = QStringLiteral("1");
    QList<ModeXml> modes;
    QList<std::pair<QString, QString>> customPaths;  // tag and path

    QByteArray toXml() const;
};

// A project file with every element, in the order the programs write them.
struct ProjectXml {
    int epromMode = 1;
    QString projectTitle;
    QString destinationBIN;
    QString lastCompiled;
    QString projectNotes;
    QStringList binFiles;

    QByteArray toXml() const;
};

// A fixture's text with each first string replaced by its second.
QByteArray fixtureWith(const QString& relative, const QList<std::pair<QString, QString>>& replacements);

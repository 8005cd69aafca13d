// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/XmlText.h"
#include "projects/ProjectInfo.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace quorlix {

// The messages of a project load and save.
inline const QString kProjectNotLoadedMessage = QStringLiteral(
    "The project file could not be loaded properly.  Please verify that the file is in the correct format.");
inline const QString kProjectReadErrorMessage = QStringLiteral("Error");
inline const QString kSelectEPROMModeMessage = QStringLiteral("Please select an EPROM mode");

// What a project file holds.
struct ProjectFile {
    qint32 epromMode = 0;  // written: the id of the selected mode; read: a 16-bit id
    QString projectTitle;
    QString destinationBIN;
    QString lastCompiled;
    QString projectNotes;
    QStringList binFiles;  // one path per slot in slot order, "" for an empty slot

    friend bool operator==(const ProjectFile&, const ProjectFile&) = default;
};

// Writes the project as the element tree QuorlixProject / epromMode, projectTitle, destinationBIN,
// lastCompiled, projectNotes, binFiles / binFile..., text only, with no declaration and no whitespace
// between elements, in UTF-8. The file is written in full beside the old one and then put in its
// place, so a save that fails leaves the old file as it was. Gives the message to show when the file
// could not be written (it names the file and the reason), nothing when it was written.
std::optional<QString> writeProjectFile(const QString& projectFile, const ProjectFile& project);

// How far the reading of a project file got. The fields are read in this order and reading stops at
// the first one that is missing or bad.
enum class ProjectReadStatus {
    NotLoaded,         // missing, unreadable or not well-formed: nothing was read
    NoDestinationBIN,  // nothing was taken over (also a document with another root element)
    NoLastCompiled,    // destinationBIN was read
    NoProjectTitle,    // destinationBIN and lastCompiled were read
    NoProjectNotes,    // ... and projectTitle
    BadEPROMMode,      // ... and projectNotes; epromMode is missing or no 16-bit whole number
    Read               // every field was read, and the binFile paths
};

struct ProjectReading {
    ProjectReadStatus status = ProjectReadStatus::NotLoaded;
    // The fields read before the reading stopped hold the file's values; binFiles only when Read,
    // with "%APP" expanded.
    ProjectFile project;

    std::optional<XmlSyntaxFault> syntax;  // NotLoaded for a file that is not well-formed XML: where
    std::optional<QString> badEPROMMode;   // BadEPROMMode with an epromMode element: its text

    // Copies into the window's fields what the reading took over, in reading order: all five when
    // Read, none when NotLoaded, otherwise exactly those before the field that stopped it.
    void takeOver(ProjectInfo& info) const;
};

// Reads a project file in any encoding an XML document may have (UTF-8, UTF-16 or UTF-32 with or
// without a byte order mark, or the 8-bit encoding its declaration names), whatever the order of the
// elements and whatever else the document holds; the first of two same elements counts. Only the slot
// paths get "%APP" replaced by programFolder, exactly as written and every occurrence.
ProjectReading readProjectFile(const QString& projectFile, const QString& programFolder);

}  // namespace quorlix

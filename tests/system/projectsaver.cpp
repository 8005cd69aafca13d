// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// A tiny program for the fault-injection test: saves a fixed project to the file named by its one
// argument through the project writer, as the window's save does, and reports like quorlix-cli does
// (the message on standard error, exit status 1).
#include "projects/ProjectFile.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace quorlix;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() != 2) {
        err << "usage: projectsaver FILE" << Qt::endl;
        return 2;
    }
    ProjectFile project;
    project.epromMode = 1;
    project.projectTitle = QStringLiteral("Saved");
    project.binFiles = {QStringLiteral("/roms/a.bin"), QStringLiteral("/roms/b.bin")};
    if (const std::optional<QString> failure = writeProjectFile(arguments[1], project)) {
        err << *failure << Qt::endl;
        return 1;
    }
    return 0;
}

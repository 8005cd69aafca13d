// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/PathEncoding.h"
#include "core/SetJournal.h"
#include "report/WriteNotices.h"
#include "ui/Artwork.h"
#include "ui/QuorlixApp.h"
#include "ui/StartOptions.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

using namespace quorlix;

int main(int argc, char* argv[])
{
    // --help and --version are answered before any window system is opened, so they work without a display.
    const QStringList rawArguments = decodeArguments(argc, argv);
    const StartRequest early = parseStartArguments(rawArguments);
    if (early.action == StartRequest::Action::ShowHelp || early.action == StartRequest::Action::ShowVersion) {
        const QCoreApplication info(argc, argv);
        const StartRequest request = parseStartArguments(rawArguments);  // the help text needs the application
        std::fputs(request.text.toLocal8Bit().constData(), stdout);
        return 0;
    }

    // A set of chip images that a killed run left half in place is put back before it is written
    // again; the window shows no box for it, so it is told on standard error.
    SetJournal::setReporter([](const RolledBackSet& set) {
        std::fputs((QStringLiteral("quorlix: ") + rolledBackText(set) + u'\n').toLocal8Bit().constData(), stderr);
    });
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorlix"));
    // The installed desktop entry and icon, so that a desktop shows this window as that program.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorlix.Quorlix"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.quorlix.Quorlix"), quorlixIcon()));
    // The window system has taken its own options (-style, -platform, ...) out of argv by now. The
    // rest are bytes: a project whose name is not valid UTF-8 keeps them.
    const StartRequest request = parseStartArguments(decodeArguments(argc, argv));
    if (request.action != StartRequest::Action::Run) {
        std::fprintf(stderr, "quorlix: %s\nTry 'quorlix --help' for more information.\n",
                     request.text.toLocal8Bit().constData());
        return 2;
    }
    return runQuorlix(QCoreApplication::applicationDirPath(), request);
}

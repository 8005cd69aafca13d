// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/StartOptions.h"

#include "Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace quorlix {

// The checks run in a fixed order and the first that applies decides: help, version, a parse
// error, too many projects. If none applies, the action keeps its default, Run.
StartRequest parseStartArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-style" and "-platform" are words, not bundles of one-letter options such as -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Builds EPROM images from BIN files of one fixed size."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    // The value name FILE makes the option take a value, so a command line ending in --settings is
    // a parse error.
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Read FILE instead of searching for settings.xml."),
                                      QStringLiteral("FILE"));
    parser.addOptions({help, version, settings});
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("A project file to load at start."),
                                 QStringLiteral("[PROJECT]"));

    StartRequest request;
    // parse(), unlike process(), neither prints nor exits; it returns false for an error and still
    // records the options it knows. The result is therefore kept until help and version have been
    // looked at: "--help --nonsense" shows the help.
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(help)) {
        request.action = StartRequest::Action::ShowHelp;
        // Without an application object the action is still ShowHelp, but the text stays empty.
        if (QCoreApplication::instance())
            request.text = parser.helpText();
        return request;
    }
    if (parser.isSet(version)) {
        request.action = StartRequest::Action::ShowVersion;
        // The name and version, then the licence as GNU programs state it.
        request.text =
            QStringLiteral("quorlix " QUORLIX_VERSION
                           "\n"
                           "Copyright (C) 2026 Quorlix developers\n"
                           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                           "This is free software: you are free to change and redistribute it.\n"
                           "There is NO WARRANTY, to the extent permitted by law.\n");
        return request;
    }
    // Has to come after the two checks above, or an unknown option would hide a request for help
    // or the version.
    if (!parsed) {
        request.action = StartRequest::Action::BadUsage;
        request.text = parser.errorText();
        return request;
    }
    const QStringList positional = parser.positionalArguments();
    // Two arguments a.xml and b.xml end here, and the message lists both as "a.xml, b.xml".
    if (positional.size() > 1) {
        request.action = StartRequest::Action::BadUsage;
        request.text =
            QStringLiteral("Only one project can be loaded; given: ") + positional.join(QStringLiteral(", "));
        return request;
    }
    // The option has no default value, so this is empty when it was not given.
    request.settingsFile = parser.value(settings);
    // value(0) returns an empty string for an empty list, so no project needs no check of its own.
    request.project = positional.value(0);
    return request;
}

}  // namespace quorlix

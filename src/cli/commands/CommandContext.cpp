// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/commands/CommandContext.h"

#include "cli/CliMessages.h"
#include "cli/ProgressLine.h"
#include "core/SettingsLocation.h"
#include "report/SettingsTexts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace quorlix {

// Sends what a command prints to the right stream and loads the settings and the hash list it
// works with. Result lines and JSON go through results(), which picks the stream from the options;
// error messages go straight to the error stream, so --quiet does not silence them. loadSettings()
// keeps the file's path and whether one was found, which compileSettings() and settingsFound() use
// later, so it has to run before them. The loadDat() overloads fill the list that dat() hands out.
// Loading reports failure as a text in a Result, and the command turns that into an exit status
// through failed().
CliStatus reportUsageError(const CliEnvironment& environment, const QString& text)
{
    // Works from the environment alone, with no context or options, so a usage error can also be
    // reported before a CommandContext exists.
    environment.err << errorText(text) << Qt::endl
                    << QStringLiteral("Try '") << kProgramName << QStringLiteral(" --help' for more information.")
                    << Qt::endl;
    return CliStatus::BadUsage;
}

// The environment and the options are held by reference and must outlive the context; the
// arguments are copied into a member of its own.
CommandContext::CommandContext(const CliEnvironment& environment, const CliOptions& options,
                               const QStringList& arguments)
    : m_environment(environment), m_options(options), m_arguments(arguments)
{
}

QTextStream& CommandContext::results()
{
    // Tested first, so --quiet wins even while an image goes to standard output. m_nowhere writes
    // into the string m_discarded, which nothing reads, so callers can print without asking about
    // --quiet themselves.
    if (m_options.quiet)
        return m_nowhere;
    // With the image on standard output, a result line there would end up among the image's bytes,
    // so the lines move to the error stream.
    return m_options.outputIsStream() ? m_environment.err : m_environment.out;
}

void CommandContext::printJson(const QJsonObject& object)
{
    // The compact form holds no line breaks, so one object is one line of output. toJson() returns
    // UTF-8 bytes, which are decoded as such so that paths with other than ASCII characters come
    // out right.
    results() << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << Qt::endl;
}

// Extras belong to records by index: slotExtras[i] to slotRecords[i], imageExtras[i] to images[i].
// The record lists set the number of lines; value(i) gives empty extras where an extras list is
// shorter, so a caller with nothing to add may pass an empty list.
void CommandContext::printChecksums(const QString& listKey, const QList<ChecksumRecord>& slotRecords,
                                    const QList<ChecksumRecord>& images, const QList<ExtraFields>& slotExtras,
                                    const QList<ExtraFields>& imageExtras)
{
    // Both arrays are built in full before anything is printed, as the JSON form is a single
    // object.
    if (m_options.json) {
        QJsonArray list;
        for (qsizetype i = 0; i < slotRecords.size(); ++i)
            list.append(slotExtras.value(i).addTo(checksumJson(slotRecords[i], m_options.sumKind())));
        // The key depends on the count: exactly 1 record gives "image" with an object, while 2
        // records give "images" with an array of 2, and none gives "images" with an empty array. A
        // reader of the JSON has to expect both keys.
        QJsonArray imageList;
        for (qsizetype i = 0; i < images.size(); ++i)
            imageList.append(imageExtras.value(i).addTo(checksumJson(images[i], m_options.sumKind())));
        // One image is an object of its own; the images of several chips are a list, lowest lane first.
        printJson(images.size() == 1 ? QJsonObject{{listKey, list}, {QStringLiteral("image"), imageList.first()}}
                                     : QJsonObject{{listKey, list}, {QStringLiteral("images"), imageList}});
        return;
    }
    // The report is written at once, in one go rather than a write per line.
    QTextStream& out = results();
    // Lines end in a plain newline because Qt::endl would flush the stream after each of them.
    for (qsizetype i = 0; i < slotRecords.size(); ++i)
        out << slotExtras.value(i).addTo(checksumLine(slotRecords[i], m_options.sumKind())) << u'\n';
    for (qsizetype i = 0; i < images.size(); ++i)
        out << imageExtras.value(i).addTo(checksumLine(images[i], m_options.sumKind())) << u'\n';
    // A newline does not flush a QTextStream, so without this the lines could stay in its buffer
    // and appear after text written later to another stream.
    out.flush();
}

// Returns the status so that a command can end with "return context.failed(...)". It stops nothing
// by itself: runChecksum keeps the status and goes on with the next file.
CliStatus CommandContext::failed(const QString& message)
{
    m_environment.err << errorText(message) << Qt::endl;
    return CliStatus::Failed;
}

bool CommandContext::showsProgress(qint64 total) const
{
    // With --quiet the terminal and the size are not even looked at; otherwise ProgressLine
    // decides from both.
    return !m_options.quiet && ProgressLine::wanted(m_environment.errIsTerminal, total);
}

// The path and the found flag are stored before the file is read, so they hold after a failure
// too. loadNames in the checksum command relies on this: it warns about unreadable settings only
// if settingsFound() says there was a file.
Result<Settings> CommandContext::loadSettings()
{
    const SettingsLocation location =
        locateSettings(SettingsSearch::fromEnvironment(m_environment.programFolder, m_options.settingsFile));
    m_settingsFile = settingsFileOf(location, m_environment.programFolder);
    // Taken from the search's own result, not from m_settingsFile, which settingsFileOf() works
    // out from the location and the program folder.
    m_settingsFound = !location.file.isEmpty();
    // Reading is tried even when the search found nothing; the outcome of the read, not the found
    // flag, decides between success and error.
    Settings settings = readSettings(m_settingsFile, m_environment.programFolder);
    switch (settings.outcome) {
    // The list of places is given only if the search came up empty and had tried more than one.
    // With a single place tried, the message below names that one file instead. Fault details
    // follow only for a syntax fault, since a file that could not be opened has no position to
    // point at.
    case Settings::Outcome::FileNotLoaded:
        // Nothing found by the search: the places it looked; else the one file that was found or named.
        if (location.file.isEmpty() && location.tried.size() > 1)
            return unexpected(settingsTriedText(location.tried).trimmed());
        return unexpected(
            QStringLiteral("The settings file ") + quoted(m_settingsFile)
            + QStringLiteral(" could not be loaded.  Please make sure this file exists and is well-formed XML.")
            + (settings.fault.syntax ? settingsFaultDetails(settings.fault) : QString()));
    // The values read before the fault are dropped with the local settings object; the caller gets
    // the error text alone.
    case Settings::Outcome::ReadError:
        return unexpected(QStringLiteral("Error\nThe settings file ") + quoted(m_settingsFile)
                          + QStringLiteral(" stops at a missing element or a bad value.")
                          + settingsFaultDetails(settings.fault));
    // The one outcome that leaves the switch and reaches the return below. An outcome added to the
    // enum without a case here would also fall through to it and pass as settings read in full.
    case Settings::Outcome::Read:
        break;
    }
    return settings;
}

// m_settingsFile is empty until loadSettings() has run, and it names the file of its latest call,
// so pass the settings which that call returned. The braces fill CompileSettings by position: the
// order here must follow the order of its fields.
CompileSettings CommandContext::compileSettings(const Settings& settings) const
{
    return {m_environment.programFolder, m_settingsFile, settings.compilationPath, settings.pathMappings};
}

Result<void> CommandContext::loadDat()
{
    // No --dat counts as success and leaves m_dat as it was, so commands call this without testing
    // the option, and dat() stays null if nothing else was loaded.
    if (!m_options.datFile)
        return {};
    return loadDat(*m_options.datFile);
}

Result<void> CommandContext::loadDat(const QString& file)
{
    // The list is loaded into a local first: on failure m_dat keeps what it held before, be it
    // nothing or an earlier list. The CheckFailure is turned into text here because Result<void>
    // carries its error as a message.
    Result<DatFile, CheckFailure> dat = DatFile::load(file);
    if (!dat)
        return unexpected(checkFailureText(dat.error()));
    // A second load replaces the list inside m_dat, so a pointer taken from dat() earlier then
    // sees the new contents.
    m_dat = std::move(*dat);
    return {};
}

}  // namespace quorlix

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/DatFile.h"
#include "cli/CliCommands.h"
#include "cli/CliOptions.h"
#include "compile/CompileSetup.h"
#include "core/Result.h"
#include "core/SettingsReader.h"
#include "report/Report.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace quorlix {

// Writes a usage error and the hint to the help; the exit status of bad usage.
CliStatus reportUsageError(const CliEnvironment& environment, const QString& text);

// What the commands of one run share: their arguments and options, where results and messages go,
// and the settings and the hash list, which every command reads in the same way.
class CommandContext final {
public:
    CommandContext(const CliEnvironment& environment, const CliOptions& options, const QStringList& arguments);
    Q_DISABLE_COPY_MOVE(CommandContext)

    const CliOptions& options() const { return m_options; }
    // The arguments after the command's name.
    const QStringList& arguments() const { return m_arguments; }
    const CliEnvironment& environment() const { return m_environment; }

    // Where the results go: standard output; standard error while an image goes to standard output;
    // nowhere with --quiet.
    QTextStream& results();
    void printJson(const QJsonObject& object);
    // Slot (or bank) lines and the image line (one per chip image), or the same as JSON with the list
    // under listKey.
    void printChecksums(const QString& listKey, const QList<ChecksumRecord>& slotRecords,
                        const QList<ChecksumRecord>& images, const QList<ExtraFields>& slotExtras,
                        const QList<ExtraFields>& imageExtras);

    // Writes the message to standard error; the exit status of a failed command.
    CliStatus failed(const QString& message);
    CliStatus usageError(const QString& text) { return reportUsageError(m_environment, text); }

    // Whether a progress line for total bytes is drawn on standard error: where it helps, and never
    // with --quiet.
    bool showsProgress(qint64 total) const;

    // The settings, read as the window reads them from where the search finds them, or from
    // --settings. Settings that stop at a bad value are refused: a script must not build from half a
    // mode table.
    Result<Settings> loadSettings();
    // Whether loadSettings found a file to read (named by --settings, or found by the search).
    bool settingsFound() const { return m_settingsFound; }
    // What a compile takes from the settings that loadSettings read.
    CompileSettings compileSettings(const Settings& settings) const;
    // Reads the hash list --dat names, before any work; dat() gives it from then on.
    Result<void> loadDat();
    // Reads the hash list of that file instead (the settings' datFile).
    Result<void> loadDat(const QString& file);
    // The hash list; nullptr without --dat.
    const DatFile* dat() const { return m_dat ? &*m_dat : nullptr; }

private:
    const CliEnvironment& m_environment;
    const CliOptions& m_options;
    const QStringList m_arguments;
    QString m_settingsFile;  // the file loadSettings read
    bool m_settingsFound = false;
    std::optional<DatFile> m_dat;
    QString m_discarded;
    QTextStream m_nowhere{&m_discarded};
};

}  // namespace quorlix

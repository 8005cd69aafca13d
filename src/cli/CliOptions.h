// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/ByteSum.h"
#include "cli/LoadFormat.h"
#include "core/ByteLayout.h"
#include "core/EPROMMode.h"
#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class QCommandLineParser;

namespace quorlix {

// What an option does for some commands, in words that follow "COMMAND: " (no final period).
struct OptionUse {
    QStringList commands;  // empty: what it does for every command, a sentence of its own
    QString text;
};

// One option of quorlix-cli as its help lists it.
struct OptionSpec {
    QString name;       // the long name, without "--"
    QString shortName;  // a one-letter name, "" for none
    QString valueName;  // "" for a switch
    QList<OptionUse> uses;

    // "--name VALUE", or "-s, --name" for an option with a one-letter name.
    QString synopsis() const;
    // What it does for every command that takes it: "compile: ...; split, verify: ...".
    QString description() const;
    // What it does for one command, as a sentence.
    QString descriptionFor(const QString& command) const;
};

// Every option, in the order the help lists them.
const QList<OptionSpec>& optionSpecs();

// The options of a command line, each read once into its type.
struct CliOptions {
    QString settingsFile;           // --settings; "" when not given
    std::optional<QString> output;  // --output, as given; "-" is standard output
    bool createFolders = false;
    std::optional<qint16> mode;     // --mode
    std::optional<quint8> padByte;  // --pad BYTE
    bool padRepeat = false;         // --pad repeat
    std::optional<SumKind> sum;     // --sum
    LoadFormat format = LoadFormat::Binary;
    std::optional<QString> datFile;  // --dat
    QString outputDir;               // --output-dir
    bool force = false;
    bool blank = false;                    // --blank
    bool byteSwap = false;                 // --byte-swap
    std::optional<Interleave> interleave;  // --interleave
    bool json = false;
    bool quiet = false;
    QStringList fileFolders;            // --files, each time it is given
    std::optional<QString> projectOut;  // --project
    std::optional<QString> extractDir;  // --extract
    // The user's programmer: burn, read, verify --read.
    QString programmer;             // --programmer; "" for the first of the settings
    std::optional<QString> device;  // --device, in place of the mode's
    std::optional<qint32> pass;     // --pass, 1-based
    bool dryRun = false;            // --dry-run
    bool noVerify = false;          // --no-verify
    bool readChip = false;          // verify --read

    // The byte sum the lines give: --sum's, SUM32 by default.
    SumKind sumKind() const { return sum.value_or(SumKind::Byte32); }
    // The image goes to standard output.
    bool outputIsStream() const { return output == QStringLiteral("-"); }
    // The byte layout of an image of mode: --byte-swap turns the swap on (a mode's byteSwap turns it
    // on too); --interleave takes the place of the mode's interleave.
    ByteLayout layoutFor(const EPROMMode& mode) const;
};

// Reads the options the parser found; the usage error of the first value that is not of its type.
Result<CliOptions> readOptions(const QCommandLineParser& parser);

}  // namespace quorlix

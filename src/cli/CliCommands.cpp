// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/CliCommands.h"

#include "Version.h"

#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/OptionSuggestion.h"
#include "cli/commands/CommandContext.h"
#include "cli/commands/Commands.h"
#include "report/Report.h"

#include <QCommandLineParser>

#include <algorithm>

namespace quorlix {

namespace {

// The help fits a terminal of 80 columns, as GNU programs' help does.
constexpr qsizetype kHelpWidth = 79;
// In a description, a blank that never becomes a line break.
constexpr QChar kNoBreakSpace = u'\u00a0';
// Where the descriptions of the options start.
constexpr qsizetype kOptionColumn = 23;

// The words of a text, split at blanks.
QStringList wordsOf(const QString& text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

// Whether a word of a usage is the value of the option before it ("DIR" of "--output-dir DIR").
bool isValueName(const QString& word)
{
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
        return c.isUpper() || c.isDigit() || c == u'-' || c == u'.';
    });
}

// The words of a usage: an optional part in brackets ("[--output IMAGE]"), and an option with its
// value, stay one word.
QStringList usageWordsOf(const QString& form)
{
    QStringList words;
    int depth = 0;
    for (const QString& word : wordsOf(form)) {
        const bool optionBefore =
            !words.isEmpty() && words.last().startsWith(QStringLiteral("--")) && !words.last().contains(u' ');
        if (depth > 0 || (optionBefore && isValueName(word)))
            words.last() += u' ' + word;
        else
            words.append(word);
        depth += int(word.count(u'[')) - int(word.count(u']'));
    }
    return words;
}

// The words in lines of at most kHelpWidth columns, blank-separated: the first line starts with first,
// the others with indent blanks; firstOffset columns of the first line are taken already by what comes
// before it. A word longer than a line stands on a line of its own.
QString wrapped(const QStringList& words, const QString& first, qsizetype indent, qsizetype firstOffset = 0)
{
    QString text = first;
    qsizetype column = firstOffset + first.size();
    qsizetype lineStart = column;
    for (const QString& word : words) {
        if (column > lineStart && column + 1 + word.size() > kHelpWidth) {
            text += u'\n' + QString(indent, u' ');
            column = lineStart = indent;
        }
        if (column > lineStart) {
            text += u' ';
            ++column;
        }
        // A no-break space keeps two words on one line.
        text += QString(word).replace(kNoBreakSpace, u' ');
        column += word.size();
    }
    return text + u'\n';
}

// "  --name VALUE         description", the names in a column of their own and the description wrapped
// under itself; a name too long for its column has the description on the next line.
QString optionLines(const OptionSpec& option, const QString& description)
{
    const QString names = QStringLiteral("  ") + option.synopsis();
    if (names.size() >= kOptionColumn)
        return names + u'\n' + wrapped(wordsOf(description), QString(kOptionColumn, u' '), kOptionColumn);
    return wrapped(wordsOf(description), names.leftJustified(kOptionColumn), kOptionColumn);
}

// The usages of a command, each after lead (then "  or:  ") and the program's name, wrapped under the
// first word after the command's name; the first line starts firstOffset columns in.
QString usageLines(const CommandEntry& command, const QString& lead, qsizetype firstOffset = 0)
{
    QString text;
    for (qsizetype i = 0; i < command.forms.size(); ++i) {
        const QString first =
            (i == 0 ? lead : QStringLiteral("  or:  ").leftJustified(lead.size())) + kProgramName + u' ';
        const qsizetype offset = i == 0 ? firstOffset : 0;
        text += wrapped(usageWordsOf(command.forms[i]), first, offset + first.size() + command.name.size() + 1, offset);
    }
    return text;
}

QString helpText()
{
    QString text = QStringLiteral("Usage: ") + kProgramName + QStringLiteral(" COMMAND [ARGUMENTS] [OPTIONS]\n\n")
                   + QStringLiteral(
                       "Builds EPROM images from Quorlix projects, splits images into their banks,\n"
                       "verifies a chip's dump bank by bank and prints checksums (CRC32 and SHA-1);\n"
                       "burns and reads chips through the programmer that settings.xml names.\n"
                       "Output fields are separated by tabs.\n\n")
                   + QStringLiteral("Commands:\n");
    const QString commandLead = QStringLiteral("  ") + kProgramName + u' ';
    for (const CommandEntry& command : commandTable()) {
        for (const QString& form : command.forms)
            text += wrapped(usageWordsOf(form), commandLead, commandLead.size() + command.name.size() + 1);
        text += wrapped(wordsOf(command.description), QString(6, u' '), 6);
    }
    text += QStringLiteral("\nOptions:\n");
    for (const OptionSpec& option : optionSpecs())
        text += optionLines(option, option.description());
    text += QStringLiteral(
        "\n--dat adds a field to every file, slot, bank and image line: \"matches game\n"
        "`NAME`, rom `NAME`\" (same size and CRC32, and SHA-1 where the DAT has one),\n"
        "\"SHA-1 differs from game ...\" or \"unknown to the DAT\".\n");
    text += QStringLiteral(
                "\nA FILE of - is standard input (checksum, verify's DUMP); --output - writes the\n"
                "image to standard output and the lines to standard error. Every error message\n"
                "starts with '")
            + kProgramName + QStringLiteral(": '.\nThe help of one command: ") + kProgramName
            + QStringLiteral(" COMMAND --help.\n");
    text += QStringLiteral(
        "\nExamples:\n"
        "  quorlix-cli verify dump.bin field.xml\n"
        "  quorlix-cli verify dump.hex --format ihex --mode 2 a.bin b.bin c.bin d.bin\n"
        "  quorlix-cli compile --mode 2 a.bin b.bin c.bin d.bin --output rom.bin\n"
        "  quorlix-cli compile field.xml --pad 0xFF --output rom.bin\n"
        "  quorlix-cli compile field.xml --format srec --output rom.s28\n"
        "  quorlix-cli compile field.xml --interleave 2x8 --output rom.bin\n"
        "      (writes rom-1.bin and rom-2.bin)\n"
        "  quorlix-cli verify rom-1.dump rom-2.dump field.xml --interleave 2x8\n"
        "  quorlix-cli checksum banks/*.bin --dat pacman.dat\n"
        "  quorlix-cli burn field.xml --dry-run\n");
    text += QStringLiteral(
        "\nExit status: 0 done, 1 a check or I/O failure (message on standard error),\n"
        "2 bad usage; burn, read and verify --read: 3 the chip reads back wrong,\n"
        "4 the programmer failed.\n");
    return text;
}

// The help of one command: its usages, what it does and the options it takes, in its own words.
QString commandHelpText(const CommandEntry& command)
{
    QString text = usageLines(command, QStringLiteral("Usage: ")) + u'\n' + wrapped(wordsOf(command.description), {}, 0)
                   + QStringLiteral("\nOptions:\n");
    for (const OptionSpec& option : optionSpecs()) {
        if (command.options.contains(option.name) || option.name == QLatin1String("help"))
            text += optionLines(option, option.descriptionFor(command.name));
    }
    return text;
}

// The name and version, then the licence as GNU programs state it.
QString versionText()
{
    return kProgramName + u' ' + QStringLiteral(QUORLIX_VERSION) + u'\n'
           + QStringLiteral(
               "Copyright (C) 2026 Quorlix developers\n"
               "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n");
}

// Why the command line does not fit the command: an option it does not take, one it needs missing,
// too few or too many arguments.
Result<void> checkCommandLine(const CommandEntry& command, const QCommandLineParser& parser,
                              const QStringList& arguments)
{
    for (const OptionSpec& option : optionSpecs()) {
        if (parser.isSet(option.name) && !command.options.contains(option.name))
            return unexpected(QStringLiteral("--") + option.name + QStringLiteral(" does not apply to ")
                              + command.name);
    }
    for (const QString& required : command.requiredOptions) {
        if (!parser.isSet(required))
            return unexpected(command.name + QStringLiteral(" needs --") + required);
    }
    if (arguments.size() < command.minArguments
        || (command.maxArguments >= 0 && arguments.size() > command.maxArguments))
        // The usages as the help gives them, after "quorlix-cli: ".
        return unexpected(usageLines(command, QStringLiteral("usage: "), kProgramName.size() + 2).chopped(1));
    return {};
}

// The first unknown option as it was typed: "--name" when an argument gave it so (also "--name=VALUE"),
// else the one-letter "-n".
QString typedOption(const QString& name, const QStringList& arguments)
{
    const QString asLong = QStringLiteral("--") + name;
    const bool typedLong = std::any_of(arguments.begin(), arguments.end(), [&asLong](const QString& argument) {
        return argument == asLong || argument.startsWith(asLong + u'=');
    });
    return typedLong ? asLong : u'-' + name;
}

// The long names of the options the command takes (of every option without a command).
QStringList optionNamesOf(const CommandEntry* command)
{
    QStringList names;
    for (const OptionSpec& option : optionSpecs()) {
        if (!command || command->options.contains(option.name) || !option.shortName.isEmpty())
            names.append(option.name);
    }
    return names;
}

CliStatus print(const CliEnvironment& environment, const QString& text)
{
    environment.out << text;
    environment.out.flush();
    return CliStatus::Done;
}

}  // namespace

CliStatus runCli(const QStringList& arguments, const CliEnvironment& environment)
{
    QCommandLineParser parser;
    for (const OptionSpec& option : optionSpecs()) {
        const QStringList names =
            option.shortName.isEmpty() ? QStringList{option.name} : QStringList{option.shortName, option.name};
        parser.addOption(QCommandLineOption(names, option.description(), option.valueName));
    }
    const bool parsed = parser.parse(arguments);
    const QStringList positional = parser.positionalArguments();
    const QList<CommandEntry>& all = commandTable();
    const auto command = std::find_if(all.begin(), all.end(), [&](const CommandEntry& entry) {
        return !positional.isEmpty() && entry.name == positional.first();
    });
    if (!parsed && !parser.unknownOptionNames().isEmpty())
        return reportUsageError(environment,
                                unknownOptionText(typedOption(parser.unknownOptionNames().first(), arguments),
                                                  optionNamesOf(command == all.end() ? nullptr : &*command)));
    if (!parsed)
        return reportUsageError(environment, parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        return print(environment, command == all.end() ? helpText() : commandHelpText(*command));
    if (parser.isSet(QStringLiteral("version")))
        return print(environment, versionText());
    if (positional.isEmpty())
        return reportUsageError(environment, QStringLiteral("no command given"));
    if (command == all.end())
        return reportUsageError(environment, QStringLiteral("unknown command ") + quoted(positional.first()));

    const QStringList commandArguments = positional.mid(1);
    if (const Result<void> fits = checkCommandLine(*command, parser, commandArguments); !fits)
        return reportUsageError(environment, fits.error());
    const Result<CliOptions> options = readOptions(parser);
    if (!options)
        return reportUsageError(environment, options.error());

    CommandContext context(environment, *options, commandArguments);
    return command->run(context);
}

}  // namespace quorlix

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/CliCommands.h"

#include "chip/Report.h"
#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/commands/CommandContext.h"
#include "cli/commands/Commands.h"

#include <QCommandLineParser>

#include <algorithm>

namespace quorlix {

namespace {

// "  --name VALUE        description", the names in a column of their own.
QString optionLine(const OptionSpec& option)
{
    return QStringLiteral("  ") + option.synopsis().leftJustified(20) + u' ' + option.description + u'\n';
}

QString indented(const QString& lines, const QString& indent)
{
    QString text;
    for (const QString& line : lines.split(u'\n'))
        text += indent + line + u'\n';
    return text;
}

QString helpText()
{
    QString text = QStringLiteral("Usage: ") + kProgramName + QStringLiteral(" COMMAND [ARGUMENTS] [OPTIONS]\n\n")
                   + QStringLiteral(
                       "Builds EPROM images from Quorlix projects, splits images into their banks,\n"
                       "verifies a chip's dump bank by bank and prints checksums (CRC32 and SHA-1).\n"
                       "Output fields are separated by tabs.\n\n")
                   + QStringLiteral("Commands:\n");
    for (const CommandEntry& command : commandTable())
        text += QStringLiteral("  ") + kProgramName + u' ' + command.synopsis + u'\n'
                + indented(command.description, QStringLiteral("      "));
    text += QStringLiteral("\nOptions:\n");
    for (const OptionSpec& option : optionSpecs())
        text += optionLine(option);
    text += QStringLiteral(
        "\n--dat adds a field to every file, slot, bank and image line: \"matches game\n"
        "`NAME`, rom `NAME`\" (same size and CRC32, and SHA-1 where the DAT has one),\n"
        "\"SHA-1 differs from game ...\" or \"unknown to the DAT\".\n");
    text += QStringLiteral(
                "\nA FILE of - is standard input (checksum, verify's DUMP); --output - writes the\n"
                "image to standard output and the lines to standard error. Every error message\n"
                "starts with '")
            + kProgramName + QStringLiteral(": '. The help of one command: ") + kProgramName
            + QStringLiteral(" COMMAND --help.\n");
    text += QStringLiteral(
        "\nExamples:\n"
        "  quorlix-cli verify dump.bin field.xml\n"
        "  quorlix-cli verify dump.hex --format ihex --mode 2 a.bin b.bin c.bin d.bin\n"
        "  quorlix-cli compile --mode 2 a.bin b.bin c.bin d.bin --output rom.bin\n"
        "  quorlix-cli compile field.xml --pad 0xFF --output rom.bin\n"
        "  quorlix-cli compile field.xml --format srec --output rom.s28\n"
        "  quorlix-cli compile field.xml --interleave 2x8 --output rom.bin   (rom-1.bin, rom-2.bin)\n"
        "  quorlix-cli verify rom-1.dump rom-2.dump field.xml --interleave 2x8\n"
        "  quorlix-cli checksum banks/*.bin --dat pacman.dat\n");
    text += QStringLiteral(
        "\nExit status: 0 done, 1 a check or I/O failure (message on standard error),\n"
        "2 bad usage.\n");
    return text;
}

// The help of one command: its synopsis, what it does and the options it takes.
QString commandHelpText(const CommandEntry& command)
{
    QString text = QStringLiteral("Usage: ") + kProgramName + u' ' + command.synopsis + QStringLiteral("\n\n")
                   + command.description + QStringLiteral("\n\nOptions:\n");
    for (const OptionSpec& option : optionSpecs()) {
        if (command.options.contains(option.name) || option.name == QLatin1String("help"))
            text += optionLine(option);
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
        return unexpected(usageText(command.synopsis));
    return {};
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
        parser.addOption(QCommandLineOption(names, option.description, option.valueName));
    }
    if (!parser.parse(arguments))
        return reportUsageError(environment, parser.errorText());
    const QStringList positional = parser.positionalArguments();
    const QList<CommandEntry>& all = commandTable();
    const auto command = std::find_if(all.begin(), all.end(), [&](const CommandEntry& entry) {
        return !positional.isEmpty() && entry.name == positional.first();
    });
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

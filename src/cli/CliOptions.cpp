// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/CliOptions.h"

#include "cli/CliMessages.h"
#include "core/ByteText.h"
#include "core/IntegerText.h"
#include "report/Report.h"

#include <QCommandLineParser>

namespace quorlix {

namespace {

// Holds the table of options behind the command line and turns a parsed line into CliOptions.
// runCli registers the entries of optionSpecs with the parser, the help prints them through
// synopsis, description and descriptionFor, and readOptions fetches the values by the same names.
// Those names must agree: the parser treats one it does not know as not set, with no more than a
// logged warning. readOptions judges each value on its own; whether the command takes the option
// is settled before, in checkCommandLine. valueIfSet keeps an option that was not given apart from
// one given an empty value.
std::optional<QString> valueIfSet(const QCommandLineParser& parser, const QString& name)
{
    return parser.isSet(name) ? std::optional(parser.value(name)) : std::nullopt;
}

}  // namespace

// The two settings combine differently. --byte-swap can only switch swapping on, so a mode that
// swaps does so without it too, and no option switches it off. --interleave replaces the mode's
// layout: with 2x8 given, a mode of 4x8 is handled as 2x8.
ByteLayout CliOptions::layoutFor(const EPROMMode& mode) const
{
    return {byteSwap || mode.byteSwap, interleave.value_or(mode.interleave)};
}

// Gives "-h, --help" or "--interleave LAYOUT". optionLines puts two blanks before it and starts
// the description at column 23, so a synopsis of up to 20 characters shares its line with the
// description; "--interleave LAYOUT" has 19.
QString OptionSpec::synopsis() const
{
    const QString names =
        (shortName.isEmpty() ? QString() : u'-' + shortName + QStringLiteral(", ")) + QStringLiteral("--") + name;
    return valueName.isEmpty() ? names : names + u' ' + valueName;
}

namespace {

// Adds the full stop itself, so the texts in the table end without one.
QString sentence(const QString& text)
{
    return text.left(1).toUpper() + text.mid(1) + u'.';
}

}  // namespace

QString OptionSpec::description() const
{
    // What every command does with it is a sentence; else each use follows the names of its commands,
    // in lower case as they are typed ("split: ...; map: ...").
    if (uses.size() == 1 && uses.first().commands.isEmpty())
        return sentence(uses.first().text);
    // For --output this gives "compile: the image to write, ...; read: the file ...", with one
    // full stop at the end. A use that names no commands has to be the only one of its option:
    // among others its part would start with a bare ": ".
    QStringList parts;
    for (const OptionUse& use : uses)
        parts.append(use.commands.join(QStringLiteral(", ")) + QStringLiteral(": ") + use.text);
    return parts.join(QStringLiteral("; ")) + u'.';
}

// The first use that fits wins, and one without commands fits every command. For --mode, split
// gets "The image's EPROM mode." and burn gets "The mode of the FILEs given instead of a project."
QString OptionSpec::descriptionFor(const QString& command) const
{
    for (const OptionUse& use : uses) {
        if (use.commands.isEmpty() || use.commands.contains(command))
            return sentence(use.text);
    }
    // Reached when a command takes an option but none of the uses names it; its help then shows
    // the text for all commands.
    return description();
}

const QList<OptionSpec>& optionSpecs()
{
    // These must be spelled as in the command table, since descriptionFor compares them with the
    // command's name. A name that differs sends that command's help to the long description.
    const QString compile = QStringLiteral("compile");
    const QString split = QStringLiteral("split");
    const QString verify = QStringLiteral("verify");
    const QString checksum = QStringLiteral("checksum");
    const QString map = QStringLiteral("map");
    const QString identify = QStringLiteral("identify");
    const QString burn = QStringLiteral("burn");
    const QString read = QStringLiteral("read");
    // Built at the first call and kept until the program ends, so callers may hold references into
    // it. An entry is the long name, the one-letter name, the value's name and the uses; without a
    // value's name the parser takes the option as a flag. The help lists the options in this
    // order. A new option also needs a line in readOptions and a place in the options of each
    // command that takes it, or checkCommandLine refuses it; help and version are answered before
    // that check.
    static const QList<OptionSpec> all = {
        {QStringLiteral("settings"),
         {},
         QStringLiteral("FILE"),
         {{{}, QStringLiteral("Settings to read instead of searching for settings.xml")}}},
        {QStringLiteral("output"),
         {},
         QStringLiteral("IMAGE"),
         {{{compile}, QStringLiteral("the image to write, not the project's destination; - for standard output")},
          {{read}, QStringLiteral("the file the chip's dump is written to, the safe way")}}},
        {QStringLiteral("create-folders"),
         {},
         {},
         {{{compile}, QStringLiteral("create a missing destination folder")}}},
        {QStringLiteral("mode"),
         {},
         QStringLiteral("ID"),
         {{{split}, QStringLiteral("the image's EPROM mode")},
          {{compile, verify, burn}, QStringLiteral("the mode of the FILEs given instead of a project")},
          {{read}, QStringLiteral("the mode of the chip to read")},
          {{map}, QStringLiteral("the mode to map instead of a project")}}},
        {QStringLiteral("pad"),
         {},
         QStringLiteral("BYTE"),
         {{{compile},
           QStringLiteral("fill a file shorter than the slot size up with BYTE (0xFF, 255), or with repeat by the "
                          "file again, when its size divides the slot size")},
          {{verify},
           QStringLiteral("expect a file shorter than its bank followed by BYTE up to the bank's end, or with repeat "
                          "the file again")}}},
        {QStringLiteral("sum"),
         {},
         QStringLiteral("KIND"),
         {{{compile, split, checksum, verify},
           QStringLiteral("the byte sum to print: byte32 (default, SUM32: all bytes added), byte16 (its low 16 "
                          "bits), word16le or word16be (16-bit words added in that byte order, an odd last byte "
                          "followed by 0x00)")}}},
        {QStringLiteral("format"),
         {},
         QStringLiteral("FORMAT"),
         {{{compile}, QStringLiteral("write the image as binary (default), ihex or srec")},
          {{split, verify}, QStringLiteral("read the image as binary (default), ihex or srec")}}},
        {QStringLiteral("dat"),
         {},
         QStringLiteral("FILE"),
         {{{compile, split, verify}, QStringLiteral("name files and banks from a Logiqx XML DAT")},
          {{checksum}, QStringLiteral("name the files from a Logiqx XML DAT rather than the settings' datFile")},
          {{identify}, QStringLiteral("name the banks from a Logiqx XML DAT rather than the settings' datFile")}}},
        {QStringLiteral("files"),
         {},
         QStringLiteral("DIR"),
         {{{identify},
           QStringLiteral("look the banks up among every file under DIR, by size, CRC32 and SHA-1 (give it again "
                          "for more folders)")}}},
        {QStringLiteral("project"),
         {},
         QStringLiteral("OUT.xml"),
         {{{identify}, QStringLiteral("write a project of the best reading with the files found")}}},
        {QStringLiteral("extract"),
         {},
         QStringLiteral("DIR"),
         {{{identify},
           QStringLiteral("write the banks that no file gives back into DIR, named as split names them, and into "
                          "the project")}}},
        {QStringLiteral("output-dir"),
         {},
         QStringLiteral("DIR"),
         {{{split}, QStringLiteral("the folder of the bank files (created if missing)")}}},
        {QStringLiteral("force"), {}, {}, {{{split}, QStringLiteral("replace bank files that exist already")}}},
        {QStringLiteral("blank"),
         {},
         {},
         {{{verify}, QStringLiteral("check that the dump of --mode is blank (every byte 0xFF), bank by bank")}}},
        {QStringLiteral("byte-swap"),
         {},
         {},
         {{{compile, split, verify},
           QStringLiteral("swap the two bytes of every 16-bit word (as the mode's byteSwap does)")}}},
        {QStringLiteral("interleave"),
         {},
         QStringLiteral("LAYOUT"),
         {{{compile}, QStringLiteral("write one image per chip (2x8, 2x16 or 4x8), IMAGE-1 the lowest lane")},
          {{split, verify}, QStringLiteral("join the chips' images (2x8, 2x16 or 4x8), given in lane order")}}},
        {QStringLiteral("read"),
         {},
         {},
         {{{verify}, QStringLiteral("read the chip through the programmer and verify what it holds")}}},
        {QStringLiteral("programmer"),
         {},
         QStringLiteral("NAME"),
         {{{burn, read, verify}, QStringLiteral("the programmer of the settings to run (default: the first)")}}},
        {QStringLiteral("device"),
         {},
         QStringLiteral("DEVICE"),
         {{{burn, read, verify}, QStringLiteral("the chip's name for the programmer, in place of the mode's device")}}},
        {QStringLiteral("pass"),
         {},
         QStringLiteral("N"),
         {{{burn, verify},
           QStringLiteral("run part N alone of a mode burned in passes, and verify the banks it holds")}}},
        {QStringLiteral("dry-run"),
         {},
         {},
         {{{burn, read, verify},
           QStringLiteral("print each command the programmer would run, quoted for a shell, and run none")}}},
        {QStringLiteral("no-verify"),
         {},
         {},
         {{{burn}, QStringLiteral("stop after the write: no read back, no verify")}}},
        {QStringLiteral("json"), {}, {}, {{{}, QStringLiteral("Print the result as one JSON object")}}},
        {QStringLiteral("quiet"),
         {},
         {},
         {{{}, QStringLiteral("Print nothing on success: the exit status tells; errors still go to standard error")}}},
        {QStringLiteral("help"),
         QStringLiteral("h"),
         {},
         {{{}, QStringLiteral("Show this help (of COMMAND) and exit")}}},
        {QStringLiteral("version"), QStringLiteral("v"), {}, {{{}, QStringLiteral("Show the version and exit")}}},
    };
    return all;
}

// Expects a parser that has parsed the line already. The first bad value ends the reading, in the
// order of this code and not as typed: "--pass 0 --mode x" reports --mode.
Result<CliOptions> readOptions(const QCommandLineParser& parser)
{
    CliOptions options;
    // value() gives an empty string for an option that is not set, so for the settings, the output
    // folder and the programmer, leaving the option out and giving it an empty value come to the
    // same.
    options.settingsFile = parser.value(QStringLiteral("settings"));
    options.output = valueIfSet(parser, QStringLiteral("output"));
    options.createFolders = parser.isSet(QStringLiteral("create-folders"));
    if (const std::optional<QString> mode = valueIfSet(parser, QStringLiteral("mode"))) {
        options.mode = toInt16(*mode);
        // Without this test a bad id would leave the mode empty, which looks like no --mode at
        // all. Whether the settings hold a mode of that id is not tested here.
        if (!options.mode)
            return unexpected(badModeText(*mode));
    }
    if (const std::optional<QString> pad = valueIfSet(parser, QStringLiteral("pad"))) {
        // Either form is enough: "repeat" sets padRepeat, and 0xFF sets padByte to 255. The word
        // is compared exactly, capitals included.
        options.padRepeat = *pad == QLatin1String("repeat");
        options.padByte = byteFromText(*pad);
        if (!options.padByte && !options.padRepeat)
            return unexpected(QStringLiteral("--pad needs a byte, 0 to 255 or 0x00 to 0xFF, or repeat, not ")
                              + quoted(*pad));
    }
    if (const std::optional<QString> sum = valueIfSet(parser, QStringLiteral("sum"))) {
        options.sum = sumKindFromName(*sum);
        if (!options.sum)
            return unexpected(QStringLiteral("--sum needs byte32, byte16, word16le or word16be, not ") + quoted(*sum));
    }
    if (const std::optional<QString> format = valueIfSet(parser, QStringLiteral("format"))) {
        // Read into a local first, so options.format keeps its default unless the name is a known
        // one.
        const std::optional<LoadFormat> named = loadFormatFromName(*format);
        if (!named)
            return unexpected(QStringLiteral("--format needs binary, ihex or srec, not ") + quoted(*format));
        options.format = *named;
    }
    // Paths are taken as typed; nothing here opens them or looks whether they exist.
    options.datFile = valueIfSet(parser, QStringLiteral("dat"));
    options.outputDir = parser.value(QStringLiteral("output-dir"));
    options.force = parser.isSet(QStringLiteral("force"));
    options.blank = parser.isSet(QStringLiteral("blank"));
    options.byteSwap = parser.isSet(QStringLiteral("byte-swap"));
    if (const std::optional<QString> interleave = valueIfSet(parser, QStringLiteral("interleave"))) {
        options.interleave = interleaveFromName(*interleave);
        // An empty interleave makes layoutFor fall back to the mode's own, so a misspelled layout
        // has to stop here or it would be ignored in silence.
        if (!options.interleave)
            return unexpected(QStringLiteral("--interleave needs 2x8, 2x16 or 4x8, not ") + quoted(*interleave));
    }
    // values() returns every occurrence in the order given, so "--files a --files b" searches both
    // folders. The options read with value() keep the last one: "--mode 1 --mode 2" means mode 2.
    options.fileFolders = parser.values(QStringLiteral("files"));
    options.projectOut = valueIfSet(parser, QStringLiteral("project"));
    options.extractDir = valueIfSet(parser, QStringLiteral("extract"));
    options.json = parser.isSet(QStringLiteral("json"));
    options.quiet = parser.isSet(QStringLiteral("quiet"));
    options.programmer = parser.value(QStringLiteral("programmer"));
    options.device = valueIfSet(parser, QStringLiteral("device"));
    if (const std::optional<QString> pass = valueIfSet(parser, QStringLiteral("pass"))) {
        options.pass = toInt16(*pass);
        // Parts count from 1, so 0 is refused though it is a number. The upper end depends on the
        // mode, which is not known here: "--pass 3" gets through even for a mode of two parts.
        if (!options.pass || *options.pass < 1)
            return unexpected(QStringLiteral("--pass needs the number of a part, 1 or more, not ") + quoted(*pass));
    }
    // Flags are copied as they stand; no combination of them is tested here.
    options.dryRun = parser.isSet(QStringLiteral("dry-run"));
    options.noVerify = parser.isSet(QStringLiteral("no-verify"));
    // This is the option --read, not the command read, which reaches runCli as a positional
    // argument.
    options.readChip = parser.isSet(QStringLiteral("read"));
    return options;
}

}  // namespace quorlix

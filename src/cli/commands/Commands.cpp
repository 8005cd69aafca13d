// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/commands/Commands.h"

namespace quorlix {

// Ties the name of each command to its help texts, the options and number of arguments it accepts,
// and the function that runs it. The table holds only rules that apply to a command in all its
// forms. Those that depend on a combination of options are left to the run function: compile lists
// no required option, and runCompile itself asks for --output when --mode is given. A form of a
// command gets no row of its own either, so verify --read stands under verify and runVerifyRead is
// not named here.
const QList<CommandEntry>& commandTable()
{
    // Built once, on the first call. Entries are filled by position, so a field added to the
    // middle of CommandEntry shifts them all. Option names stand without dashes, and an option has
    // to be added to the usage text and to the list. The two numbers are the fewest and the most
    // arguments: 0, 0 for modes takes none, 0, 1 for map makes the project optional, 1, 1 for
    // identify takes exactly one dump, and 1, -1 for checksum takes one file or more. Adjacent
    // literals join with nothing between them, so a piece that breaks between words needs its own
    // space.
    static const QList<CommandEntry> all = {
        {QStringLiteral("modes"),
         {QStringLiteral("modes [--settings FILE] [--json] [--quiet]")},
         QStringLiteral("List the EPROM modes: id, description, slot count, slot size, switch labels, byte swap "
                        "(swap or -) and interleave (2x8, 2x16, 4x8 or -)."),
         {QStringLiteral("settings"), QStringLiteral("json"), QStringLiteral("quiet")},
         {},
         0,
         0,
         runModes},
        {QStringLiteral("compile"),
         {QStringLiteral("compile PROJECT [--output IMAGE] [--create-folders] [--pad BYTE] [--format FORMAT] "
                         "[--sum KIND] [--byte-swap] [--interleave LAYOUT] [--dat FILE] [--settings FILE] [--json] "
                         "[--quiet]"),
          QStringLiteral("compile --mode ID FILE... --output IMAGE [same options]")},
         QStringLiteral(
             "Check the project's BIN files (or the FILEs, in slot order) and write the image; print "
             "label, file, size, CRC32, SHA-1 and SUM32 (the 32-bit byte sum; --sum chooses another) of "
             "every slot, then path, size, CRC32, SHA-1 and SUM32 of the image. --pad adds \"padded N "
             "bytes, bank CRC32 X\" to every slot line, whose sums stay those of the file (--pad repeat fills a "
             "short file's bank with the file again: \"repeated N times, ...\"); --format ihex "
             "or srec writes a load file, the checksums stay those of the plain image. --output\u00a0- "
             "writes the image to standard output and the lines to standard error. --byte-swap (or the mode's "
             "byteSwap) swaps the two bytes of every 16-bit word as the image is written; --interleave "
             "(or the mode's interleave) writes one image per chip, IMAGE-1.bin the lowest lane, with one "
             "image line each, all or none. The slot lines give the files' checksums, the image lines "
             "those written."),
         {QStringLiteral("settings"), QStringLiteral("output"), QStringLiteral("create-folders"),
          QStringLiteral("mode"), QStringLiteral("pad"), QStringLiteral("format"), QStringLiteral("sum"),
          QStringLiteral("byte-swap"), QStringLiteral("interleave"), QStringLiteral("dat"), QStringLiteral("json"),
          QStringLiteral("quiet")},
         {},
         1,
         -1,
         runCompile},
        {QStringLiteral("split"),
         {QStringLiteral("split IMAGE --mode ID --output-dir DIR [--force] [--format FORMAT] [--sum KIND] "
                         "[--byte-swap] [--dat FILE] [--settings FILE] [--json] [--quiet]"),
          QStringLiteral("split CHIP-1 CHIP-2... --interleave LAYOUT --mode ID --output-dir DIR [same options]")},
         QStringLiteral("Write every bank of an image to a file of its own, NN-LABEL.bin, and print the same lines "
                        "as compile (label, file, size, CRC32, SHA-1, SUM32). --interleave joins the chips' images "
                        "(lowest lane first) before; --byte-swap swaps the two bytes of every 16-bit word of each "
                        "bank as it is written."),
         {QStringLiteral("settings"), QStringLiteral("mode"), QStringLiteral("output-dir"), QStringLiteral("force"),
          QStringLiteral("format"), QStringLiteral("sum"), QStringLiteral("byte-swap"), QStringLiteral("interleave"),
          QStringLiteral("dat"), QStringLiteral("json"), QStringLiteral("quiet")},
         {QStringLiteral("mode"), QStringLiteral("output-dir")},
         1,
         -1,
         runSplit},
        {QStringLiteral("verify"),
         {QStringLiteral("verify DUMP PROJECT [--pad BYTE] [--format FORMAT] [--sum KIND] [--byte-swap] "
                         "[--dat FILE] [--settings FILE] [--json] [--quiet]"),
          QStringLiteral("verify DUMP --mode ID FILE... [same options]"),
          QStringLiteral("verify CHIP-1 CHIP-2... PROJECT --interleave LAYOUT [same options]"),
          QStringLiteral("verify --blank DUMP --mode ID [--format FORMAT] [--settings FILE] [--json] [--quiet]"),
          QStringLiteral("verify --read PROJECT [--programmer NAME] [--device DEVICE] [--pass N] [--dry-run] "
                         "[--sum KIND] [--settings FILE] [--json] [--quiet]"),
          QStringLiteral("verify --read --mode ID FILE... [same options]")},
         QStringLiteral("Compare a chip's read-back dump bank by bank with the slot files; print label, file, match "
                        "or differs, first differing offset in the bank and in the dump, differing bytes, CRC32 of "
                        "the bank and of the file, SUM32 of the bank and of the file (--sum chooses another byte "
                        "sum), and a note that says why a bank differs where its bytes show it (\"holds FILE\", "
                        "\"empty: not programmed\", \"byte-swapped\", a data or address line stuck, a burn stopped "
                        "part-way, not erased, weak programming, shifted), else the differing ranges; then path, "
                        "size, SUM32 and \"N of M banks match\". With --pad BYTE a file shorter than its bank is "
                        "expected followed by BYTE up to the bank's end (as compile --pad builds it; with --pad "
                        "repeat, by the file again); a bank whose "
                        "padding differs says \"padding differs from 0x...\". Exit status 1 when a bank differs. A "
                        "DUMP of - is read from standard input. With --blank, check instead that every bank of the "
                        "dump is blank (0xFF): label, blank or not blank, the first other byte in the bank and in "
                        "the dump, how many bytes are not 0xFF; exit status 1 when one is not. --byte-swap (or the "
                        "mode's byteSwap) expects the files byte-swapped; --interleave (or the mode's) takes one "
                        "dump per chip, lowest lane first, and a bank spans all chips; dumps given in the wrong "
                        "order show as \"lanes swapped\". With --read, the chip is read through the programmer of the "
                        "settings and verified as burn does, with burn's exit statuses."),
         {QStringLiteral("settings"), QStringLiteral("mode"), QStringLiteral("pad"), QStringLiteral("format"),
          QStringLiteral("sum"), QStringLiteral("byte-swap"), QStringLiteral("interleave"), QStringLiteral("dat"),
          QStringLiteral("blank"), QStringLiteral("read"), QStringLiteral("programmer"), QStringLiteral("device"),
          QStringLiteral("pass"), QStringLiteral("dry-run"), QStringLiteral("json"), QStringLiteral("quiet")},
         {},
         1,
         -1,
         runVerify},
        {QStringLiteral("burn"),
         {QStringLiteral("burn PROJECT [--programmer NAME] [--device DEVICE] [--pass N] [--dry-run] [--no-verify] "
                         "[--sum KIND] [--settings FILE] [--json] [--quiet]"),
          QStringLiteral("burn --mode ID FILE... [same options]")},
         QStringLiteral(
             "Compile the project's image (or the FILEs', in slot order) as compile checks it, write it to the "
             "chip with the programmer of the settings (<programmers> in settings.xml; --programmer names one, "
             "else the first), read the chip back into a private file and verify it bank by bank, printing "
             "verify's lines. The programmer's output goes to standard error as it comes. A mode burned in "
             "passes asks on the terminal to set the adapter before each part; --pass N runs one part alone. "
             "--dry-run prints each command, one argument per word quoted for a shell, and runs none. Exit "
             "status 0 burned and verified, 3 the chip reads back wrong, 4 the programmer failed (with its "
             "status and last lines), 2 bad usage, 1 anything else."),
         {QStringLiteral("settings"), QStringLiteral("mode"), QStringLiteral("programmer"), QStringLiteral("device"),
          QStringLiteral("pass"), QStringLiteral("dry-run"), QStringLiteral("no-verify"), QStringLiteral("sum"),
          QStringLiteral("json"), QStringLiteral("quiet")},
         {},
         1,
         -1,
         runBurn},
        {QStringLiteral("read"),
         {QStringLiteral("read --mode ID --output DUMP [--programmer NAME] [--device DEVICE] [--dry-run] "
                         "[--settings FILE] [--quiet]")},
         QStringLiteral("Read the chip of the mode with the programmer of the settings into DUMP, written the safe "
                        "way (the old file stays until the new one is complete). Exit status as burn's."),
         {QStringLiteral("settings"), QStringLiteral("mode"), QStringLiteral("output"), QStringLiteral("programmer"),
          QStringLiteral("device"), QStringLiteral("dry-run"), QStringLiteral("quiet")},
         {QStringLiteral("mode"), QStringLiteral("output")},
         0,
         0,
         runRead},
        {QStringLiteral("checksum"),
         {QStringLiteral("checksum FILE... [--sum KIND] [--dat FILE] [--settings FILE] [--json] [--quiet]")},
         QStringLiteral("Print path, size, CRC32, SHA-1 and SUM32 (the 32-bit byte sum; --sum chooses another) of "
                        "every file; a FILE of - is standard input. Without --dat, the hash list the settings name "
                        "in datFile (as File Details of the window uses it) names the files."),
         {QStringLiteral("settings"), QStringLiteral("sum"), QStringLiteral("dat"), QStringLiteral("json"),
          QStringLiteral("quiet")},
         {},
         1,
         -1,
         runChecksum},
        {QStringLiteral("map"),
         {QStringLiteral("map PROJECT [--settings FILE] [--json] [--quiet]"),
          QStringLiteral("map --mode ID [same options]")},
         QStringLiteral("Print where each switch position's bank stands in the chip: label, first and last address "
                        "(hex, as wide as the image needs), size, and with a project the slot's file."),
         {QStringLiteral("settings"), QStringLiteral("mode"), QStringLiteral("json"), QStringLiteral("quiet")},
         {},
         0,
         1,
         runMap},
        {QStringLiteral("identify"),
         {QStringLiteral("identify DUMP [--dat FILE] [--files DIR]... [--project OUT.xml] [--extract DIR] "
                         "[--settings FILE] [--json] [--quiet]")},
         QStringLiteral("Name every bank of a chip's dump in every EPROM mode whose image has its size, as read and "
                        "byte-swapped, from the hash list (--dat, else the settings' datFile) and the files under "
                        "--files: a bank is a known file, a known file byte-swapped, a shorter one repeated to fill "
                        "it, or erased. The readings come best first (most banks named): a line \"mode ID, "
                        "description, reading, N of M banks named\", then label, name (or \"unknown\"), how it was "
                        "found and CRC32 of every bank. --project writes a project of the best reading with the "
                        "files found, --extract writes the banks no file gives back into DIR (NN-LABEL.bin, as split "
                        "names them) and into that project: compiled, it gives the dump back. Exit status 1 when a "
                        "bank of the best reading is not named, or no mode fits."),
         {QStringLiteral("settings"), QStringLiteral("dat"), QStringLiteral("files"), QStringLiteral("project"),
          QStringLiteral("extract"), QStringLiteral("json"), QStringLiteral("quiet")},
         {},
         1,
         1,
         runIdentify},
    };
    // A reference to the static list, so callers share one table without a copy and may keep
    // references to its entries while the program runs. The list is const, so nobody can reorder
    // it, and its order is the order of the help.
    return all;
}

}  // namespace quorlix

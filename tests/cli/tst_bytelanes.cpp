// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "CliRun.h"
#include "TestSupport.h"

#include "core/ByteLayout.h"
#include "model/ByteLanes.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace quorlix;

namespace {

// Mode 1 holds its banks as given; mode 2 says byteSwap and 2x8 itself; mode 3 has slots of an odd
// size; mode 4 has slots of 6 bytes, a multiple of 2 but not of 4.
QByteArray settingsXml(int binCount, int binFileSize)
{
    // The arguments reach modes 1 and 2 only. Modes 3 and 4 keep their two slots of 7 and 6 bytes
    // whatever is asked for.
    SettingsXml settings;
    QStringList labels;
    for (int i = 0; i < binCount; ++i)
        labels.append(QString::number(i));
    settings.modes = {
        {1, QStringLiteral("plain"), binCount, binFileSize, labels.join(u',')},
        {2, QStringLiteral("swapped pair"), binCount, binFileSize, labels.join(u',')},
        {3, QStringLiteral("odd"), 2, 7, QStringLiteral("a,b")},
        {4, QStringLiteral("six"), 2, 6, QStringLiteral("a,b")},
    };
    // The two elements go in as text right after mode 2's opening tag. The tag must be written
    // exactly like this, or the replacement finds nothing and mode 2 stays as plain as mode 1.
    return settings.toXml().replace("<epromMode id=\"2\">",
                                    "<epromMode id=\"2\"><byteSwap>1</byteSwap><interleave>2x8</interleave>");
}

QByteArray randomBytes(qsizetype size)
{
    // The bytes are left unset because the loop fills every one of them.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// srec_cat's -split arguments for chip (0 = lowest lane) of a layout: every multiple bytes, width of
// them from offset.
QStringList srecSplit(const ByteLayout& layout, int chip)
{
    // A round is the stretch in which each chip gets one lane. For chip 2 of 4x8 the numbers are
    // 4, 2, 1, and for chip 1 of 2x16 they are 4, 2, 2: two bytes of every four, from the third
    // on.
    const int round = layout.chips() * layout.laneWidth();
    return {QStringLiteral("-split"), QString::number(round), QString::number(chip * layout.laneWidth()),
            QString::number(layout.laneWidth())};
}

}  // namespace

// Checks byte swap and interleaving against an outside judge, SRecord's srec_cat, and against the
// program's own commands. writeSlots makes random slot files, the settings and the plain image.
// compile then writes one image for each chip, srec_cat makes the same from the plain image, and
// verify and split have to lead back to the slot files. Other tests cover the lane functions on
// memory buffers, the naming of chip images, sizes that do not fit a layout, and the notes verify
// gives on a wrong swap or order.
class tst_ByteLanes final : public QObject {
    Q_OBJECT

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    CliRun cli(QStringList arguments) const
    {
        // The settings file must be there already. writeSlots writes it, so tests call that before
        // any command.
        arguments << QStringLiteral("--settings") << path(QStringLiteral("settings.xml"));
        return runCliInProcess(arguments, m_dir->path());
    }
    // Runs SRecord's srec_cat in the test folder; its standard error when it fails.
    QString srecCat(const QStringList& arguments) const
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
        // A missing srec_cat comes back as an error and so fails the test. It is not skipped,
        // since the comparison is the point of the test.
        if (program.isEmpty())
            return QStringLiteral("srec_cat (Debian package srecord) is needed");
        QProcess process;
        process.setWorkingDirectory(m_dir->path());
        process.start(program, arguments);
        // The wait also gives false when the program did not start or took longer than 30 seconds.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return QStringLiteral("srec_cat failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        // An empty text means success, which callers test with isEmpty.
        return {};
    }
    // The slot files s0.bin ... of random bytes and the settings for them; their names.
    QStringList writeSlots(int binCount, int binFileSize, QByteArray& image) const
    {
        // Every test's settings come from here, so some tests call this function mainly for this
        // file.
        writeFile(m_dir->path(), QStringLiteral("settings.xml"), settingsXml(binCount, binFileSize));
        QStringList files;
        // image is set to the slots one after another, neither swapped nor interleaved: the
        // reference for everything that compile writes.
        image.clear();
        for (int i = 0; i < binCount; ++i) {
            const QByteArray bytes = randomBytes(binFileSize);
            image += bytes;
            files.append(writeFile(m_dir->path(), QStringLiteral("s%1.bin").arg(i), bytes));
        }
        return files;
    }

    std::unique_ptr<TemporaryFolder> m_dir;

private slots:
    // A new folder for each row, so images and a banks folder from an earlier layout cannot be
    // mistaken for this row's.
    void init()
    {
        m_dir = std::make_unique<TemporaryFolder>();
        QVERIFY(m_dir->isValid());
    }

    void layouts_data()
    {
        QTest::addColumn<QString>("interleave");  // "" for none
        QTest::addColumn<bool>("byteSwap");
        QTest::addColumn<int>("binCount");
        QTest::addColumn<int>("binFileSize");
        for (const QString interleave : {"", "2x8", "2x16", "4x8"}) {
            for (const bool swap : {false, true}) {
                // With neither a swap nor an interleave there is no layout to test. That leaves 7
                // layouts, and with 4 sizes each, 28 rows.
                if (interleave.isEmpty() && !swap)
                    continue;
                // One round, a few, a block that does not end on the engine's block boundary, and
                // banks larger than one block.
                for (const auto& [count, size] : {std::pair{1, 4}, {3, 12}, {2, 4100}, {2, 300 * 1024}}) {
                    const QString name = QStringLiteral("%1%2 %3 x %4")
                                             .arg(interleave.isEmpty() ? QStringLiteral("no interleave") : interleave,
                                                  swap ? QStringLiteral(" swapped") : QString())
                                             .arg(count)
                                             .arg(size);
                    QTest::newRow(qPrintable(name)) << interleave << swap << count << size;
                }
            }
        }
    }

    // compile writes what srec_cat makes of the same image; verify finds every bank of those chip
    // images matching, split gives back the slot files, and srec_cat joins the chips back into the
    // image.
    void layouts()
    {
        QFETCH(QString, interleave);
        QFETCH(bool, byteSwap);
        QFETCH(int, binCount);
        QFETCH(int, binFileSize);
        // The name is looked up without a check for failure, so a row may use only names that
        // interleaveFromName knows.
        const ByteLayout layout{byteSwap, interleave.isEmpty() ? Interleave::None : *interleaveFromName(interleave)};
        QByteArray image;
        const QStringList files = writeSlots(binCount, binFileSize, image);
        writeFile(m_dir->path(), QStringLiteral("image.bin"), image);
        QStringList options;
        if (byteSwap)
            options << QStringLiteral("--byte-swap");
        if (!interleave.isEmpty())
            options << QStringLiteral("--interleave") << interleave;

        const CliRun compiled =
            cli(QStringList{QStringLiteral("compile"), QStringLiteral("--mode"), QStringLiteral("1")} + files
                + QStringList{QStringLiteral("--output"), path(QStringLiteral("rom.bin"))} + options);
        QVERIFY2(compiled.status == CliStatus::Done, qPrintable(compiled.err));
        const QStringList lines = compiled.out.split(u'\n', Qt::SkipEmptyParts);
        // First a line for each slot, then one for each chip image. The image line of a chip is
        // therefore found at binCount + chip.
        QCOMPARE(lines.size(), binCount + layout.chips());

        QStringList chips;
        for (int chip = 0; chip < layout.chips(); ++chip) {
            // Lanes count from 0 here, chip names from 1. With a single chip the name stays
            // rom.bin.
            const QString chipName = chipImagePath(QStringLiteral("rom.bin"), chip + 1, layout.chips());
            chips.append(path(chipName));
            QStringList arguments{QStringLiteral("image.bin"), QStringLiteral("-binary")};
            // srec_cat applies its filters in the order given, so the swap has to come before the
            // split, as it does in compile. For 2x8 the bytes ABCD become BADC, and the lowest
            // chip gets B and D.
            if (byteSwap)
                arguments << QStringLiteral("-byte-swap") << QStringLiteral("2");
            if (layout.chips() > 1)
                arguments << srecSplit(layout, chip);
            arguments << QStringLiteral("-o") << QStringLiteral("expected.bin") << QStringLiteral("-binary");
            const QString failed = srecCat(arguments);
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            const QByteArray written = readAll(path(chipName));
            // Checked before the contents, so that a short or long image is reported with its
            // numbers.
            QCOMPARE(written.size(), image.size() / layout.chips());
            QVERIFY2(written == readAll(path(QStringLiteral("expected.bin"))), qPrintable(chipName));
            // Its image line gives the bytes written.
            QVERIFY2(lines[binCount + chip].startsWith(path(chipName) + u'\t' + QString::number(written.size())),
                     qPrintable(lines[binCount + chip]));
        }
        // The slot lines keep the files' checksums: those of an unswapped compile.
        const CliRun plain = cli(QStringList{QStringLiteral("compile"), QStringLiteral("--mode"), QStringLiteral("1")}
                                 + files + QStringList{QStringLiteral("--output"), path(QStringLiteral("plain.bin"))});
        // The sums in the slot lines are those of the files, so neither the swap nor the
        // interleave may change them.
        QCOMPARE(compiled.out.split(u'\n').first(binCount), plain.out.split(u'\n').first(binCount));

        if (layout.chips() > 1) {
            // srec_cat joins the lanes back into the image as written.
            QStringList join;
            // -unsplit takes the same three numbers as -split, so only the option's name is
            // dropped from srecSplit's list.
            for (int chip = 0; chip < layout.chips(); ++chip)
                join << chips[chip] << QStringLiteral("-binary") << QStringLiteral("-unsplit")
                     << srecSplit(layout, chip).mid(1);
            join << QStringLiteral("-o") << QStringLiteral("joined.bin") << QStringLiteral("-binary");
            const QString failed = srecCat(join);
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            // Joining undoes the interleave alone. The result is still byte-swapped where the row
            // asked for it, and a second swap of the pairs brings the original order back.
            QByteArray unswapped = readAll(path(QStringLiteral("joined.bin")));
            if (byteSwap)
                swapBytePairs({unswapped.data(), std::size_t(unswapped.size())});
            QVERIFY(unswapped == image);
        }

        // The dumps stand before the slot files, lowest lane first. verify tells the two kinds
        // apart by their place, with the layout giving the number of dumps.
        const CliRun verified = cli(QStringList{QStringLiteral("verify")} + chips
                                    + QStringList{QStringLiteral("--mode"), QStringLiteral("1")} + files + options);
        QVERIFY2(verified.status == CliStatus::Done, qPrintable(verified.out + verified.err));
        QVERIFY2(verified.out.contains(QStringLiteral("%1 of %1 banks match").arg(binCount)), qPrintable(verified.out));

        const CliRun split = cli(QStringList{QStringLiteral("split")} + chips
                                 + QStringList{QStringLiteral("--mode"), QStringLiteral("1"),
                                               QStringLiteral("--output-dir"), path(QStringLiteral("banks"))}
                                 + options);
        QVERIFY2(split.status == CliStatus::Done, qPrintable(split.err));
        // Each name begins with the two-digit bank number, so sorting by name puts the banks in
        // slot order and banks[i] belongs to files[i].
        const QStringList banks = QDir(path(QStringLiteral("banks"))).entryList(QDir::Files, QDir::Name);
        QCOMPARE(banks.size(), binCount);
        for (int i = 0; i < binCount; ++i)
            QVERIFY2(readAll(path(QStringLiteral("banks/") + banks[i])) == readAll(files[i]), qPrintable(banks[i]));
        // Only with one chip do both commands speak of the same single file, whose line can be
        // compared. The first field, the path, is cut off before that.
        if (layout.chips() == 1) {
            // Its image line gives the sums of the image it read: those compile gave of the image it wrote.
            const auto sumsOf = [](const QString& line) { return line.section(u'\t', 1); };
            QCOMPARE(sumsOf(split.out.split(u'\n', Qt::SkipEmptyParts).last()), sumsOf(lines.last()));
        }
    }

    void bufferRoundTrip_data()
    {
        QTest::addColumn<int>("swap");
        QTest::addColumn<int>("interleave");
        // Counts through the enum by number. This needs the values to follow each other from 0,
        // with FourByEight as the last.
        for (int interleave = 0; interleave <= int(Interleave::FourByEight); ++interleave) {
            for (const int swap : {0, 1})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(interleave).arg(swap))) << swap << interleave;
        }
    }

    // Join undoes split, and the lowest lane takes the first bytes.
    void bufferRoundTrip()
    {
        QFETCH(int, swap);
        QFETCH(int, interleave);
        const ByteLayout layout{swap != 0, Interleave(interleave)};
        // 16 bytes are a whole number of rounds in every layout, whose rounds are at most 4 bytes
        // long.
        const QByteArray image("ABCDEFGHIJKLMNOP");
        std::vector<QByteArray> chips(std::size_t(layout.chips()), QByteArray(image.size() / layout.chips(), '\0'));
        std::vector<char*> out;
        std::vector<const char*> in;
        // The arrays made from one value still share a buffer. data() gives the array a buffer of
        // its own, so it has to come before constData(): taken first, the reading pointer could be
        // left on the shared buffer and miss what splitLanes writes.
        for (QByteArray& chip : chips) {
            out.push_back(chip.data());
            in.push_back(chip.constData());
        }
        splitLanes({image.constData(), std::size_t(image.size())}, layout, out);
        // The swap turns AB into BA before the lanes are dealt out, so the lowest chip starts with
        // B. This holds for every interleave, as lane 0 always opens the round.
        const char first = swap ? 'B' : 'A';
        QCOMPARE(chips[0].front(), first);
        QByteArray joined(image.size(), '\0');
        // The pointers go in lowest lane first, in the order splitLanes filled them.
        joinLanes(in, layout, {joined.data(), std::size_t(joined.size())});
        QCOMPARE(joined, image);
    }

    void chipImagePath_namesEachChip_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("second");
        QTest::newRow("extension") << "/a/rom.bin"
                                   << "/a/rom-2.bin";
        QTest::newRow("none") << "/a/rom"
                              << "/a/rom-2";
        // Only a dot in the file name can start an extension. This one belongs to the folder, so
        // the number goes at the end.
        QTest::newRow("dot in the folder") << "/a.d/rom"
                                           << "/a.d/rom-2";
        // A dot at the start marks a hidden file and is not taken as an extension either.
        QTest::newRow("leading dot") << "/a/.rom"
                                     << "/a/.rom-2";
        // With several dots, the number goes before the last.
        QTest::newRow("two dots") << "rom.v1.bin"
                                  << "rom.v1-2.bin";
    }

    void chipImagePath_namesEachChip()
    {
        QFETCH(QString, path);
        QFETCH(QString, second);
        QCOMPARE(chipImagePath(path, 2, 2), second);
        // A single image needs no number and keeps the path as given.
        QCOMPARE(chipImagePath(path, 1, 1), path);
    }

    void unfitSlotSize_isRefused_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("odd, swapped") << "3" << QStringList{"--byte-swap"} << "7 bytes long, an odd size";
        // 2x8 deals out rounds of 2 bytes, and 7 would leave one over.
        QTest::newRow("odd, 2x8") << "3" << QStringList{"--interleave", "2x8"} << "not a multiple of 2";
        QTest::newRow("6 bytes, 4x8") << "4" << QStringList{"--interleave", "4x8"} << "not a multiple of 4";
        // Two lanes of 2 bytes make a round of 4. A slot of 6 bytes is even, and so fit for a
        // swap, but ends in the middle of a round.
        QTest::newRow("6 bytes, 2x16") << "4" << QStringList{"--interleave", "2x16"} << "not a multiple of 4";
    }

    // A slot size that the layout cannot take is refused before anything is written, by each command.
    void unfitSlotSize_isRefused()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        QByteArray image;
        // Needed for the settings file only. Its two slot files and the image are not used, as
        // modes 3 and 4 have slot sizes of their own.
        writeSlots(2, 4, image);
        // The files fit their mode exactly, so only the layout can be the reason for the refusal.
        const qsizetype size = mode == QLatin1String("3") ? 7 : 6;
        const QStringList files{writeFile(m_dir->path(), QStringLiteral("x.bin"), QByteArray(size, 'x')),
                                writeFile(m_dir->path(), QStringLiteral("y.bin"), QByteArray(size, 'y'))};
        const CliRun compiled =
            cli(QStringList{QStringLiteral("compile"), QStringLiteral("--mode"), mode} + files
                + QStringList{QStringLiteral("--output"), path(QStringLiteral("rom.bin"))} + options);
        QCOMPARE(compiled.status, CliStatus::Failed);
        QVERIFY2(compiled.err.contains(message), qPrintable(compiled.err));
        // The pattern finds rom.bin as well as numbered chip images, and hidden files are listed
        // too.
        QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("rom*")}, QDir::Files | QDir::Hidden), QStringList{});
        // A swap alone keeps to one chip, so verify and split can be tried with a single dump. The
        // interleaved rows would need one for each chip.
        if (options.first() == QLatin1String("--byte-swap")) {
            writeFile(m_dir->path(), QStringLiteral("dump.bin"), QByteArray(2 * size, 'x'));
            const CliRun verified = cli(
                QStringList{QStringLiteral("verify"), path(QStringLiteral("dump.bin")), QStringLiteral("--mode"), mode}
                + files + options);
            QCOMPARE(verified.status, CliStatus::Failed);
            QVERIFY2(verified.err.contains(message), qPrintable(verified.err));
            const CliRun split =
                cli({QStringLiteral("split"), path(QStringLiteral("dump.bin")), QStringLiteral("--mode"), mode,
                     QStringLiteral("--output-dir"), path(QStringLiteral("banks")), QStringLiteral("--byte-swap")});
            QCOMPARE(split.status, CliStatus::Failed);
            QVERIFY2(split.err.contains(message), qPrintable(split.err));
            // The refusal comes before split makes its output folder.
            QVERIFY(!QDir(path(QStringLiteral("banks"))).exists());
        }
    }

    // A mode's byteSwap and interleave work without the options, and modes shows them.
    void modeLayout_isFollowedAndListed()
    {
        QByteArray image;
        const QStringList files = writeSlots(2, 8, image);
        const CliRun compiled =
            cli(QStringList{QStringLiteral("compile"), QStringLiteral("--mode"), QStringLiteral("2")} + files
                + QStringList{QStringLiteral("--output"), path(QStringLiteral("rom.bin"))});
        QVERIFY2(compiled.status == CliStatus::Done, qPrintable(compiled.err));
        QByteArray even;
        // Collects bytes 1, 3, 5 and so on up to 15. The swap puts byte 1 in front of byte 0, and
        // of each pair the lowest lane takes the front one.
        for (qsizetype i = 1; i < image.size(); i += 2)
            even += image[i];  // swapped first: the lowest lane gets the odd bytes
        QCOMPARE(readAll(path(QStringLiteral("rom-1.bin"))), even);
        // With --json the chips' images are a list, lowest lane first.
        const QJsonObject compiledJson =
            QJsonDocument::fromJson(
                cli(QStringList{QStringLiteral("compile"), QStringLiteral("--mode"), QStringLiteral("2")} + files
                    + QStringList{QStringLiteral("--output"), path(QStringLiteral("rom.bin")),
                                  QStringLiteral("--json")})
                    .out.toUtf8())
                .object();
        const QJsonArray images = compiledJson[QStringLiteral("images")].toArray();
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[1].toObject()[QStringLiteral("path")].toString(), path(QStringLiteral("rom-2.bin")));
        // Two slots of 8 bytes make 16, half of them for each chip.
        QCOMPARE(images[1].toObject()[QStringLiteral("size")].toInt(), 8);
        // Several chips are reported under images alone, without the key image beside it.
        QVERIFY(!compiledJson.contains(QStringLiteral("image")));

        const CliRun modes = cli({QStringLiteral("modes")});
        // Mode 1 shows a dash for each of the two settings, mode 2 their values.
        QVERIFY2(modes.out.contains(QStringLiteral("\t0,1\t-\t-\n")), qPrintable(modes.out));
        QVERIFY2(modes.out.contains(QStringLiteral("\t0,1\tswap\t2x8\n")), qPrintable(modes.out));
        const QJsonArray json =
            QJsonDocument::fromJson(cli({QStringLiteral("modes"), QStringLiteral("--json")}).out.toUtf8())
                .object()[QStringLiteral("modes")]
                .toArray();
        QCOMPARE(json[1].toObject()[QStringLiteral("byteSwap")].toBool(), true);
        QCOMPARE(json[1].toObject()[QStringLiteral("interleave")].toString(), QStringLiteral("2x8"));
        // A mode without an interleave gives null in JSON, where the text has the dash.
        QVERIFY(json[0].toObject()[QStringLiteral("interleave")].isNull());
    }

    void diagnosis_data()
    {
        QTest::addColumn<QString>("interleave");
        // The first flag says how the chip was burned, the second what verify is told. A row with
        // two different values describes a wrong swap, one with equal values a wrong order of the
        // dumps.
        QTest::addColumn<bool>("compiledSwapped");
        QTest::addColumn<bool>("verifiedSwapped");
        QTest::addColumn<bool>("reversed");  // the dumps given highest lane first
        QTest::addColumn<QString>("note");
        QTest::newRow("burned swapped, verified plain")
            << "" << true << false << false << "byte-swapped: set the programmer's byte swap";
        QTest::newRow("burned plain, verified with --byte-swap")
            << "" << false << true << false << "byte-swapped: burned without the byte swap that was asked for";
        // With lanes of one byte, exchanging two chips has the same effect as swapping each pair
        // of bytes: AB becomes BA either way. The note therefore names both causes.
        QTest::newRow("2x8, lanes reversed")
            << "2x8" << false << false << true
            << "lanes swapped: the dumps fit in the order 2,1, the same bytes as a byte swap";
        // Here the lanes are two bytes wide, so ABCD would become CDAB. No byte swap does that,
        // and the note gives the order alone.
        QTest::newRow("2x16, lanes reversed")
            << "2x16" << false << false << true << "lanes swapped: the dumps fit in the order 2,1";
        // The dumps are swapped as expected, so only their order is at fault, and the note has to
        // list all four places.
        QTest::newRow("4x8 swapped, lanes reversed")
            << "4x8" << true << true << true << "lanes swapped: the dumps fit in the order 4,3,2,1";
        QTest::newRow("2x16 burned plain, verified with --byte-swap")
            << "2x16" << false << true << false << "byte-swapped: burned without the byte swap that was asked for";
    }

    // verify tells a byte swap whether or not --byte-swap was given, and chip dumps in the wrong order.
    void diagnosis()
    {
        QFETCH(QString, interleave);
        QFETCH(bool, compiledSwapped);
        QFETCH(bool, verifiedSwapped);
        QFETCH(bool, reversed);
        QFETCH(QString, note);
        QByteArray image;
        // Mode 1 has no layout of its own, so both commands follow only the options given here.
        const QStringList files = writeSlots(2, 16, image);
        QStringList layout;
        if (!interleave.isEmpty())
            layout << QStringLiteral("--interleave") << interleave;
        const QStringList swap{QStringLiteral("--byte-swap")};
        const CliRun compiled =
            cli(QStringList{QStringLiteral("compile"), QStringLiteral("--mode"), QStringLiteral("1")} + files
                + QStringList{QStringLiteral("--output"), path(QStringLiteral("rom.bin"))} + layout
                + (compiledSwapped ? swap : QStringList{}));
        QVERIFY2(compiled.status == CliStatus::Done, qPrintable(compiled.err));
        QStringList dumps;
        // Worked out from the row's text, as the names of the images depend on how many chips
        // there are.
        const int chips = interleave.isEmpty() ? 1 : interleave == QLatin1String("4x8") ? 4 : 2;
        for (int chip = 1; chip <= chips; ++chip)
            dumps.append(path(chipImagePath(QStringLiteral("rom.bin"), chip, chips)));
        if (reversed)
            std::reverse(dumps.begin(), dumps.end());
        const CliRun verified = cli(QStringList{QStringLiteral("verify")} + dumps
                                    + QStringList{QStringLiteral("--mode"), QStringLiteral("1")} + files + layout
                                    + (verifiedSwapped ? swap : QStringList{}));
        // A difference found in dump files gives Failed.
        QCOMPARE(verified.status, CliStatus::Failed);
        const QStringList lines = verified.out.split(u'\n', Qt::SkipEmptyParts);
        // value gives an empty text for a missing line, so short output fails the check instead of
        // reading past the end. Both banks must carry the note, as the fault lies in the whole
        // chip.
        QVERIFY2(lines.value(0).endsWith(u'\t' + note), qPrintable(verified.out));
        QVERIFY2(lines.value(1).endsWith(u'\t' + note), qPrintable(verified.out));
    }

    // A project of a mode that swaps and interleaves: compile writes the chips' images, verify takes
    // their dumps before the project with no option, and split gives the files back.
    void projectOfLaidOutMode_roundTrips()
    {
        QByteArray image;
        ProjectXml project;
        // Mode 2 brings the swap and the 2x8 interleave, which is why no command below names
        // either.
        project.epromMode = 2;
        project.binFiles = writeSlots(2, 8, image);
        // The project names one file. As the mode has two chips, the numbered names are made from
        // it.
        project.destinationBIN = path(QStringLiteral("rom.bin"));
        const QString projectFile = writeFile(m_dir->path(), QStringLiteral("p.xml"), project.toXml());
        const CliRun compiled = cli({QStringLiteral("compile"), projectFile});
        QVERIFY2(compiled.status == CliStatus::Done, qPrintable(compiled.err));
        const QStringList chips{path(QStringLiteral("rom-1.bin")), path(QStringLiteral("rom-2.bin"))};
        // The mode in the project gives the number of chips, so the first two arguments are taken
        // as dumps and the last as the project.
        const CliRun matched = cli(QStringList{QStringLiteral("verify")} + chips + QStringList{projectFile});
        QVERIFY2(matched.status == CliStatus::Done, qPrintable(matched.out + matched.err));
        // split is not given the project and so has to be told the mode.
        const CliRun split = cli(QStringList{QStringLiteral("split")} + chips
                                 + QStringList{QStringLiteral("--mode"), QStringLiteral("2"),
                                               QStringLiteral("--output-dir"), path(QStringLiteral("banks"))});
        QVERIFY2(split.status == CliStatus::Done, qPrintable(split.err));
        // Bank 0 with label 0 and bank 1 with label 1 together must give the plain image, with the
        // swap and the interleave both undone.
        QCOMPARE(readAll(path(QStringLiteral("banks/00-0.bin"))) + readAll(path(QStringLiteral("banks/01-1.bin"))),
                 image);
    }

    // A short file padded up works through a layout as without one: the slot lines give the file and
    // its padded bank as a plain compile does, and verify with the same options finds every bank.
    void paddedFile_throughALayout()
    {
        QByteArray image;
        QStringList files = writeSlots(2, 16, image);
        // 7 bytes in a slot of 16. An odd length could not be swapped as it is, but the file is
        // first filled with nine bytes of 0xFF, and the layout works on the full slot.
        files[0] = writeFile(m_dir->path(), QStringLiteral("short.bin"), QByteArray("0123456"));
        const QStringList pad{QStringLiteral("--pad"), QStringLiteral("0xFF")};
        const QStringList layout{QStringLiteral("--interleave"), QStringLiteral("2x8"), QStringLiteral("--byte-swap")};
        const QStringList mode{QStringLiteral("--mode"), QStringLiteral("1")};
        const CliRun plain = cli(QStringList{QStringLiteral("compile")} + mode + files
                                 + QStringList{QStringLiteral("--output"), path(QStringLiteral("plain.bin"))} + pad);
        const CliRun laidOut =
            cli(QStringList{QStringLiteral("compile")} + mode + files
                + QStringList{QStringLiteral("--output"), path(QStringLiteral("rom.bin"))} + pad + layout);
        QVERIFY2(laidOut.status == CliStatus::Done, qPrintable(laidOut.err));
        // The two slot lines must be the same with and without the layout. Only the image lines
        // after them may differ.
        QCOMPARE(laidOut.out.split(u'\n').first(2), plain.out.split(u'\n').first(2));
        // verify gets the short file again, so it has to pad it in the same way before it
        // compares.
        const CliRun verified = cli(
            QStringList{QStringLiteral("verify"), path(QStringLiteral("rom-1.bin")), path(QStringLiteral("rom-2.bin"))}
            + mode + files + pad + layout);
        QVERIFY2(verified.status == CliStatus::Done, qPrintable(verified.out + verified.err));
    }

    void verify_needsOneDumpPerChip()
    {
        QByteArray image;
        const QStringList files = writeSlots(2, 8, image);
        writeFile(m_dir->path(), QStringLiteral("dump.bin"), image);
        // One dump and two slot files are given, where mode 2 needs two dumps in front. The dump
        // holds the whole image, but its size does not make up for the missing argument: the call
        // is refused as wrong usage.
        const CliRun run = cli(QStringList{QStringLiteral("verify"), path(QStringLiteral("dump.bin")),
                                           QStringLiteral("--mode"), QStringLiteral("2")}
                               + files);
        QCOMPARE(run.status, CliStatus::BadUsage);
        QVERIFY2(run.err.contains(QStringLiteral("the first 2 arguments are the chips' dumps")), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(tst_ByteLanes)
#include "tst_bytelanes.moc"

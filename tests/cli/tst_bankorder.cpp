// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "FixtureCli.h"
#include "TestSupport.h"

#include "cli/CliCommands.h"
#include "compile/CompileSetup.h"
#include "core/SettingsReader.h"

#include <QDir>

using namespace quorlix;

namespace {

// Runs the command-line program on a four-slot fixture whose modes store the slots in another
// order than they are listed, and checks that compile, verify, split and map all follow that
// order. Slot files are handed over in slot order, so any reordering in an image comes from the
// mode. A new FixtureCli before each data row keeps one row's files from the next. The last tests
// read the settings directly, to check the order given to a compile request and the refusal of a
// bad one.
constexpr int kBankSize = 16;

// Indexed by slot, not by bank: bank i carries kLabels[order[i]], so with the order 3,2,1,0 bank 0
// is labelled 11.
const QStringList kLabels{"00", "01", "10", "11"};

}  // namespace

class tst_BankOrder final : public QObject {
    Q_OBJECT

private:
    QStringList writeSlots() const
    {
        QStringList files;
        for (int i = 0; i < 4; ++i)
            files.append(m_cli->write(QStringLiteral("s%1.bin").arg(i), numberedBank(i)));
        return files;
    }

    std::unique_ptr<FixtureCli> m_cli;

private slots:
    void init()
    {
        m_cli = std::make_unique<FixtureCli>(QStringLiteral("bankorder/settings.xml"));
        QVERIFY(m_cli->isValid());
    }

    // compile puts slot order[i]'s file into bank i, verify finds every bank its own, split names each
    // bank by its slot's label, map puts each slot where its bank stands.
    void bankOrder_roundTrips_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QList<int>>("order");
        // order[i] is the slot that bank i holds, here 3 - i.
        QTest::newRow("inverted") << "7" << QList<int>{3, 2, 1, 0};
        // Flipping the lowest bit of the bank number swaps neighbours: 0 with 1, and 2 with 3.
        QTest::newRow("lowest line inverted") << "8" << QList<int>{1, 0, 3, 2};
    }
    void bankOrder_roundTrips()
    {
        QFETCH(QString, mode);
        QFETCH(QList<int>, order);
        const QStringList files = writeSlots();
        const CliRun compiled = m_cli->run(QStringList{"compile", "--mode", mode} + files
                                           + QStringList{"--output", m_cli->path("image.bin")});
        QVERIFY2(compiled.status == CliStatus::Done, qPrintable(compiled.err));
        QByteArray image;
        // The expected image is built from the row's order alone: for 3,2,1,0 it starts with the
        // 16 bytes of slot 3.
        for (const int slot : order)
            image += numberedBank(slot);
        QCOMPARE(readAll(m_cli->path("image.bin")), image);

        const CliRun verified = m_cli->run(QStringList{"verify", m_cli->path("image.bin"), "--mode", mode} + files);
        QVERIFY2(verified.status == CliStatus::Done, qPrintable(verified.out + verified.err));
        QVERIFY(verified.out.endsWith("4 of 4 banks match\n"));

        // split is given no slot files, so the labels in its file names can come only from the
        // mode. With 3,2,1,0 bank 1 holds slot 2 and becomes 01-10.bin.
        const CliRun split =
            m_cli->run({"split", m_cli->path("image.bin"), "--mode", mode, "--output-dir", m_cli->path("banks")});
        QVERIFY2(split.status == CliStatus::Done, qPrintable(split.err));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(readAll(m_cli->path(
                         QStringLiteral("banks/%1-%2.bin").arg(i, 2, 10, QChar(u'0')).arg(kLabels[order[i]]))),
                     numberedBank(order[i]));

        const QStringList map = m_cli->run({"map", "--mode", mode}).out.split(u'\n');
        for (int slot = 0; slot < 4; ++slot) {
            // order runs by bank, so a slot's bank is the place where its number stands: in
            // 3,2,1,0 slot 0 stands at 3, and 3 * 16 = 48 gives 0x30.
            const int at = int(order.indexOf(slot)) * kBankSize;
            const QString first = QStringLiteral("0x") + QString::number(at, 16).rightJustified(2, u'0').toUpper();
            // The tab after the address makes the whole field count, not just its first digits.
            QVERIFY2(map[slot].startsWith(kLabels[slot] + u'\t' + first + u'\t'), qPrintable(map[slot]));
        }
    }

    // The blank check names each bank by the label of the slot it holds.
    void blankCheck_labelsTheBanksInBankOrder()
    {
        // Bank 0 alone has contents. Mode 7 keeps slot 3 there, so the first line says 11 although
        // the bytes are numberedBank(0).
        const QString dump = m_cli->write("dump.bin", numberedBank(0) + QByteArray(3 * kBankSize, char(0xFF)));
        const QStringList lines = m_cli->run({"verify", "--blank", dump, "--mode", "7"}).out.split(u'\n');
        QCOMPARE(lines[0], QStringLiteral("11\tnot blank\t0x0\t0x0\t16"));
        QCOMPARE(lines[3], QStringLiteral("00\tblank\t-\t-\t0"));
    }

    // The window compiles through the same request: its slots in the mode's bank order.
    void compileRequest_takesTheSlotsInBankOrder()
    {
        const Settings settings = readSettings(fixturePath("bankorder/settings.xml"), m_cli->folder());
        QCOMPARE(settings.outcome, Settings::Outcome::Read);
        QList<CompileSlot> slotFiles;
        for (int i = 0; i < 5; ++i)  // the fifth, past binCount, is a hidden slot
            slotFiles.append(CompileSlot(QString::number(i), QStringLiteral("/f%1.bin").arg(i)));
        QStringList order;
        // The loop binds the member itself, which keeps a request returned by value alive until
        // the loop ends.
        for (const CompileSlot& slot : compileRequest(settings.listed()[1], slotFiles, {}, {}, {}).slotFiles)
            order.append(slot.switchPosition);
        // The four slots of the mode swap in pairs, and the hidden fifth stays last because the
        // bank order does not cover it.
        QCOMPARE(order, (QStringList{"1", "0", "3", "2", "4"}));
    }

    // A bankOrder that is not every switch position once is a bad value of its mode.
    void bankOrder_notAPermutation_isRefused_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("a position twice") << "0,1,1,2";
        QTest::newRow("too few") << "0,1,2";
        QTest::newRow("past the last") << "0,1,2,4";
        QTest::newRow("negative") << "0,1,2,-3";
        QTest::newRow("no numbers") << "a,b,c,d";
    }
    void bankOrder_notAPermutation_isRefused()
    {
        QFETCH(QString, order);
        QByteArray xml = readAll(fixturePath("bankorder/settings.xml"));
        // The replacement needs this exact text in the fixture. Without it the settings would stay
        // valid and the outcome check below would fail.
        xml.replace("<bankOrder>3,2,1,0</bankOrder>", "<bankOrder>" + order.toUtf8() + "</bankOrder>");
        const QString file = m_cli->write("settings.xml", xml);
        const Settings settings = readSettings(file, m_cli->folder());
        QCOMPARE(settings.outcome, Settings::Outcome::ReadError);
        QCOMPARE(settings.fault.name, QStringLiteral("bankOrder"));
        QCOMPARE(settings.listedModes, 0);
        // Called directly so that --settings can name the edited copy.
        const CliRun run = runCliInProcess({"modes", "--settings", file}, m_cli->folder());
        QCOMPARE(run.status, CliStatus::Failed);
        QVERIFY2(run.err.contains("every switch position of the mode once, from 0"), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(tst_BankOrder)
#include "tst_bankorder.moc"

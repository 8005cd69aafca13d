// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "FixtureCli.h"
#include "TestSupport.h"

#include "chip/SwitchFaults.h"
#include "cli/CliCommands.h"
#include "report/SwitchFaultText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

using namespace quorlix;

namespace {

// The dump of a chip whose bank i holds the file of slot held[i].
QByteArray dumpHolding(const QList<int>& held)
{
    // Held {0, 0, 2, 2} gives banks 0 and 1 the file of slot 0, and banks 2 and 3 that of slot 2,
    // as a chip reads whose lowest bank line is stuck at 0.
    QByteArray dump;
    for (const int slot : held)
        dump += numberedBank(slot);
    return dump;
}

// Slot i of count with bit `bit` forced to the value given.
QList<int> forced(int count, int bit, bool atOne)
{
    // A stuck line makes bank i answer with the bank whose number has that bit fixed. For 4 banks,
    // bit 0 at 0 gives {0, 0, 2, 2} and bit 1 at 1 gives {2, 3, 2, 3}.
    QList<int> held;
    for (int i = 0; i < count; ++i)
        held.append(atOne ? i | (1 << bit) : i & ~(1 << bit));
    return held;
}

// For a count that is a power of two this equals inverting every bit of the bank number: with 4
// banks, {3, 2, 1, 0}.
QList<int> reversed(int count)
{
    QList<int> held;
    for (int i = count - 1; i >= 0; --i)
        held.append(i);
    return held;
}

// Ends the texts about stuck lines only. Inverted and crossed lines are told without it.
const QString kPullUp = QStringLiteral(" (a switch line or its pull-up)");

}  // namespace

// Checks how a wrongly wired or stuck bank switch is put into words, at three levels: the text
// function itself, the summary of verify, which knows the file of every slot, and identify, which
// has the dump alone. The expected lines follow from arithmetic: with banks of 2^n bytes, bit b of
// the bank number is address line A(n+b).
class tst_SwitchFaults final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixtureCli> m_cli;

private slots:
    void init()
    {
        m_cli = std::make_unique<FixtureCli>(QStringLiteral("identify/settings.xml"));
        QVERIFY(m_cli->isValid());
    }

    // The fault in words from which slot's file each bank holds.
    void switchFaultText_namesTheCause_data()
    {
        QTest::addColumn<QList<int>>("held");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<qint64>("bankSize");
        QTest::addColumn<QString>("text");
        const QStringList four{"00", "01", "10", "11"};
        // 256 KiB is 2^18, so bit 0 of the bank number is line A18 and bit 1 is A19.
        const qint64 k256 = 256 * 1024;
        QTest::newRow("A18 stuck at 0") << QList<int>{0, 0, 2, 2} << four << k256
                                        << "address line A18 stuck at 0: banks 01 and 11 repeat 00 and 10" + kPullUp;
        QTest::newRow("A19 stuck at 1") << QList<int>{2, 3, 2, 3} << four << k256
                                        << "address line A19 stuck at 1: banks 00 and 01 repeat 10 and 11" + kPullUp;
        QTest::newRow("both lines stuck at 0") << QList<int>{0, 0, 0, 0} << four << k256
                                               << "address lines A18 and A19 stuck at 0: banks 01, 10 and 11 repeat "
                                                  "00, 00 and 00"
                                                      + kPullUp;
        QTest::newRow("reversed") << QList<int>{3, 2, 1, 0} << four << k256
                                  << "the banks are in the order 11,10,01,00: the switch reads inverted";
        // Each bank holds the file of its number with bit 0 flipped. In the row above both bits
        // are flipped, which is told as the whole switch reading inverted.
        QTest::newRow("one line inverted") << QList<int>{1, 0, 3, 2} << four << k256
                                           << "the banks are in the order 01,00,11,10: address line A18 reads inverted";
        // The two bits of the number are exchanged: banks 1 and 2 trade places, while 0 and 3 look
        // the same either way.
        QTest::newRow("lines crossed") << QList<int>{0, 2, 1, 3} << four << k256
                                       << "the banks are in the order 00,10,01,11: the switch's lines are crossed";
        // 48 is no power of two, so no single address line selects the bank, and the text falls
        // back to the number of the bit.
        QTest::newRow("no power of two") << QList<int>{0, 0, 2} << QStringList{"a", "b", "c"} << qint64(48)
                                         << "bank-select bit 0 stuck at 0: bank b repeats a" + kPullUp;
        QTest::newRow("in order") << QList<int>{0, 1, 2, 3} << four << k256 << "";
        // Neither flipping nor exchanging bits gives this order: a flip that takes 0 to 2 would
        // also take 1 to 3. No cause is named, as the files may just be mixed up.
        QTest::newRow("two slots mixed up") << QList<int>{2, 1, 0, 3} << four << k256 << "";
        // -1 marks a bank that holds no slot's file. One such bank is enough for no cause to be
        // named, although bank 1 repeats bank 0.
        QTest::newRow("a bank of no slot's file") << QList<int>{0, 0, -1, 2} << four << k256 << "";
    }
    void switchFaultText_namesTheCause()
    {
        QFETCH(QList<int>, held);
        QFETCH(QStringList, labels);
        QFETCH(qint64, bankSize);
        QFETCH(QString, text);
        // switchFaultOf is given a std::vector, while the column holds a QList, hence the copy.
        const std::vector<int> heldSlots(held.begin(), held.end());
        QCOMPARE(switchFaultText(switchFaultOf(heldSlots), labels, bankSize), text);
    }

    // Verify's summary of a chip whose switch is at fault, in modes of 4, 8 and 16 banks.
    void verify_summaryNamesTheSwitchFault_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("held");
        QTest::addColumn<QString>("fault");
        // Banks of 16 bytes are 2^4, so bit 0 is line A4 in all the modes here, and bit 3, which
        // only 16 banks have, is A7.
        QTest::newRow("4 banks, A4 stuck at 0")
            << 4 << forced(4, 0, false) << "address line A4 stuck at 0: banks 01 and 11 repeat 00 and 10" + kPullUp;
        QTest::newRow("4 banks, A5 stuck at 1")
            << 4 << forced(4, 1, true) << "address line A5 stuck at 1: banks 00 and 01 repeat 10 and 11" + kPullUp;
        QTest::newRow("8 banks, A6 stuck at 0")
            << 8 << forced(8, 2, false)
            << "address line A6 stuck at 0: banks 100, 101, 110 and 111 repeat 000, 001, 010 and 011" + kPullUp;
        QTest::newRow("8 banks, A4 stuck at 1")
            << 8 << forced(8, 0, true)
            << "address line A4 stuck at 1: banks 000, 010, 100 and 110 repeat 001, 011, 101 and 111" + kPullUp;
        QTest::newRow("16 banks, A7 stuck at 0")
            << 16 << forced(16, 3, false)
            << "address line A7 stuck at 0: banks 8, 9, A, B, C, D, E and F repeat 0, 1, 2, 3, 4, 5, 6 and 7" + kPullUp;
        QTest::newRow("16 banks, A5 stuck at 1")
            << 16 << forced(16, 1, true)
            << "address line A5 stuck at 1: banks 0, 1, 4, 5, 8, 9, C and D repeat 2, 3, 6, 7, A, B, E and F" + kPullUp;
        QTest::newRow("4 banks reversed")
            << 4 << reversed(4)
            << "the banks are in the order 11,10,01,00: the switch reads inverted (a mode with "
               "bankOrder 3,2,1,0 fits)";
        QTest::newRow("8 banks reversed")
            << 8 << reversed(8)
            << "the banks are in the order 111,110,101,100,011,010,001,000: the switch reads inverted (a mode with "
               "bankOrder 7,6,5,4,3,2,1,0 fits)";
        // Bits 0 and 3 are exchanged: bank 1 holds file 8, and bank 3, binary 0011, holds file 10,
        // binary 1010. The text shows the switch labels, A for 10, while bankOrder takes decimal
        // numbers.
        QTest::newRow("16 banks, two lines crossed")
            << 16 << QList<int>{0, 8, 2, 10, 4, 12, 6, 14, 1, 9, 3, 11, 5, 13, 7, 15}
            << "the banks are in the order 0,8,2,A,4,C,6,E,1,9,3,B,5,D,7,F: the switch's lines are crossed (a mode "
               "with bankOrder 0,8,2,10,4,12,6,14,1,9,3,11,5,13,7,15 fits)";
    }
    void verify_summaryNamesTheSwitchFault()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, held);
        QFETCH(QString, fault);
        QStringList arguments{"verify", m_cli->write("dump.bin", dumpHolding(held)), "--mode", QString::number(mode)};
        // The files are given in slot order whatever the dump holds, so the differences come from
        // the dump alone.
        for (int i = 0; i < held.size(); ++i)
            arguments.append(m_cli->write(QStringLiteral("s%1.bin").arg(i), numberedBank(i)));
        const CliRun text = m_cli->run(arguments);
        QCOMPARE(text.status, CliStatus::Failed);
        // The count of matching banks before the text is left open, since it varies with the row.
        // The last line is the summary.
        QVERIFY2(text.out.trimmed().split(u'\n').last().endsWith(QStringLiteral(" banks match; ") + fault),
                 qPrintable(text.out));
        const CliRun json = m_cli->run(arguments << "--json");
        QVERIFY(QJsonDocument::fromJson(json.out.toUtf8())["summary"].toString().endsWith(fault));
    }

    // Identify, with the dump alone: banks that repeat others as a stuck line makes them.
    void identify_namesRepeatedBanks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("held");
        QTest::addColumn<QString>("repeated");
        const QString stuck = QStringLiteral(" stuck at 0 or 1?") + kPullUp;
        QTest::newRow("4 banks, A4") << 4 << forced(4, 0, false)
                                     << "banks 01 and 11 repeat 00 and 10: address line A4" + stuck;
        // The line is at 1 here, so the chip gives banks 4 to 7 twice. With no files to compare,
        // identify can only see that two halves are equal, so the text still lets the higher banks
        // repeat the lower and leaves the level open.
        QTest::newRow("8 banks, A6") << 8 << forced(8, 2, true)
                                     << "banks 100, 101, 110 and 111 repeat 000, 001, 010 and 011: address line A6"
                                            + stuck;
        QTest::newRow("16 banks, A5") << 16 << forced(16, 1, false)
                                      << "banks 2, 3, 6, 7, A, B, E and F repeat 0, 1, 4, 5, 8, 9, C and D: address "
                                         "line A5"
                                             + stuck;
        QTest::newRow("every bank its own") << 4 << QList<int>{0, 1, 2, 3} << "";
    }
    void identify_namesRepeatedBanks()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, held);
        QFETCH(QString, repeated);
        const CliRun run = m_cli->run({"identify", m_cli->write("dump.bin", dumpHolding(held)), "--json"});
        const QJsonArray readings = QJsonDocument::fromJson(run.out.toUtf8())["readings"].toArray();
        // One dump yields several readings, as 64 bytes fit two modes of these settings, so the
        // wanted mode is looked up instead of taking the first.
        const auto reading = std::find_if(readings.begin(), readings.end(), [&](const QJsonValue& value) {
            return value["mode"].toInt() == mode && value["reading"].toString() == QLatin1String("as read");
        });
        // Has to come before the iterator is used, as it points past the end when no reading fits.
        QVERIFY(reading != readings.end());
        // A missing entry also reads as an empty string, so the row without repeats accepts both.
        QCOMPARE(reading->toObject()["repeatedBanks"].toString(), repeated);
    }
};

// The main for this test program, without a window system.
QTEST_GUILESS_MAIN(tst_SwitchFaults)
#include "tst_switchfaults.moc"

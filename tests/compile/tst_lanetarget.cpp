// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// The image target that spreads an image over its chips' targets: every byte in its chip's image
// whatever the sizes of the writes, and the chips' images put in place all or none.
#include "compile/LaneTarget.h"
#include "core/ByteLayout.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

#include <vector>

using namespace quorlix;

namespace {

// A chip's target that keeps the bytes it is given and the steps it is asked for, in order (a row of
// writes as one "write"); the step named in failing fails, with the reason "<step> failed on <path>".
class RecordingTarget final : public ImageTarget {
public:
    RecordingTarget(QString path, QStringList failing) : m_path(std::move(path)), m_failing(std::move(failing)) {}

    void setProtectedFiles(const QList<ProtectedFile>& files) override { protectedFiles = files; }
    Result<void> open() override { return step(QStringLiteral("open")); }
    Result<void> reserve(qint64 size) override
    {
        reserved = size;
        return step(QStringLiteral("reserve"));
    }
    Result<void> write(const char* data, qint64 size) override
    {
        bytes.append(data, size);
        return step(QStringLiteral("write"));
    }
    Result<void> commit() override { return step(QStringLiteral("commit")); }
    Result<void> stage() override { return step(QStringLiteral("stage")); }
    Result<void> syncData() override { return step(QStringLiteral("syncData")); }
    Result<void> restoreOld() override { return step(QStringLiteral("restoreOld")); }
    Result<void> syncPlaced() override { return step(QStringLiteral("syncPlaced")); }
    void releaseOld() override { steps.append(QStringLiteral("releaseOld")); }

    QByteArray bytes;
    QStringList steps;
    qint64 reserved = -1;
    QList<ProtectedFile> protectedFiles;

private:
    Result<void> step(const QString& name)
    {
        if (steps.isEmpty() || steps.last() != name || name != QLatin1String("write"))
            steps.append(name);
        if (m_failing.contains(name))
            return unexpected(name + QStringLiteral(" failed on ") + m_path);
        return {};
    }

    QString m_path;
    QStringList m_failing;
};

// A lane target over one recording target per chip of layout; chip c's target fails the steps of
// failing[c].
struct Lanes {
    explicit Lanes(const ByteLayout& layout, const QList<QStringList>& failing = {})
    {
        std::vector<ChipTarget> targets;
        for (int c = 0; c < layout.chips(); ++c) {
            const QString path = QStringLiteral("rom-%1.bin").arg(c + 1);
            auto target = std::make_unique<RecordingTarget>(path, failing.value(c));
            chips.append(target.get());
            targets.push_back({path, std::move(target)});
        }
        lanes = std::make_unique<LaneTarget>(layout, std::move(targets));
    }

    QList<RecordingTarget*> chips;  // owned by lanes
    std::unique_ptr<LaneTarget> lanes;
};

QByteArray patternBytes(qsizetype size)
{
    QRandomGenerator generator{quint32(size)};
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// What chip c of layout holds of image, byte by byte: the pairs swapped first where the layout says
// so, then laneWidth bytes of each round of chips x laneWidth bytes.
QByteArray expectedChip(const QByteArray& image, const ByteLayout& layout, int c)
{
    const int width = layout.laneWidth();
    const int round = layout.chips() * width;
    QByteArray chip;
    for (qsizetype j = 0; j < image.size() / layout.chips(); ++j) {
        qsizetype at = j / width * round + c * width + j % width;
        if (layout.byteSwap)
            at ^= 1;
        chip.append(image[at]);
    }
    return chip;
}

// Opens lanes and writes image in one write, then commits it; the first step that failed.
Result<void> writeAndCommit(LaneTarget& lanes, const QByteArray& image)
{
    if (Result<void> opened = lanes.open(); !opened)
        return opened;
    if (Result<void> reserved = lanes.reserve(image.size()); !reserved)
        return reserved;
    if (Result<void> written = lanes.write(image.constData(), image.size()); !written)
        return written;
    return lanes.commit();
}

const QStringList kCommitted{"open", "reserve", "write", "syncData", "stage", "commit", "syncPlaced", "releaseOld"};

}  // namespace

Q_DECLARE_METATYPE(quorlix::ByteLayout)

class tst_LaneTarget final : public QObject {
    Q_OBJECT

private slots:
    void write_putsEveryByteInItsChip_data();
    void write_putsEveryByteInItsChip();
    void commit_placesEveryChipAndReleasesTheEarlierFiles();
    void setProtectedFiles_reachesEveryChip();
    void commit_imageEndingWithinARound_placesNothing();
    void failedStep_namesItsChipAndPutsThePlacedOnesBack_data();
    void failedStep_namesItsChipAndPutsThePlacedOnesBack();
    void putBackFailure_isAddedToTheReason();
};

void tst_LaneTarget::write_putsEveryByteInItsChip_data()
{
    QTest::addColumn<ByteLayout>("layout");
    QTest::addColumn<qsizetype>("writeSize");  // the image comes in writes of this size, the last one shorter

    const QList<std::pair<const char*, ByteLayout>> layouts{
        {"2x8", {false, Interleave::TwoByEight}},         {"2x16", {false, Interleave::TwoBySixteen}},
        {"4x8", {false, Interleave::FourByEight}},        {"swapped", {true, Interleave::None}},
        {"swapped 2x8", {true, Interleave::TwoByEight}},  {"swapped 2x16", {true, Interleave::TwoBySixteen}},
        {"swapped 4x8", {true, Interleave::FourByEight}},
    };
    // Single bytes, odd sizes that end within a round, more than the target spreads at once and the
    // whole image.
    const QList<qsizetype> writeSizes{1, 3, 7, 4099, 256 * 1024 + 5, 0};
    for (const auto& [name, layout] : layouts) {
        for (const qsizetype size : writeSizes) {
            const QByteArray row =
                size ? QByteArray(name) + ", writes of " + QByteArray::number(size) : QByteArray(name) + ", one write";
            QTest::newRow(row.constData()) << layout << size;
        }
    }
}

void tst_LaneTarget::write_putsEveryByteInItsChip()
{
    QFETCH(ByteLayout, layout);
    QFETCH(qsizetype, writeSize);
    // Three times what the target spreads at once, and a few rounds more.
    const QByteArray image = patternBytes(3 * 256 * 1024 + 3 * 4);
    Lanes lanes(layout);
    QVERIFY(lanes.lanes->open());
    QVERIFY(lanes.lanes->reserve(image.size()));
    const qsizetype step = writeSize ? writeSize : image.size();
    for (qsizetype done = 0; done < image.size(); done += step)
        QVERIFY(lanes.lanes->write(image.constData() + done, qMin(step, image.size() - done)));
    QVERIFY(lanes.lanes->commit());
    QCOMPARE(lanes.chips.size(), layout.chips());
    for (int c = 0; c < layout.chips(); ++c) {
        QCOMPARE(lanes.chips[c]->reserved, image.size() / layout.chips());
        QVERIFY2(lanes.chips[c]->bytes == expectedChip(image, layout, c), qPrintable(QStringLiteral("chip %1").arg(c)));
    }
}

void tst_LaneTarget::commit_placesEveryChipAndReleasesTheEarlierFiles()
{
    Lanes lanes({false, Interleave::FourByEight});
    QVERIFY(writeAndCommit(*lanes.lanes, patternBytes(64)));
    for (const RecordingTarget* chip : std::as_const(lanes.chips))
        QCOMPARE(chip->steps, kCommitted);
    QCOMPARE(lanes.lanes->failedPath(), QString());
}

void tst_LaneTarget::setProtectedFiles_reachesEveryChip()
{
    Lanes lanes({false, Interleave::TwoBySixteen});
    const QList<ProtectedFile> files{{{1, 2}, QStringLiteral("slot.bin")}, {{1, 3}, QStringLiteral("project.xml")}};
    lanes.lanes->setProtectedFiles(files);
    for (const RecordingTarget* chip : std::as_const(lanes.chips)) {
        QCOMPARE(chip->protectedFiles.size(), files.size());
        QCOMPARE(chip->protectedFiles[1].name, files[1].name);
        QVERIFY(chip->protectedFiles[1].identity == files[1].identity);
    }
}

// The bytes of an unfinished round are never written, so the image cannot be put in place.
void tst_LaneTarget::commit_imageEndingWithinARound_placesNothing()
{
    Lanes lanes({false, Interleave::FourByEight});
    const Result<void> committed = writeAndCommit(*lanes.lanes, patternBytes(4 * 5 + 3));
    QVERIFY(!committed);
    QCOMPARE(committed.error(), QStringLiteral("The image ends within a 4-byte round of its chips."));
    QCOMPARE(lanes.lanes->failedPath(), QStringLiteral("rom-1.bin"));
    for (const RecordingTarget* chip : std::as_const(lanes.chips)) {
        QCOMPARE(chip->bytes.size(), 5);
        QVERIFY(!chip->steps.contains(QStringLiteral("commit")));
    }
}

void tst_LaneTarget::failedStep_namesItsChipAndPutsThePlacedOnesBack_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("chip");             // the chip (0 = lowest lane) whose step fails
    QTest::addColumn<QList<int>>("restored");  // the chips whose earlier files are put back

    for (const char* step : {"open", "reserve", "write", "syncData", "stage"}) {
        QTest::newRow(QByteArray(step).append(" of the first").constData()) << step << 0 << QList<int>{};
        QTest::newRow(QByteArray(step).append(" of the last").constData()) << step << 3 << QList<int>{};
    }
    QTest::newRow("commit of the first") << "commit" << 0 << QList<int>{};
    QTest::newRow("commit of the third") << "commit" << 2 << QList<int>{0, 1};
    QTest::newRow("commit of the last") << "commit" << 3 << QList<int>{0, 1, 2};
    QTest::newRow("folder sync of the first") << "syncPlaced" << 0 << QList<int>{0, 1, 2, 3};
    QTest::newRow("folder sync of the last") << "syncPlaced" << 3 << QList<int>{0, 1, 2, 3};
}

void tst_LaneTarget::failedStep_namesItsChipAndPutsThePlacedOnesBack()
{
    QFETCH(QString, step);
    QFETCH(int, chip);
    QFETCH(QList<int>, restored);
    QList<QStringList> failing(4);
    failing[chip] = QStringList{step};
    Lanes lanes({false, Interleave::FourByEight}, failing);
    const Result<void> committed = writeAndCommit(*lanes.lanes, patternBytes(64));
    QVERIFY(!committed);
    const QString path = QStringLiteral("rom-%1.bin").arg(chip + 1);
    QCOMPARE(committed.error(), step + QStringLiteral(" failed on ") + path);
    QCOMPARE(lanes.lanes->failedPath(), path);
    for (int c = 0; c < 4; ++c) {
        const QStringList& steps = lanes.chips[c]->steps;
        const QString shown = QStringLiteral("chip %1: %2").arg(c).arg(steps.join(u' '));
        QVERIFY2(steps.contains(QStringLiteral("restoreOld")) == restored.contains(c), qPrintable(shown));
        QVERIFY2(!steps.contains(QStringLiteral("releaseOld")), qPrintable(shown));
    }
}

// A commit that fails after earlier chips are in place says which of them kept the new image.
void tst_LaneTarget::putBackFailure_isAddedToTheReason()
{
    Lanes lanes({false, Interleave::FourByEight},
                {QStringList{}, QStringList{"restoreOld"}, QStringList{"commit"}, QStringList{}});
    const Result<void> committed = writeAndCommit(*lanes.lanes, patternBytes(64));
    QVERIFY(!committed);
    QCOMPARE(committed.error(), QStringLiteral("commit failed on rom-3.bin\nThe earlier rom-2.bin could not be put "
                                               "back: restoreOld failed on rom-2.bin"));
    QCOMPARE(lanes.lanes->failedPath(), QStringLiteral("rom-3.bin"));
    QVERIFY(lanes.chips[0]->steps.contains(QStringLiteral("restoreOld")));
}

QTEST_GUILESS_MAIN(tst_LaneTarget)
#include "tst_lanetarget.moc"

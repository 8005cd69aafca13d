// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "slots/SlotDrop.h"
#include "slots/SlotWidget.h"
#include "widgets/Twips.h"

#include <QMimeData>

using namespace quorlix;

namespace {

// Mime data as the sources build it: a file manager's URL list, maybe with the URLs as text too.
std::unique_ptr<QMimeData> mimeData(const QStringList& urls, const QString& text, bool withText)
{
    // The returned pointer owns the mime data. slotFileFromDrop and the drag events get it as a
    // raw pointer, so the caller has to keep it alive while they use it.
    auto data = std::make_unique<QMimeData>();
    // Without URLs, setUrls is not called at all, so the data has no URL format, as opposed to an
    // empty list of URLs.
    if (!urls.isEmpty()) {
        QList<QUrl> list;
        for (const QString& url : urls)
            list.append(QUrl(url));
        data->setUrls(list);
    }
    if (withText)
        data->setText(text);
    return data;
}

}  // namespace

// Two tests share one table: dropData calls slotFileFromDrop directly, dropOnSlot_storesLocalPath
// sends drag events to a SlotWidget. Qt Test fills the table of each from the function of the same
// name with _data added.
class tst_SlotDrop final : public QObject {
    Q_OBJECT

private slots:
    void dropData_data();
    void dropData();
    void dropOnSlot_storesLocalPath_data();
    void dropOnSlot_storesLocalPath();
};

// takes tells whether the drop is usable and file which path it gives. Where takes is false, file
// is not compared.
void tst_SlotDrop::dropData_data()
{
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withText");
    QTest::addColumn<bool>("takes");
    QTest::addColumn<QString>("file");

    const QString diag = QStringLiteral("file:///home/user/roms/diag.bin");
    QTest::newRow("explorer: plain text") << QStringList{} << "/bins/a.bin" << true << true << "/bins/a.bin";
    QTest::newRow("explorer: a tag stays as written")
        << QStringList{} << "%BINS/a.bin" << true << true << "%BINS/a.bin";
    // An empty text is still a usable drop: the result holds an empty string, unlike "nothing
    // usable" below, which has no result.
    QTest::newRow("explorer: empty text") << QStringList{} << "" << true << true << "";
    QTest::newRow("file manager: one URL") << QStringList{diag} << "" << false << true << "/home/user/roms/diag.bin";
    QTest::newRow("file manager: URL and its text")
        << QStringList{diag} << diag << true << true << "/home/user/roms/diag.bin";
    // %20 becomes a blank, and the two bytes %C3%A9 become one character of the expected path.
    QTest::newRow("percent-encoded name") << QStringList{"file:///home/user/my%20roms/d%C3%A9mo.bin"} << "" << false
                                          << true << QString::fromUtf8("/home/user/my roms/d\xC3\xA9mo.bin");
    // caf\xE9.bin, whose name is no UTF-8: the byte is kept as the path decoder keeps it.
    QTest::newRow("name that is not UTF-8") << QStringList{"file:///roms/caf%E9.bin"} << "" << false << true
                                            << QStringLiteral("/roms/caf") + QChar(0xDCE9) + QStringLiteral(".bin");
    QTest::newRow("localhost") << QStringList{"file://localhost/srv/x.bin"} << "" << false << true << "/srv/x.bin";
    // The text alone would be a usable drop, so this row and the next check that a refused URL
    // list does not fall back to the text.
    QTest::newRow("two files") << QStringList{diag, "file:///home/user/roms/mon.bin"} << diag << true << false << "";
    QTest::newRow("remote URL") << QStringList{"https://example.org/x.bin"} << "https://example.org/x.bin" << true
                                << false << "";
    QTest::newRow("file on another host") << QStringList{"file://server/share/x.bin"} << "" << false << false << "";
    QTest::newRow("nothing usable") << QStringList{} << "" << false << false << "";
}

void tst_SlotDrop::dropData()
{
    QFETCH(QStringList, urls);
    QFETCH(QString, text);
    QFETCH(bool, withText);
    QFETCH(bool, takes);
    QFETCH(QString, file);

    const std::unique_ptr<QMimeData> data = mimeData(urls, text, withText);
    const std::optional<QString> result = slotFileFromDrop(data.get());
    // has_value is compared first, since *result may only be read when there is a value.
    QCOMPARE(result.has_value(), takes);
    if (takes)
        QCOMPARE(*result, file);
    QVERIFY(!slotFileFromDrop(nullptr));
}

void tst_SlotDrop::dropOnSlot_storesLocalPath_data()
{
    dropData_data();
}

void tst_SlotDrop::dropOnSlot_storesLocalPath()
{
    QFETCH(QStringList, urls);
    QFETCH(QString, text);
    QFETCH(bool, withText);
    QFETCH(bool, takes);
    QFETCH(QString, file);

    SlotWidget slot(TwipsScale(15, 15));
    // The file set beforehand makes a refused drop visible: "two files" must leave
    // /bins/before.bin, while "explorer: empty text" must replace it with an empty name.
    slot.setBinFile(QStringLiteral("/bins/before.bin"));
    auto* name = slot.findChild<QWidget*>(QStringLiteral("lblBINFileName"));
    QVERIFY(name);
    const std::unique_ptr<QMimeData> data = mimeData(urls, text, withText);

    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // The events go to the child that shows the name, as when the user drops on it, and not to the
    // slot itself.
    QApplication::sendEvent(name, &enter);
    QCOMPARE(enter.isAccepted(), takes);
    // The drop is sent even after a refused enter event, so refused rows also check that the file
    // stays.
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &drop);
    QCOMPARE(slot.binFile(), takes ? file : QStringLiteral("/bins/before.bin"));
}

QUORLIX_TEST_MAIN(tst_SlotDrop)
#include "tst_slotdrop.moc"

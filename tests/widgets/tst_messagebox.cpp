// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include <QMessageBox>
#include <QTimer>

// The real message box, with no answerer in between: this test has no message guard.
class tst_MessageBox final : public QObject {
    Q_OBJECT

private slots:
    void box_isWideEnoughForItsCaption_data();
    void box_isWideEnoughForItsCaption();
};

void tst_MessageBox::box_isWideEnoughForItsCaption_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short text") << "Error";
    QTest::newRow("long text") << "The 'settings.xml' file was not found in the applications folder.  "
                                  "Please make sure this file exists before running this program.";
}

void tst_MessageBox::box_isWideEnoughForItsCaption()
{
    QFETCH(QString, text);
    QString title;
    int width = 0;
    int needed = 0;
    // Looks for the box until it shows, then reads it and closes it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        title = box->windowTitle();
        width = box->width();
        needed = MessageBox::widthForTitle(box->fontMetrics(), title);
        box->accept();
    });
    poll.start(1);
    QCOMPARE(MessageBox::show(nullptr, text), MessageAnswer::Ok);
    QCOMPARE(title, QStringLiteral("Quorlix"));
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
}

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    tst_MessageBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_messagebox.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "slots/SlotWidget.h"
#include "widgets/Contrast.h"
#include "widgets/Twips.h"

#include <QLabel>
#include <QStyle>
#include <QStyleFactory>

using namespace quorlix;

namespace {

// The contrast of a text part of a slot with the gradient behind it, measured on grabbed pictures
// of the slot with and without the part: the pixel of the text that stands out most from what lies
// behind it there.
double measuredContrast(SlotWidget& slot, const char* partName)
{
    auto* part = slot.findChild<QLabel*>(QLatin1String(partName));
    // A misspelt part name ends the whole run here, since qFatal does not return.
    if (!part)
        qFatal("no part %s", partName);
    // The rectangle is in the coordinates of the part's parent, so it matches the grabbed picture
    // as long as the part sits directly in the slot.
    const QRect area = part->geometry();
    // RGB32 carries no alpha, so the pixel comparison below sees nothing but colour.
    const QImage withText = slot.grab().toImage().convertToFormat(QImage::Format_RGB32);
    part->hide();
    const QImage behind = slot.grab().toImage().convertToFormat(QImage::Format_RGB32);
    part->show();
    // 1.0 is the lowest ratio there is, and it is what a part that changes no pixel gets.
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Smoothed glyph edges are mixtures of text and background with a lower ratio; the
            // maximum picks out the full text colour.
            if (withText.pixel(x, y) != behind.pixel(x, y))
                best = std::max(best, contrastRatio(withText.pixelColor(x, y), behind.pixelColor(x, y)));
        }
    }
    return best;
}

}  // namespace

// Checks the colour arithmetic on fixed values first, then the labels of a real slot under a light
// and a dark palette. Style and palette belong to the whole application, so initTestCase() fixes
// them and cleanup() puts the palette back after each data row, failed ones included.
class tst_Contrast final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void ratio_data();
    void ratio();
    void readableColour_data();
    void readableColour();
    void slotTexts_areReadableInEveryPalette_data();
    void slotTexts_areReadableInEveryPalette();
    void lightPalette_keepsItsOwnTextColour();

private:
    // Read once in initTestCase(); it serves both as the light case and as the state that
    // cleanup() restores.
    QPalette m_standard;
};

void tst_Contrast::initTestCase()
{
    // The style has to be set first, because the next line asks the current style for its palette.
    // The application takes ownership of the style object.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    m_standard = QApplication::style()->standardPalette();
}

void tst_Contrast::cleanup()
{
    QApplication::setPalette(m_standard);
}

void tst_Contrast::ratio_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("expected");
    // Luminance 1 against 0 gives (1 + 0.05) / (0 + 0.05) = 21, the largest ratio; the swapped row
    // shows that the order of the arguments does not matter.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("same") << QColor(120, 30, 200) << QColor(120, 30, 200) << 1.0;
    QTest::newRow("white on light grey") << QColor(Qt::white) << QColor(210, 210, 210) << 1.5121;
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.5415;
}

void tst_Contrast::ratio()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, expected);
    // The expected values are rounded to four decimals, so the comparison needs a tolerance.
    QVERIFY2(std::abs(contrastRatio(first, second) - expected) < 0.001,
             qPrintable(QString::number(contrastRatio(first, second))));
}

void tst_Contrast::readableColour_data()
{
    QTest::addColumn<QColor>("preferred");
    QTest::addColumn<QList<QColor>>("backgrounds");
    QTest::addColumn<QColor>("expected");
    // The text has to stand out from both ends: 140 grey reaches about 3.0 against 240 but 2.2
    // against 210, and gives way to black.
    const QList<QColor> gradient{QColor(240, 240, 240), QColor(210, 210, 210)};
    QTest::newRow("black stays") << QColor(Qt::black) << gradient << QColor(Qt::black);
    QTest::newRow("dark grey stays") << QColor(60, 60, 60) << gradient << QColor(60, 60, 60);
    QTest::newRow("white gives way") << QColor(Qt::white) << gradient << QColor(Qt::black);
    QTest::newRow("mid grey gives way") << QColor(140, 140, 140) << gradient << QColor(Qt::black);
    QTest::newRow("dark on dark gives white")
        << QColor(40, 40, 40) << QList<QColor>{QColor(20, 20, 30)} << QColor(Qt::white);
    // With nothing to compare against, the preferred colour comes back unchanged.
    QTest::newRow("no background") << QColor(Qt::white) << QList<QColor>{} << QColor(Qt::white);
}

void tst_Contrast::readableColour()
{
    QFETCH(QColor, preferred);
    QFETCH(QList<QColor>, backgrounds);
    QFETCH(QColor, expected);
    QCOMPARE(readableTextColor(preferred, backgrounds), expected);
}

void tst_Contrast::slotTexts_areReadableInEveryPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("part");
    for (const bool dark : {false, true}) {
        for (const char* part : {"lblBINFileName", "lblSwitchPos"})
            QTest::addRow("%s, %s", dark ? "dark" : "light", part) << dark << QString::fromLatin1(part);
    }
}

void tst_Contrast::slotTexts_areReadableInEveryPalette()
{
    QFETCH(bool, dark);
    QFETCH(QString, part);
    // The palette is set before the slot is built, so its labels get their colours under the
    // palette being tested.
    QApplication::setPalette(dark ? darkPalette() : m_standard);
    QWidget window;
    window.resize(300, 60);
    // Declared after the window and so destroyed before it: the slot leaves its parent in time,
    // and the window does not try to delete a stack object.
    SlotWidget slot(TwipsScale(), &window);
    slot.setSwitchPosition(QStringLiteral("00"));
    slot.setBinFile(QStringLiteral("/home/user/roms/diag.bin"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The temporary byte array lives until the call returns, so the pointer stays valid
    // throughout.
    const double contrast = measuredContrast(slot, part.toLatin1().constData());
    qInfo("%s palette, %s: contrast %.2f:1", dark ? "dark" : "light", qPrintable(part), contrast);
    QVERIFY2(contrast >= kReadableContrast, qPrintable(QString::number(contrast)));
}

void tst_Contrast::lightPalette_keepsItsOwnTextColour()
{
    QApplication::setPalette(m_standard);
    SlotWidget slot{TwipsScale()};
    auto* name = slot.findChild<QLabel*>(QStringLiteral("lblBINFileName"));
    // QLabel draws with the WindowText role, which is expected to hold the palette's Text colour
    // while that is readable.
    QCOMPARE(name->palette().color(QPalette::WindowText), m_standard.color(QPalette::Active, QPalette::Text));
}

QUORLIX_TEST_MAIN(tst_Contrast)
#include "tst_contrast.moc"

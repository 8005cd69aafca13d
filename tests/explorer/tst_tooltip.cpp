// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "explorer/Tooltip.h"
#include "explorer/TooltipWindow.h"
#include "widgets/SystemColors.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QToolTip>

#include <memory>

using namespace quorlix;

namespace {

// Qt's tooltip request, as it comes once the pointer rests over a control; whether it was taken
// (Qt then waits only a short delay before the next tip elsewhere).
bool requestTip(QWidget* control, const QPoint& at = QPoint(5, 5))
{
    QHelpEvent request(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &request);
    return request.isAccepted();
}

bool tipShown()
{
    return Tooltip::window() && Tooltip::window()->isVisible();
}

QString longLine()
{
    return QStringLiteral("wrap ").repeated(40).trimmed();
}

}  // namespace

class tst_Tooltip final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addTool_fillsRecord_data();
    void addTool_fillsRecord();
    void toColorRef_translatesValues_data();
    void toColorRef_translatesValues();
    void secondRegistration_lookupsUseFirstRecord();
    void emptyText_data();
    void emptyText();
    void updateTool_changesOnlyGivenParts();
    void title_data();
    void title();
    void sharedWindow_livesFromFirstToLastObject();
    void look_coloursAndFrame_data();
    void look_coloursAndFrame();
    void look_sizes_data();
    void look_sizes();
    void alignment_data();
    void alignment();
    void showMode_animatesUnlessBalloon_data();
    void showMode_animatesUnlessBalloon();
    void tip_hidesWhenPointerLeavesOrPresses_data();
    void tip_hidesWhenPointerLeavesOrPresses();
    void tracking_showAndHide();
    void removeTool_keepsRecordButShowsNoTip();
    void delayTimes_waitAndAutoHide();
    void tooltipEventOfChild_reachesTool();
    void shortShowDelay_showsBeforeQtsRequest();
    void centeredTooltip_standsCentredBelowTool();

private:
    std::unique_ptr<QWidget> m_window;
    QLabel* m_first = nullptr;
    QLabel* m_second = nullptr;
    std::unique_ptr<Tooltip> m_tt;
};

void tst_Tooltip::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 200);
    m_first = new QLabel(QStringLiteral("first"), m_window.get());
    m_first->setGeometry(10, 10, 100, 30);
    m_second = new QLabel(QStringLiteral("second"), m_window.get());
    m_second->setGeometry(10, 60, 100, 30);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_tt = std::make_unique<Tooltip>();
}

void tst_Tooltip::cleanup()
{
    m_tt.reset();
    m_window.reset();
    QVERIFY(!Tooltip::window());
}

void tst_Tooltip::addTool_fillsRecord_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QVariant>("foreColor");
    QTest::addColumn<QVariant>("backColor");
    QTest::addColumn<QString>("storedTitle");
    QTest::addColumn<qint32>("storedFore");
    QTest::addColumn<qint32>("storedBack");

    const qint32 tipText = toColorRef(QApplication::palette().color(QPalette::Active, QPalette::ToolTipText));
    const qint32 tipBack = toColorRef(QApplication::palette().color(QPalette::Active, QPalette::ToolTipBase));
    QTest::newRow("colours omitted: the system's tooltip colours")
        << "Info" << QVariant() << QVariant() << QStringLiteral("Info").leftJustified(80) << tipText << tipBack;
    QTest::newRow("RGB values kept") << "" << QVariant(qint32(0x0000FF)) << QVariant(qint32(0x00FF00))
                                     << QString(80, u' ') << qint32(0x0000FF) << qint32(0x00FF00);
    QTest::newRow("system codes translated")
        << "" << QVariant(kTooltipBackColor) << QVariant(kTooltipTextColor) << QString(80, u' ') << tipBack << tipText;
    QTest::newRow("90 characters cut to 80")
        << QString(90, u'T') << QVariant() << QVariant() << QString(80, u'T') << tipText << tipBack;
}

void tst_Tooltip::addTool_fillsRecord()
{
    QFETCH(QString, title);
    QFETCH(QVariant, foreColor);
    QFETCH(QVariant, backColor);
    AddToolArgs args;
    args.title = title;
    if (foreColor.isValid())
        args.foreColor = foreColor.toInt();
    if (backColor.isValid())
        args.backColor = backColor.toInt();
    args.icon = TipIcon::Warning;
    args.showMode = TipAnimation::Blend;
    args.margin = 3;
    args.alignment = 1;
    args.width = 150;

    QVERIFY(m_tt->addTool(m_first, args));

    QCOMPARE(m_tt->tools().size(), 1);
    const ToolRecord& record = m_tt->tools().first();
    QCOMPARE(record.tool.data(), m_first);
    QTEST(record.title, "storedTitle");
    QTEST(record.foreColor, "storedFore");
    QTEST(record.backColor, "storedBack");
    QCOMPARE(record.icon, TipIcon::Warning);
    QCOMPARE(record.showMode, 0x80000);
    QCOMPARE(record.margin, 3);
    QCOMPARE(record.alignment, Qt::AlignHCenter);
    QCOMPARE(record.width, 150);
}

void tst_Tooltip::toColorRef_translatesValues_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("RGB") << qint32(0x123456) << qint32(0x123456);
    QTest::newRow("tooltip background") << kTooltipBackColor
                                        << toColorRef(
                                               QApplication::palette().color(QPalette::Active, QPalette::ToolTipBase));
    QTest::newRow("no system colour of that index") << qint32(0x80000040u) << qint32(0);
}

void tst_Tooltip::toColorRef_translatesValues()
{
    QFETCH(qint32, value);
    QFETCH(qint32, expected);
    QCOMPARE(Tooltip::tipColorRef(value), expected);
}

void tst_Tooltip::secondRegistration_lookupsUseFirstRecord()
{
    QVERIFY(m_tt->addTool(m_first, {.text = QStringLiteral("one"), .title = QStringLiteral("First")}));
    QVERIFY(m_tt->addTool(m_first, {.text = QStringLiteral("two"), .title = QStringLiteral("Second")}));
    QCOMPARE(m_tt->tools().size(), 2);

    m_tt->updateTool(m_first, {.icon = TipIcon::Error});
    QCOMPARE(m_tt->tools()[0].icon, TipIcon::Error);
    QCOMPARE(m_tt->tools()[1].icon, TipIcon::None);

    requestTip(m_first);
    QVERIFY(tipShown());
    QCOMPARE(Tooltip::window()->tipText(), QStringLiteral("one"));
    QCOMPARE(Tooltip::window()->look().title, QStringLiteral("First"));
    QCOMPARE(Tooltip::window()->look().icon, TipIcon::Error);
}

void tst_Tooltip::emptyText_data()
{
    QTest::addColumn<QVariant>("added");    // invalid: omitted
    QTest::addColumn<QVariant>("updated");  // invalid: no UpdateTool
    QTest::addColumn<QString>("answer");    // what the textNeeded handler leaves
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("shown");  // "" for no tip
    QTest::addColumn<bool>("taken");     // Qt's request is accepted

    // A fixed empty text is known at once: its request is not taken. The owner is asked only when
    // the tip is due, so a request that asks is taken whatever the answer.
    QTest::newRow("AddTool \"\": a fixed empty text")
        << QVariant(QString()) << QVariant() << "never" << 0 << "" << false;
    QTest::newRow("AddTool omitted: asks") << QVariant() << QVariant() << "asked" << 1 << "asked" << true;
    QTest::newRow("UpdateTool \"\": asks, empty answer")
        << QVariant(QStringLiteral("fixed")) << QVariant(QString()) << "" << 1 << "" << true;
    QTest::newRow("UpdateTool \"\": asks, answer shown")
        << QVariant(QStringLiteral("fixed")) << QVariant(QString()) << "answer" << 1 << "answer" << true;
    QTest::newRow("UpdateTool text: fixed again")
        << QVariant() << QVariant(QStringLiteral("given")) << "unused" << 0 << "given" << true;
}

void tst_Tooltip::emptyText()
{
    QFETCH(QVariant, added);
    QFETCH(QVariant, updated);
    QFETCH(QString, answer);
    QFETCH(int, asked);
    QFETCH(QString, shown);
    QFETCH(bool, taken);

    QList<QWidget*> askedFor;
    connect(m_tt.get(), &Tooltip::textNeeded, this, [&](QWidget* tool, QString& text) {
        QVERIFY(text.isEmpty());
        askedFor.append(tool);
        text = answer;
    });
    AddToolArgs args;
    if (added.isValid())
        args.text = added.toString();
    m_tt->addTool(m_first, args);
    if (updated.isValid())
        m_tt->updateTool(m_first, {.text = updated.toString()});

    QCOMPARE(requestTip(m_first), taken);

    QCOMPARE(askedFor.size(), asked);
    if (asked > 0)
        QCOMPARE(askedFor.first(), m_first);
    QCOMPARE(tipShown(), !shown.isEmpty());
    if (!shown.isEmpty())
        QCOMPARE(Tooltip::window()->tipText(), shown);
}

void tst_Tooltip::updateTool_changesOnlyGivenParts()
{
    m_tt->addTool(m_first, {.text = QStringLiteral("text"),
                            .foreColor = 0x000080,
                            .backColor = 0x00FFFF,
                            .title = QStringLiteral("Kept"),
                            .icon = TipIcon::Information,
                            .margin = 4,
                            .width = 120});
    m_tt->updateTool(m_first, {.backColor = 0xFF0000, .margin = 8});

    const ToolRecord& record = m_tt->tools().first();
    QCOMPARE(record.backColor, qint32(0xFF0000));
    QCOMPARE(record.foreColor, qint32(0x000080));
    QCOMPARE(record.title.trimmed(), QStringLiteral("Kept"));
    QCOMPARE(record.icon, TipIcon::Information);
    QCOMPARE(record.margin, 8);
    QCOMPARE(record.width, 120);

    requestTip(m_first);
    QCOMPARE(Tooltip::window()->tipText(), QStringLiteral("text"));

    // A tip on screen takes the change at once; a control without a record changes nothing.
    m_tt->updateTool(m_first, {.text = QStringLiteral("changed"), .title = QStringLiteral("New")});
    QCOMPARE(Tooltip::window()->tipText(), QStringLiteral("changed"));
    QCOMPARE(Tooltip::window()->look().title, QStringLiteral("New"));
    m_tt->updateTool(m_second, {.text = QStringLiteral("ignored")});
    QCOMPARE(m_tt->tools().size(), 1);
}

void tst_Tooltip::title_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<TipIcon>("shownIcon");
    QTest::newRow("90 characters show the first 80")
        << QString(80, u'a') + QString(10, u'b') << QString(80, u'a') << TipIcon::Warning;
    QTest::newRow("spaces only: no title, no icon") << "     "
                                                    << "" << TipIcon::None;
    QTest::newRow("outer spaces removed") << "  File Information  "
                                          << "File Information" << TipIcon::Warning;
}

void tst_Tooltip::title()
{
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QFETCH(TipIcon, shownIcon);
    m_tt->addTool(m_first, {.text = QStringLiteral("body"), .title = title, .icon = TipIcon::Warning});

    requestTip(m_first);

    QVERIFY(tipShown());
    QCOMPARE(Tooltip::window()->look().title, shownTitle);
    QCOMPARE(Tooltip::window()->look().icon, shownIcon);
}

void tst_Tooltip::sharedWindow_livesFromFirstToLastObject()
{
    const QPointer<TooltipWindow> window = Tooltip::window();
    QVERIFY(window);
    auto second = std::make_unique<Tooltip>();
    QCOMPARE(Tooltip::window(), window.data());

    m_tt->addTool(m_first, {.text = QStringLiteral("of the first")});
    second->addTool(m_second, {.text = QStringLiteral("of the second")});
    m_tt.reset();
    QVERIFY(window);
    requestTip(m_first);
    QVERIFY(!tipShown());  // its tools went with it
    requestTip(m_second);
    QCOMPARE(window->tipText(), QStringLiteral("of the second"));

    second.reset();
    QVERIFY(!window);
    QVERIFY(!Tooltip::window());

    m_tt = std::make_unique<Tooltip>();
    QVERIFY(Tooltip::window());
    m_tt->addTool(m_first, {.text = QStringLiteral("new window")});
    requestTip(m_first);
    QVERIFY(tipShown());
}

void tst_Tooltip::look_coloursAndFrame_data()
{
    QTest::addColumn<bool>("balloon");
    QTest::newRow("rectangle with border") << false;
    QTest::newRow("balloon") << true;
}

void tst_Tooltip::look_coloursAndFrame()
{
    QFETCH(bool, balloon);
    m_tt->addTool(
        m_first,
        {.text = QStringLiteral("x"), .foreColor = 0x0000FF, .backColor = 0x00FF00, .balloon = balloon, .margin = 10});
    requestTip(m_first);

    TooltipWindow* window = Tooltip::window();
    QCOMPARE(window->look().background, QColor(0, 255, 0));
    QCOMPARE(window->look().text, QColor(255, 0, 0));
    QCOMPARE(window->look().balloon, balloon);
    const QImage tip = window->grab().toImage();
    // Inside the margin there is only background; a rectangle's corner is its border.
    const QPoint inside(window->width() / 2, window->height() - 5);
    QCOMPARE(tip.pixelColor(inside).rgb(), QColor(0, 255, 0).rgb());
    if (balloon) {
        QVERIFY(!window->mask().isEmpty());
        QVERIFY(!window->mask().contains(QPoint(window->width() - 1, window->height() - 1)));
    } else {
        QVERIFY(window->mask().isEmpty());
        QCOMPARE(tip.pixelColor(0, 0).rgb(), QApplication::palette().color(QPalette::Active, QPalette::Shadow).rgb());
    }
}

void tst_Tooltip::look_sizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");  // text height in lines of the tip font

    QTest::newRow("one line") << "one line" << 0 << 0 << 1;
    QTest::newRow("CR LF starts a new line") << "first\r\nsecond\r\nthird" << 0 << 0 << 3;
    QTest::newRow("long line without width stays one line") << longLine() << 0 << 0 << 1;
    QTest::newRow("width 200 wraps the long line") << longLine() << 0 << 200 << -1;
    QTest::newRow("margin on all sides") << "one line" << 12 << 0 << 1;
}

void tst_Tooltip::look_sizes()
{
    QFETCH(QString, text);
    QFETCH(int, margin);
    QFETCH(int, width);
    QFETCH(int, lines);
    m_tt->addTool(m_first, {.text = text, .margin = margin, .width = width});
    m_tt->addTool(m_second, {.text = QStringLiteral("one line")});

    requestTip(m_second);
    const QSize plain = Tooltip::window()->size();
    requestTip(m_first);
    TooltipWindow* window = Tooltip::window();
    QCOMPARE(window->look().margin, margin);
    QCOMPARE(window->look().draw.wrapWidth, width);

    const int lineHeight = QFontMetrics(QToolTip::font()).height();
    const int textHeight = window->height() - (plain.height() - lineHeight) - 2 * margin;
    if (lines > 0) {
        QCOMPARE(textHeight, lines * lineHeight);
    } else {
        QVERIFY2(textHeight >= 3 * lineHeight, qPrintable(QString::number(textHeight)));
        const int frame = plain.width() - QFontMetrics(QToolTip::font()).horizontalAdvance(QStringLiteral("one line"));
        QVERIFY(window->width() - frame <= width);
    }
    if (margin > 0 && text == QStringLiteral("one line"))
        QCOMPARE(window->size(), plain + QSize(2 * margin, 2 * margin));
}

void tst_Tooltip::alignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("qtAlignment");
    QTest::newRow("0: left") << 0 << int(Qt::AlignLeft);
    QTest::newRow("DT_CENTER") << 1 << int(Qt::AlignHCenter);
    QTest::newRow("DT_RIGHT") << 2 << int(Qt::AlignRight);
}

void tst_Tooltip::alignment()
{
    QFETCH(int, alignment);
    QFETCH(int, qtAlignment);
    // A long title makes the text area wider than the short line, so the alignment shows.
    m_tt->addTool(m_first, {.text = QStringLiteral("ab"),
                            .foreColor = 0x000000,
                            .backColor = 0xFFFFFF,
                            .title = QStringLiteral("A rather long title line"),
                            .alignment = alignment});
    requestTip(m_first);
    TooltipWindow* window = Tooltip::window();
    QCOMPARE(window->look().draw.alignment, Qt::Alignment(qtAlignment));

    // Where the dark text pixels of the bottom line start tells the alignment.
    const QImage tip = window->grab().toImage();
    const int lineHeight = QFontMetrics(QToolTip::font()).height();
    int leftmost = tip.width();
    int rightmost = -1;
    for (int y = tip.height() - lineHeight - 3; y < tip.height() - 3; ++y) {
        for (int x = 3; x < tip.width() - 3; ++x) {
            if (tip.pixelColor(x, y).lightness() < 128) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    QVERIFY(rightmost > 0);
    const int before = leftmost;
    const int after = tip.width() - 1 - rightmost;
    if (qtAlignment == Qt::AlignLeft)
        QVERIFY(before < after);
    else if (qtAlignment == Qt::AlignRight)
        QVERIFY(after < before);
    else
        QVERIFY(std::abs(before - after) <= 3);
}

void tst_Tooltip::showMode_animatesUnlessBalloon_data()
{
    QTest::addColumn<bool>("balloon");
    QTest::addColumn<qint32>("showMode");
    QTest::addColumn<bool>("animated");
    QTest::newRow("blend") << false << qint32(0x80000) << true;
    QTest::newRow("slide from the top") << false << qint32(0x40004) << true;
    QTest::newRow("balloon with blend") << true << qint32(0x80000) << false;
    QTest::newRow("0: none") << false << qint32(0) << false;
}

void tst_Tooltip::showMode_animatesUnlessBalloon()
{
    QFETCH(bool, balloon);
    QFETCH(qint32, showMode);
    QFETCH(bool, animated);
    m_tt->addTool(m_first,
                  {.text = QStringLiteral("x"), .balloon = balloon, .showMode = TipAnimations::fromInt(showMode)});
    QSignalSpy shown(m_tt.get(), &Tooltip::tipShown);

    requestTip(m_first);

    QVERIFY(tipShown());
    QCOMPARE(Tooltip::window()->isAnimating(), animated);
    QCOMPARE(shown.size(), animated ? 0 : 1);
    if (animated) {
        QVERIFY(shown.wait(2000));
        QVERIFY(!Tooltip::window()->isAnimating());
        QCOMPARE(Tooltip::window()->windowOpacity(), 1.0);
    }
}

void tst_Tooltip::tip_hidesWhenPointerLeavesOrPresses_data()
{
    QTest::addColumn<int>("eventType");
    QTest::newRow("pointer leaves") << int(QEvent::Leave);
    QTest::newRow("button pressed") << int(QEvent::MouseButtonPress);
}

void tst_Tooltip::tip_hidesWhenPointerLeavesOrPresses()
{
    QFETCH(int, eventType);
    m_tt->addTool(m_first, {.text = QStringLiteral("x")});
    QSignalSpy shown(m_tt.get(), &Tooltip::tipShown);
    QSignalSpy hidden(m_tt.get(), &Tooltip::tipHidden);
    requestTip(m_first);
    QCOMPARE(shown.size(), 1);

    if (eventType == QEvent::Leave) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(m_first, &leave);
    } else {
        QTest::mousePress(m_second, Qt::LeftButton);
    }

    QVERIFY(!tipShown());
    QCOMPARE(hidden.size(), 1);
    if (eventType == QEvent::MouseButtonPress)
        QTest::mouseRelease(m_second, Qt::LeftButton);  // no button stays held for the next test
}

void tst_Tooltip::tracking_showAndHide()
{
    m_tt->addTool(m_first, {.text = QStringLiteral("tracked")});
    m_tt->show(m_first);
    QVERIFY(tipShown());
    QCOMPARE(Tooltip::window()->tipControl(), m_first);
    QTest::mousePress(m_second, Qt::LeftButton);
    QVERIFY(tipShown());  // a tracking tip stays until Hide
    QTest::mouseRelease(m_second, Qt::LeftButton);

    m_tt->hide(m_second);
    QVERIFY(tipShown());
    m_tt->hide(m_first);
    QVERIFY(!tipShown());
}

void tst_Tooltip::removeTool_keepsRecordButShowsNoTip()
{
    m_tt->addTool(m_first, {.text = QStringLiteral("x")});
    requestTip(m_first);
    QVERIFY(tipShown());

    m_tt->removeTool(m_first);

    QVERIFY(!tipShown());
    QCOMPARE(m_tt->tools().size(), 1);
    requestTip(m_first);
    QVERIFY(!tipShown());
}

void tst_Tooltip::delayTimes_waitAndAutoHide()
{
    const int wakeUp = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    m_tt->addTool(m_first, {.text = QStringLiteral("x")});
    m_tt->setDelayTimes(wakeUp + 100, 150, wakeUp + 100);
    QSignalSpy shown(m_tt.get(), &Tooltip::tipShown);
    QSignalSpy hidden(m_tt.get(), &Tooltip::tipHidden);

    requestTip(m_first);
    QVERIFY(!tipShown());
    QVERIFY(shown.wait(2000));
    QVERIFY(tipShown());
    QVERIFY(hidden.wait(2000));  // auto-hide
    QVERIFY(!tipShown());

    m_tt->setDelayTimes();
    QCOMPARE(Tooltip::window()->initialDelay(), wakeUp);
    QCOMPARE(Tooltip::window()->autoPopDelay(), 10 * wakeUp);
    requestTip(m_first);
    QVERIFY(tipShown());
}

void tst_Tooltip::tooltipEventOfChild_reachesTool()
{
    // A request over a child that has no tip of its own goes to the tool, as the tool is the whole control.
    auto* child = new QWidget(m_first);
    child->setGeometry(0, 0, 50, 20);
    child->show();
    m_tt->addTool(m_first, {.text = QStringLiteral("whole control")});

    requestTip(child);

    QVERIFY(tipShown());
    QCOMPARE(Tooltip::window()->tipControl(), m_first);
}

namespace {

// Counts Qt's tooltip requests to a widget.
class RequestCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip)
            ++requests;
        return false;
    }
    int requests = 0;
};

}  // namespace

void tst_Tooltip::shortShowDelay_showsBeforeQtsRequest()
{
    const int wakeUp = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    QVERIFY(wakeUp > 100);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_tt->addTool(m_first, {.text = QStringLiteral("quick")});
    m_tt->setDelayTimes(100);
    QCOMPARE(Tooltip::window()->initialDelay(), 100);
    RequestCounter counter;
    m_first->installEventFilter(&counter);
    QSignalSpy shown(m_tt.get(), &Tooltip::tipShown);

    // The pointer comes to rest on the tool: the tip comes after the tool's delay, before Qt would
    // ask (its request comes only after its own wake-up delay from the same move). No button is
    // held.
    QTest::mouseMove(m_window.get(), QPoint(250, 150));
    QTest::mouseMove(m_first, QPoint(20, 10));
    QVERIFY(shown.wait(2000));
    QCOMPARE(counter.requests, 0);
    QCOMPARE(Tooltip::window()->tipControl(), m_first);
    const QPoint pointer = m_first->mapToGlobal(QPoint(20, 10));
    QVERIFY2(Tooltip::window()->geometry().top() > pointer.y(), "the tip stands below the pointer");
    QCOMPARE(shown.size(), 1);

    // Back to Qt's own delay, the pointer moves are not watched: the tip waits for Qt's request.
    m_tt->setDelayTimes();
    QTest::mouseMove(m_window.get(), QPoint(250, 150));
    QTRY_VERIFY(!tipShown());
    QTest::mouseMove(m_second, QPoint(20, 10));
    m_tt->addTool(m_second, {.text = QStringLiteral("second")});
    requestTip(m_second);
    QVERIFY(tipShown());
}

void tst_Tooltip::centeredTooltip_standsCentredBelowTool()
{
    m_tt->addTool(m_first, {.text = QStringLiteral("centred tip"), .centered = true});
    requestTip(m_first, QPoint(3, 4));  // the pointer near the tool's left edge
    QVERIFY(tipShown());

    const QRect tool(m_first->mapToGlobal(QPoint(0, 0)), m_first->size());
    const QRect tip = Tooltip::window()->geometry();
    QVERIFY2(qAbs(tip.center().x() - tool.center().x()) <= 1,
             qPrintable(QStringLiteral("tip %1 centre %2, tool centre %3")
                            .arg(tip.x())
                            .arg(tip.center().x())
                            .arg(tool.center().x())));
    QVERIFY2(tip.top() > tool.bottom(),  // below the tool's last row, not on it
             qPrintable(QStringLiteral("tip top %1, tool bottom %2").arg(tip.top()).arg(tool.bottom())));

    // Without the flag the tip stands at the pointer.
    m_tt->updateTool(m_first, {.centered = false});
    QTest::mouseClick(m_second, Qt::LeftButton);
    QVERIFY(!tipShown());
    requestTip(m_first, QPoint(3, 4));
    QVERIFY(tipShown());
    QVERIFY(Tooltip::window()->geometry().left() <= m_first->mapToGlobal(QPoint(3, 4)).x() + 20);
}

QUORLIX_TEST_MAIN(tst_Tooltip)
#include "tst_tooltip.moc"

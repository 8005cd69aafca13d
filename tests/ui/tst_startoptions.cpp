// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Version.h"
#include "WidgetTestSupport.h"

#include "ui/MainWindow.h"
#include "ui/ProjectInfoDialog.h"
#include "ui/QuorlixApp.h"
#include "ui/StartOptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <optional>

using namespace quorlix;

// QTest keeps the cells of a data table as QVariant, so the enumeration needs a metatype before it
// can be a column type and be fetched again. The macro has to stand at global scope and ahead of
// its first use.
Q_DECLARE_METATYPE(StartRequest::Action)

namespace {

// The version, then the licence, as GNU programs print them.
const QString kVersionText =
    QStringLiteral("quorlix " QUORLIX_VERSION
                   "\n"
                   "Copyright (C) 2026 Quorlix developers\n"
                   "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                   "This is free software: you are free to change and redistribute it.\n"
                   "There is NO WARRANTY, to the extent permitted by law.\n");

// Stands in for a window manager that places a new window when it maps it: the window takes its
// place just before it is first exposed, as on a desktop. A window that the program placed itself
// keeps its place, as window managers honour a program's position.
class WindowPlacer final : public QObject {
public:
    // The filter goes on the application and not on the window, because the widget has no native
    // window to filter until it is created. Construct the placer before the window is shown, or
    // the first exposure goes by unseen.
    WindowPlacer(QWidget& window, QPoint place) : m_window(window), m_place(place) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The handle is looked up afresh for each event: it is null until the native window
        // exists, and a null handle matches no watched object.
        if (!m_placed && event->type() == QEvent::Expose && watched == m_window.windowHandle()) {
            // Set ahead of the move, so that a further Expose event caused by the move does not
            // place the window a second time.
            m_placed = true;
            // Qt sets WA_Moved once a widget is given an explicit position, which tells a window
            // placed by the program from one left to the window manager.
            if (!m_window.testAttribute(Qt::WA_Moved))
                m_window.move(m_place);
        }
        // The event is passed on, not swallowed, so the window still handles its exposure, by now
        // at its new place.
        return QObject::eventFilter(watched, event);
    }

private:
    // Held by reference, so the window must outlive the placer; the tests declare the window
    // first.
    QWidget& m_window;
    const QPoint m_place;
    bool m_placed = false;
};

}  // namespace

// Checks the start-up at three levels. The table in commandLine() calls the parser alone; the
// tests with a QProcess run the built program and look at its output and exit status; the others
// hand a ready StartRequest to startQuorlix() in this process, where the window, the dialog and
// the messages can be inspected.
class tst_StartOptions final : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void helpText_namesTheOptions();

    void infoOptions_workWithoutADisplay_data();
    void infoOptions_workWithoutADisplay();
    void windowSystemOptions_stillWork();
    void badUsage_exitsWithStatusTwo();

    void projectArgument_isLoadedWithItsInformation();
    void projectArgument_opensItsInformationOverThePlacedWindow();
    void settingsOption_isRead();
    void start_keepsTheWindowsTopLeftOnTheScreen();

private:
    QProcessEnvironment withoutDisplay() const;
};

// Each row holds a full argument list with the program's name first, then the expected action,
// settings file and project. The cells must follow the order of the columns, and the column names
// and types must match the QFETCH lines of commandLine(). File names are expected back just as
// they were given; for a request that does not run the program both stay empty.
void tst_StartOptions::commandLine_data()
{
    using Action = StartRequest::Action;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("project");

    QTest::newRow("nothing") << QStringList{"quorlix"} << Action::Run << ""
                             << "";
    QTest::newRow("project") << QStringList{"quorlix", "a.xml"} << Action::Run << ""
                             << "a.xml";
    QTest::newRow("settings and project")
        << QStringList{"quorlix", "--settings", "s.xml", "p.xml"} << Action::Run << "s.xml"
        << "p.xml";
    QTest::newRow("settings=") << QStringList{"quorlix", "--settings=s.xml"} << Action::Run << "s.xml"
                               << "";
    QTest::newRow("--version") << QStringList{"quorlix", "--version"} << Action::ShowVersion << ""
                               << "";
    QTest::newRow("-v") << QStringList{"quorlix", "-v"} << Action::ShowVersion << ""
                        << "";
    QTest::newRow("--help") << QStringList{"quorlix", "--help"} << Action::ShowHelp << ""
                            << "";
    QTest::newRow("-h") << QStringList{"quorlix", "-h"} << Action::ShowHelp << ""
                        << "";
    // On the raw command line the window system's options are still there; -reverse holds no -v.
    QTest::newRow("raw: -style with --version")
        << QStringList{"quorlix", "-style", "Fusion", "--version"} << Action::ShowVersion << ""
        << "";
    QTest::newRow("raw: -reverse is not -v") << QStringList{"quorlix", "-reverse"} << Action::BadUsage << ""
                                             << "";
    QTest::newRow("unknown option") << QStringList{"quorlix", "--frobnicate"} << Action::BadUsage << ""
                                    << "";
    QTest::newRow("settings without file") << QStringList{"quorlix", "--settings"} << Action::BadUsage << ""
                                           << "";
    QTest::newRow("two projects") << QStringList{"quorlix", "a.xml", "b.xml"} << Action::BadUsage << ""
                                  << "";
}

void tst_StartOptions::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(StartRequest::Action, action);
    QFETCH(QString, settings);
    QFETCH(QString, project);

    const StartRequest request = parseStartArguments(arguments);
    QCOMPARE(request.action, action);
    QCOMPARE(request.settingsFile, settings);
    QCOMPARE(request.project, project);
    // Help, version and bad usage each need a text to print; for Run the text is left unchecked.
    if (action != StartRequest::Action::Run)
        QVERIFY(!request.text.isEmpty());
}

void tst_StartOptions::helpText_namesTheOptions()
{
    const QString text = parseStartArguments({QStringLiteral("quorlix"), QStringLiteral("--help")}).text;
    // The word is also the failure message, so a failing run tells which option the help text
    // lacks.
    for (const char* word : {"--settings <FILE>", "--version", "--help", "[PROJECT]"})
        QVERIFY2(text.contains(QLatin1String(word)), word);
}

QProcessEnvironment tst_StartOptions::withoutDisplay() const
{
    // Works on a copy, so the test's own environment stays as it is and the child keeps other
    // variables, such as its library paths. QT_QPA_PLATFORM goes too: a value like "offscreen"
    // would let the program start without a display and hide what the test is after.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    return environment;
}

void tst_StartOptions::infoOptions_workWithoutADisplay_data()
{
    QTest::addColumn<QString>("option");
    // Searched for within the output, so a fragment is enough for the long help text.
    QTest::addColumn<QString>("expected");
    QTest::newRow("--version") << "--version" << kVersionText;
    QTest::newRow("--help") << "--help"
                            << "--settings <FILE>";
}

void tst_StartOptions::infoOptions_workWithoutADisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    program.start(QStringLiteral(QUORLIX_PROGRAM), {option});
    // Also fails if the program could not be started or is still running after 60 seconds.
    QVERIFY(program.waitForFinished(60000));
    // Checked first, because the exit code means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(QString::fromLocal8Bit(program.readAllStandardOutput()).contains(expected), qPrintable(expected));
}

void tst_StartOptions::windowSystemOptions_stillWork()
{
    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    // Options with separate values come before --version, so the program has to get past
    // "offscreen" and "Fusion" without taking either for a project.
    program.start(QStringLiteral(QUORLIX_PROGRAM), {"-platform", "offscreen", "-style", "Fusion", "--version"});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    // An exact comparison, unlike the search in the test above: no other output may appear beside
    // the version text.
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), kVersionText);
}

void tst_StartOptions::badUsage_exitsWithStatusTwo()
{
    QProcess program;
    program.start(QStringLiteral(QUORLIX_PROGRAM), {"-platform", "offscreen", "--frobnicate"});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 2);
    // The error output has to name the option that was not understood.
    QVERIFY(QString::fromLocal8Bit(program.readAllStandardError()).contains(QStringLiteral("frobnicate")));
}

void tst_StartOptions::projectArgument_isLoadedWithItsInformation()
{
    const TemporaryFolder folder;
    QFile::copy(fixturePath(QStringLiteral("settings/good.xml")), folder.filePath(QStringLiteral("settings.xml")));
    const MessageRecorder messages;
    QString shownTitle;
    // Answers the dialog in place of a user. The title is read here, while the dialog is still
    // open, and reject() then closes it.
    const ProjectInfoDialog::ScopedAnswerer info([&](ProjectInfoDialog& dialog) {
        shownTitle = dialog.findChild<QLineEdit*>(QStringLiteral("txtProjectName"))->text();
        dialog.reject();
    });

    StartRequest request;
    request.settingsFile = folder.filePath(QStringLiteral("settings.xml"));
    request.project = fixturePath(QStringLiteral("projects/field-test.xml"));
    MainWindow window(folder.path());
    QVERIFY(startQuorlix(window, folder.path(), request));
    // The dialog may open only after startQuorlix() has returned, so this runs the event loop
    // until the answerer has stored a title.
    QTRY_VERIFY(!shownTitle.isEmpty());
    // The fixture's title, in the dialog and in the window.
    QCOMPARE(shownTitle, QStringLiteral("Field test set"));
    QCOMPARE(window.project().title, QStringLiteral("Field test set"));
    QVERIFY(messages.shown().isEmpty());
}

void tst_StartOptions::projectArgument_opensItsInformationOverThePlacedWindow()
{
    const TemporaryFolder folder;
    QFile::copy(fixturePath(QStringLiteral("settings/good.xml")), folder.filePath(QStringLiteral("settings.xml")));
    const MessageRecorder messages;
    MainWindow window(folder.path());
    // Empty until the dialog opens, which a plain QPoint could not tell from a window at 0,0.
    std::optional<QPoint> windowAtOpening;
    QPoint dialogAt;
    const ProjectInfoDialog::ScopedAnswerer info([&](ProjectInfoDialog& dialog) {
        windowAtOpening = window.pos();
        dialogAt = dialog.pos();
        dialog.reject();
    });
    // Must exist before startQuorlix() shows the window.
    const WindowPlacer windowManager(window, QPoint(300, 200));

    StartRequest request;
    request.settingsFile = folder.filePath(QStringLiteral("settings.xml"));
    request.project = fixturePath(QStringLiteral("projects/field-test.xml"));
    QVERIFY(startQuorlix(window, folder.path(), request));
    QTRY_VERIFY(windowAtOpening);

    // Centred on the window where it was placed, as after "Load Project": 4500 + 7515 / 2 - 4530 / 2
    // = 5992.5 and 3000 + 5400 / 2 - 3645 / 2 = 3877.5 twips, halves to even.
    QCOMPARE(*windowAtOpening, QPoint(300, 200));
    // At 15 twips per pixel the values above are 399.5 and 258.5 pixels; rounding halves to even
    // takes the first up to 400 and the second down to 258.
    QCOMPARE(dialogAt, QPoint(400, 258));
    QVERIFY(messages.shown().isEmpty());
}

void tst_StartOptions::start_keepsTheWindowsTopLeftOnTheScreen()
{
    // Run once more on a screen smaller than the window (800 x 600 at scale factor 2), where the
    // window's top-left would otherwise lie off the screen; on a larger screen it holds as well.
    const TemporaryFolder folder;
    QFile::copy(fixturePath(QStringLiteral("settings/good.xml")), folder.filePath(QStringLiteral("settings.xml")));
    const MessageRecorder messages;
    StartRequest request;
    request.settingsFile = folder.filePath(QStringLiteral("settings.xml"));
    MainWindow window(folder.path());
    // A window manager that centres the window, 501 x 360 pixels at 15 twips per pixel, on the screen.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // With an available area of 400 x 300 at 0,0 the centre is 199,149, and taking off 250,180
    // gives -51,-31, which is off the screen. With 800 x 600 it is 149,119, well inside.
    const WindowPlacer windowManager(window, available.center() - QPoint(501 / 2, 360 / 2));
    QVERIFY(startQuorlix(window, folder.path(), request));
    // The placer acts on the first exposure, so the position is not final before this.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Uses the frame's corner, so that a title bar counts as part of the window.
    QVERIFY2(available.contains(window.frameGeometry().topLeft()),
             qPrintable(QStringLiteral("window at %1,%2 on a screen of %3 x %4")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(available.width())
                            .arg(available.height())));
    // Its size stays the start-up size.
    QCOMPARE(window.outerWidth(), 7515.0);
    QCOMPARE(window.outerHeight(), 5400.0);
    QVERIFY(messages.shown().isEmpty());
}

// The settings lie only in the second folder at first, so modes in the window show that the named
// file was read and not the program's folder.
void tst_StartOptions::settingsOption_isRead()
{
    const TemporaryFolder program;
    const TemporaryFolder elsewhere;
    QFile::copy(fixturePath(QStringLiteral("settings/good.xml")), elsewhere.filePath(QStringLiteral("mine.xml")));
    const MessageRecorder messages;
    StartRequest request;
    request.settingsFile = elsewhere.filePath(QStringLiteral("mine.xml"));
    MainWindow window(program.path());
    QVERIFY(startQuorlix(window, program.path(), request));
    QVERIFY(!window.modes().isEmpty());

    // A named file that is missing is not searched around, not even for the settings beside the
    // program: the start-up ends with the message for missing settings.
    QFile::copy(fixturePath(QStringLiteral("settings/good.xml")), program.filePath(QStringLiteral("settings.xml")));
    // A fresh window, as the first one already holds modes from the good settings.
    MainWindow missing(program.path());
    request.settingsFile = elsewhere.filePath(QStringLiteral("gone.xml"));
    QVERIFY(!startQuorlix(missing, program.path(), request));
    // The recorder has been listening since before the first start, so a count of one also shows
    // that the successful start gave no message.
    QCOMPARE(messages.shown().size(), 1);
    // The message speaks of settings.xml although the request named gone.xml.
    QVERIFY2(messages.texts().constFirst().contains(QStringLiteral("settings.xml")),
             qPrintable(messages.texts().constFirst()));
    QVERIFY(missing.modes().isEmpty());
}

QUORLIX_TEST_MAIN(tst_StartOptions)
#include "tst_startoptions.moc"

/*
 * Installs the build once in initTestCase() and then examines the result from several sides: files
 * present, icon pixels, settings as the reader resolves them, and metadata as the desktop
 * validators judge it. It also starts the installed programs. External commands go through run(),
 * which gives them an empty configuration and, by default, an empty working folder. The last test
 * changes the environment of this process itself, which the earlier ones do not notice because Qt
 * Test runs them in the order of declaration.
 */
#include "TestSupport.h"

#include "core/SettingsReader.h"

#include <QDir>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>

using namespace quorlix;

// Installs the build into a temporary prefix, as a packager would, and checks what lands there.
class tst_Install final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void installedFiles_data();
    void installedFiles();
    void icons_areDrawnAtEverySize_data();
    void icons_areDrawnAtEverySize();
    void installedSettings_pointIntoTheHome();
    void desktopEntry_validates();
    void metainfo_validates();
    void installedPrograms_findTheInstalledSettings_data();
    void installedPrograms_findTheInstalledSettings();
    void projectFiles_areKnownByTheirRootElement();

private:
    // The exit code stays -1 when a program could not be started, ran too long or crashed, so a
    // comparison with 0 covers those cases too.
    struct Run {
        int exitCode = -1;
        QString output;
    };
    Run run(const QString& program, const QStringList& arguments, const QString& folder = QString()) const;
    QString installed(const QString& relative) const { return m_prefix.filePath(relative); }

    QTemporaryDir m_prefix;
    QTemporaryDir m_elsewhere;  // an empty folder: no settings beside, no configuration
};

tst_Install::Run tst_Install::run(const QString& program, const QStringList& arguments, const QString& folder) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables lead to the empty folder, so neither the user's nor the system's
    // configuration can stand in for the installed settings.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_elsewhere.path());
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_elsewhere.path());
    process.setProcessEnvironment(environment);
    // Validators and programs may write to either channel; merged, everything lands in output and
    // thus in the failure messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder.isEmpty() ? m_elsewhere.path() : folder);
    process.start(program, arguments);
    // waitForFinished() also returns false when the program never started. The limit is 100
    // seconds, and a process still running then is killed as the QProcess goes out of scope.
    if (!process.waitForFinished(100000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

void tst_Install::initTestCase()
{
    QVERIFY(m_prefix.isValid() && m_elsewhere.isValid());
    // cmake --install copies what is already built and does not build anything. It runs in the
    // empty folder, so a relative build path would be looked up there; the macro has to hold an
    // absolute one.
    const Run install = run(QStringLiteral("cmake"), {"--install", QUORLIX_BUILD_DIR, "--prefix", m_prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
}

void tst_Install::installedFiles_data()
{
    QTest::addColumn<QString>("file");
    for (const char* file :
         {"bin/quorlix", "bin/quorlix-cli", "share/quorlix/settings.xml",
          "share/applications/org.quorlix.Quorlix.desktop", "share/icons/hicolor/scalable/apps/org.quorlix.Quorlix.svg",
          "share/metainfo/org.quorlix.Quorlix.metainfo.xml", "share/mime/packages/org.quorlix.Quorlix.xml"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void tst_Install::installedFiles()
{
    QFETCH(QString, file);
    QVERIFY2(QFileInfo(installed(file)).isFile(), qPrintable(file));
    // Programs need the execute permission as well; for the other entries being a regular file is
    // enough.
    if (file.startsWith(QStringLiteral("bin/")))
        QVERIFY(QFileInfo(installed(file)).isExecutable());
}

void tst_Install::icons_areDrawnAtEverySize_data()
{
    QTest::addColumn<int>("side");
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d px", side) << side;
}

void tst_Install::icons_areDrawnAtEverySize()
{
    QFETCH(int, side);
    // With a side of 48, for example, this is
    // share/icons/hicolor/48x48/apps/org.quorlix.Quorlix.png.
    const QString file = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/org.quorlix.Quorlix.png").arg(side));
    const QImage icon(file);
    // The image is null both when the file is missing and when it cannot be decoded.
    QVERIFY2(!icon.isNull(), qPrintable(file));
    QCOMPARE(icon.size(), QSize(side, side));
    // The chip's dark body is in the middle, the corners stay transparent.
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    // Halfway across and seven eighths of the way down: (8, 14) at 16 px, (11, 19) at 22 px after
    // integer division, (128, 224) at 256 px.
    const QColor middle = icon.pixelColor(side / 2, side * 7 / 8);
    QCOMPARE(middle.alpha(), 255);
    // Lightness runs from 0 to 255, so anything below 80 is clearly dark.
    QVERIFY(middle.lightness() < 80);
}

void tst_Install::installedSettings_pointIntoTheHome()
{
    const QString file = installed(QStringLiteral("share/quorlix/settings.xml"));
    const Settings settings = readSettings(file, installed(QStringLiteral("bin")));
    QCOMPARE(settings.outcome, Settings::Outcome::Read);
    // Compared with the home folder of whoever runs the test, so the paths cannot be tied to one
    // fixed user.
    QCOMPARE(settings.compilationPath, QDir::homePath() + QStringLiteral("/Quorlix/Images"));
    QCOMPARE(settings.projectPath, QDir::homePath() + QStringLiteral("/Quorlix/Projects"));
    QVERIFY(!settings.modes.isEmpty());
}

void tst_Install::desktopEntry_validates()
{
    const QString file = installed(QStringLiteral("share/applications/org.quorlix.Quorlix.desktop"));
    const Run validation = run(QStringLiteral("desktop-file-validate"), {file});
    QVERIFY2(validation.exitCode == 0, qPrintable(validation.output));
    QVERIFY2(validation.output.trimmed().isEmpty(), qPrintable(validation.output));  // not even a hint

    QFile entry(file);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The line breaks on both sides demand the whole line. Without the first one, a TryExec line
    // with the same value would match as well.
    QVERIFY(text.contains(QStringLiteral("\nExec=quorlix %f\n")));
    QVERIFY(text.contains(QStringLiteral("\nMimeType=application/x-quorlix-project;\n")));
    QVERIFY(text.contains(QStringLiteral("\nIcon=org.quorlix.Quorlix\n")));
}

void tst_Install::metainfo_validates()
{
    // With --no-net the validator does not look up web addresses, so the result does not depend on
    // a connection.
    const Run validation =
        run(QStringLiteral("appstreamcli"),
            {"validate", "--no-net", installed(QStringLiteral("share/metainfo/org.quorlix.Quorlix.metainfo.xml"))});
    QVERIFY2(validation.exitCode == 0, qPrintable(validation.output));
    QVERIFY2(validation.output.contains(QStringLiteral("Validation was successful")), qPrintable(validation.output));
}

void tst_Install::installedPrograms_findTheInstalledSettings_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quorlix-cli modes") << "bin/quorlix-cli" << QStringList{"modes"} << "27C801";
    // The two literals are joined at compile time, which requires QUORLIX_VERSION to be a string
    // literal.
    QTest::newRow("quorlix --version") << "bin/quorlix" << QStringList{"--version"} << "quorlix " QUORLIX_VERSION;
}

void tst_Install::installedPrograms_findTheInstalledSettings()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    // Without a folder argument run() starts the program in the empty one, so no settings file
    // from the working folder can help it.
    const Run result = run(installed(program), arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.output));
    QVERIFY2(result.output.contains(expected), qPrintable(result.output));
}

void tst_Install::projectFiles_areKnownByTheirRootElement()
{
    // Compiles the installed package description into mime.cache, the form in which the types are
    // looked up below.
    const Run update = run(QStringLiteral("update-mime-database"), {installed(QStringLiteral("share/mime"))});
    QVERIFY2(update.exitCode == 0, qPrintable(update.output));
    QVERIFY(QFileInfo(installed(QStringLiteral("share/mime/mime.cache"))).isFile());

    // The database of this process: the types installed into the prefix alone, so that the
    // project entry's own rule decides and not the system's rule for XML in general.
    qputenv("XDG_DATA_HOME", m_elsewhere.path().toLocal8Bit());
    // Both variables have to be set before the first use of QMimeDatabase in this process, since
    // Qt keeps the loaded database for all its instances.
    qputenv("XDG_DATA_DIRS", installed(QStringLiteral("share")).toLocal8Bit());
    const QMimeDatabase types;
    const QMimeType project = types.mimeTypeForName(QStringLiteral("application/x-quorlix-project"));
    QVERIFY(project.isValid());
    QCOMPARE(project.comment(), QStringLiteral("Quorlix project"));
    QVERIFY(project.globPatterns().isEmpty());  // never by its name alone

    QFile fixture(fixturePath(QStringLiteral("projects/field-test.xml")));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // Only the contents are passed, without a file name, so the match must come from the data.
    QCOMPARE(types.mimeTypeForData(fixture.readAll()).name(), project.name());
    // The counterexample is also XML and its root element carries the program's name, yet it must
    // not be taken for a project.
    QVERIFY(types.mimeTypeForData(QByteArray("<?xml version=\"1.0\"?>\n<Quorlix><settings/></Quorlix>\n")).name()
            != project.name());
}

QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"

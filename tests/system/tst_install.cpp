// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "TestSupport.h"
#include "Version.h"

#include "core/SettingsReader.h"

#include <QDir>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace quorlix;

// Installs the build into a temporary prefix, as a packager would, and checks what lands there.
class tst_Install final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the other test functions and skips them when it fails, so they can
    // take the installed tree as given, and so can the _data functions, which also run after it.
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
    void manualPages_nameEveryOptionAndCommand_data();
    void manualPages_nameEveryOptionAndCommand();
    void bashCompletion_completesTheCommandLine_data();
    void bashCompletion_completesTheCommandLine();

private:
    // A default-constructed Run has exit code -1 and no output. It stands for a program that did
    // not start, did not end in time or crashed, so a check for exit code 0 covers those cases
    // too.
    struct Run {
        int exitCode = -1;
        QString output;
    };
    Run run(const QString& program, const QStringList& arguments, const QString& folder = QString()) const;
    QString installed(const QString& relative) const { return m_prefix.filePath(relative); }

    // One prefix serves the whole test run. It is filled once by initTestCase;
    // projectFiles_areKnownByTheirRootElement later adds the compiled MIME database to it.
    TemporaryFolder m_prefix;
    TemporaryFolder m_elsewhere;  // an empty folder: no settings beside, no configuration
};

// Starts the program without a shell and waits for it. An empty folder argument means m_elsewhere,
// so by default the program finds nothing in its working folder.
tst_Install::Run tst_Install::run(const QString& program, const QStringList& arguments, const QString& folder) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables point at the empty folder, so that the configuration of the user or the
    // system running the tests cannot change what a program finds. Only the child gets them.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_elsewhere.path());
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_elsewhere.path());
    process.setProcessEnvironment(environment);
    // Standard error is merged into the output, so failure messages reach the test log, and a
    // check for empty output also covers what a program wrote as an error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder.isEmpty() ? m_elsewhere.path() : folder);
    process.start(program, arguments);
    // The limit is in milliseconds, 100 seconds here. waitForFinished is also false when the
    // program could not be started; one still running after the limit is killed when process is
    // destroyed on return.
    if (!process.waitForFinished(100000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

void tst_Install::initTestCase()
{
    QVERIFY(m_prefix.isValid() && m_elsewhere.isValid());
    // --prefix overrides the prefix the build was configured with, so nothing is meant for the
    // real system folders. QUORLIX_BUILD_DIR must name a build tree that is already built: cmake
    // --install copies and does not compile.
    const Run install = run(QStringLiteral("cmake"), {"--install", QUORLIX_BUILD_DIR, "--prefix", m_prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
}

void tst_Install::installedFiles_data()
{
    QTest::addColumn<QString>("file");
    // The paths are relative to the prefix and double as row names, so a failing row names its
    // file. The test derives its extra checks from the path: a "bin/" start asks for an
    // executable, a ".gz" ending for gzip data.
    for (const char* file :
         {"bin/quorlix", "bin/quorlix-cli", "share/quorlix/settings.xml",
          "share/applications/org.quorlix.Quorlix.desktop", "share/icons/hicolor/scalable/apps/org.quorlix.Quorlix.svg",
          "share/metainfo/org.quorlix.Quorlix.metainfo.xml", "share/mime/packages/org.quorlix.Quorlix.xml",
          "share/man/man1/quorlix.1.gz", "share/man/man1/quorlix-cli.1.gz",
          "share/bash-completion/completions/quorlix-cli"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void tst_Install::installedFiles()
{
    QFETCH(QString, file);
    QVERIFY2(QFileInfo(installed(file)).isFile(), qPrintable(file));
    if (file.startsWith(QStringLiteral("bin/")))
        QVERIFY(QFileInfo(installed(file)).isExecutable());
    if (file.endsWith(QStringLiteral(".gz"))) {
        // gzip data whose header holds neither a file name nor a time stamp, so that a rebuild gives
        // the same bytes.
        QFile compressed(installed(file));
        QVERIFY(compressed.open(QIODevice::ReadOnly));
        const QByteArray header = compressed.read(10);
        // Ten bytes are the fixed part of a gzip header. The size is compared first because the
        // indexing below needs those bytes to be there.
        QCOMPARE(header.size(), 10);
        // The casts matter where char is signed: the byte 0x8b would otherwise be -117 and not
        // equal 0x8b.
        QCOMPARE(quint8(header[0]), quint8(0x1f));
        QCOMPARE(quint8(header[1]), quint8(0x8b));
        QCOMPARE(quint8(header[3]) & 0x08, 0);            // no name
        QCOMPARE(header.mid(4, 4), QByteArray(4, '\0'));  // no time
        // The header says nothing of the rest; gzip -t unpacks the data and compares its checksum
        // without writing a file, so a truncated page fails here.
        const Run test = run(QStringLiteral("gzip"), {"-t", installed(file)});
        QVERIFY2(test.exitCode == 0, qPrintable(test.output));
    }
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
    // Both %1 markers take the one argument: side 48 gives the folder "48x48".
    const QString file = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/org.quorlix.Quorlix.png").arg(side));
    const QImage icon(file);
    QVERIFY2(!icon.isNull(), qPrintable(file));
    QCOMPARE(icon.size(), QSize(side, side));
    // The chip's dark body is in the middle, the corners stay transparent.
    QVERIFY(icon.hasAlphaChannel());
    // pixel() and pixelColor() need coordinates inside the image, which the size comparison above
    // has settled.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    // The sampled point is halfway across and seven eighths of the way down, in whole numbers: (8,
    // 14) for side 16, (11, 19) for side 22 and (128, 224) for side 256. A redrawn icon must keep
    // an opaque dark pixel there at all eight sizes.
    const QColor middle = icon.pixelColor(side / 2, side * 7 / 8);
    QCOMPARE(middle.alpha(), 255);
    QVERIFY(middle.lightness() < 80);
}

void tst_Install::installedSettings_pointIntoTheHome()
{
    const QString file = installed(QStringLiteral("share/quorlix/settings.xml"));
    // The file is read in this process and not through run, so the home folder in the expected
    // paths is that of the user running the tests.
    const Settings settings = readSettings(file, installed(QStringLiteral("bin")));
    QCOMPARE(settings.outcome, Settings::Outcome::Read);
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
    // The newlines on both sides make each text match a whole line: "TryExec=quorlix %f" or an
    // Exec line with a further argument would not do.
    QVERIFY(text.contains(QStringLiteral("\nExec=quorlix %f\n")));
    QVERIFY(text.contains(QStringLiteral("\nMimeType=application/x-quorlix-project;\n")));
    QVERIFY(text.contains(QStringLiteral("\nIcon=org.quorlix.Quorlix\n")));
}

void tst_Install::metainfo_validates()
{
    // --no-net keeps the validator from looking up the links in the file, so the result does not
    // depend on a network connection.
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
    // The mode name has to come from settings the program finds by itself: the command line names
    // no settings file, and run starts it in an empty folder with the configuration folders
    // pointing there too.
    QTest::newRow("quorlix-cli modes") << "bin/quorlix-cli" << QStringList{"modes"} << "27C801";
    // The two literals are joined by the compiler, so QUORLIX_VERSION must be a string literal.
    QTest::newRow("quorlix --version") << "bin/quorlix" << QStringList{"--version"} << "quorlix " QUORLIX_VERSION;
}

void tst_Install::installedPrograms_findTheInstalledSettings()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Run result = run(installed(program), arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.output));
    QVERIFY2(result.output.contains(expected), qPrintable(result.output));
}

void tst_Install::projectFiles_areKnownByTheirRootElement()
{
    // Compiles the XML below packages into the mime.cache checked next. The argument is the mime
    // folder itself, not packages, and this must come before the database is first used below.
    const Run update = run(QStringLiteral("update-mime-database"), {installed(QStringLiteral("share/mime"))});
    QVERIFY2(update.exitCode == 0, qPrintable(update.output));
    QVERIFY(QFileInfo(installed(QStringLiteral("share/mime/mime.cache"))).isFile());

    // The database of this process: the types installed into the prefix alone, so that the
    // project entry's own rule decides and not the system's rule for XML in general.
    qputenv("XDG_DATA_HOME", m_elsewhere.path().toLocal8Bit());
    // Both variables have to be set before QMimeDatabase looks for its files. They stay set for
    // the rest of the process, and run copies the environment at each call, so programs started by
    // later tests inherit them.
    qputenv("XDG_DATA_DIRS", installed(QStringLiteral("share")).toLocal8Bit());
    const QMimeDatabase types;
    const QMimeType project = types.mimeTypeForName(QStringLiteral("application/x-quorlix-project"));
    QVERIFY(project.isValid());
    QCOMPARE(project.comment(), QStringLiteral("Quorlix project"));
    QVERIFY(project.globPatterns().isEmpty());  // never by its name alone

    QFile fixture(fixturePath(QStringLiteral("projects/field-test.xml")));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // mimeTypeForData sees only the bytes and no file name, so the content rule alone has to
    // recognise the fixture. The next check is its counterpart: a settings document, also XML,
    // must not pass for a project.
    QCOMPARE(types.mimeTypeForData(fixture.readAll()).name(), project.name());
    QVERIFY(types.mimeTypeForData(QByteArray("<?xml version=\"1.0\"?>\n<Quorlix><settings/></Quorlix>\n")).name()
            != project.name());
}

void tst_Install::manualPages_nameEveryOptionAndCommand_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("hasCommands");
    QTest::newRow("quorlix") << "bin/quorlix"
                             << "share/man/man1/quorlix.1.gz" << false;
    QTest::newRow("quorlix-cli") << "bin/quorlix-cli"
                                 << "share/man/man1/quorlix-cli.1.gz" << true;
}

// The roff text of one section of a manual page: from its .SH line to the next.
static QString manualSection(const QString& page, const QString& name)
{
    // The newline after the name makes the match exact: "OPTIONS" does not find a section "OPTIONS
    // AND FILES". A missing section gives an empty string.
    const qsizetype start = page.indexOf(QStringLiteral("\n.SH ") + name + u'\n');
    if (start < 0)
        return {};
    // The search starts one character later, as it would otherwise find this section's own heading
    // again and give an empty text. For the last section there is no next heading, and length -1
    // takes the rest of the page.
    const qsizetype end = page.indexOf(QStringLiteral("\n.SH "), start + 1);
    return page.mid(start, end < 0 ? -1 : end - start);
}

void tst_Install::manualPages_nameEveryOptionAndCommand()
{
    QFETCH(QString, program);
    QFETCH(QString, page);
    QFETCH(bool, hasCommands);
    const Run help = run(installed(program), {"--help"});
    QVERIFY2(help.exitCode == 0, qPrintable(help.output));
    // gzip -dc writes the unpacked page to standard output and leaves the installed file as it is.
    const Run manual = run(QStringLiteral("gzip"), {"-dc", installed(page)});
    QVERIFY2(manual.exitCode == 0, qPrintable(manual.output));

    // Every long option of the help is the bold term of an entry of the page's OPTIONS, alone or after
    // its short form ("-h, --help").
    QStringList options;
    // The name is captured without its dashes and ends in a letter, so "--output-dir," gives
    // "output-dir". The lookbehind keeps a "--" inside a word or a longer row of dashes from
    // counting.
    static const QRegularExpression longOption(QStringLiteral("(?<![\\w-])--([a-z][a-z-]*[a-z])"));
    for (const QRegularExpressionMatch& match : longOption.globalMatch(help.output))
        options.append(match.captured(1));
    options.removeDuplicates();
    // Guards the loop below: if the help changed its form and the pattern found nothing, the loop
    // would pass without checking a single option.
    QVERIFY2(options.contains(QStringLiteral("help")) && options.contains(QStringLiteral("settings")),
             qPrintable(help.output));
    const QString optionsSection = manualSection(manual.output, QStringLiteral("OPTIONS"));
    QVERIFY2(!optionsSection.isEmpty(), qPrintable(manual.output));
    for (const QString& option : std::as_const(options)) {
        // Matches a line such as "\fB-h\fR, \fB--help\fR" followed by a line starting with ".RS ".
        // The \fR straight after the name keeps "output" from being satisfied by "output-dir". The
        // name goes in unescaped, which works because longOption lets only letters and hyphens
        // through.
        const QRegularExpression entry(
            QStringLiteral("^(\\\\fB-[a-z]\\\\fR, )?\\\\fB--") + option + QStringLiteral("\\\\fR[^\\n]*\\n\\.RS "),
            QRegularExpression::MultilineOption);
        QVERIFY2(optionsSection.contains(entry),
                 qPrintable(QStringLiteral("--") + option + QStringLiteral(" is not in the OPTIONS of ") + page));
    }

    // Every command of the help ("  quorlix-cli NAME ...") is the bold term of an entry of the page's
    // COMMANDS.
    QStringList commands;
    static const QRegularExpression command(QStringLiteral("^  quorlix-cli ([a-z]+)\\b"),
                                            QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : command.globalMatch(help.output))
        commands.append(match.captured(1));
    commands.removeDuplicates();
    // For quorlix no command may be found, so the loop below has nothing to do and the page needs
    // no COMMANDS section. For quorlix-cli at least one must be found, or the loop would check
    // nothing.
    QCOMPARE(!commands.isEmpty(), hasCommands);
    const QString commandsSection = manualSection(manual.output, QStringLiteral("COMMANDS"));
    for (const QString& name : std::as_const(commands)) {
        const QRegularExpression entry(QStringLiteral("^\\\\fB") + name + QStringLiteral("\\\\fR[^\\n]*\\n\\.RS "),
                                       QRegularExpression::MultilineOption);
        QVERIFY2(commandsSection.contains(entry),
                 qPrintable(name + QStringLiteral(" is not in the COMMANDS of ") + page));
    }
}

void tst_Install::bashCompletion_completesTheCommandLine_data()
{
    QTest::addColumn<QStringList>("words");  // the command line; the last word is the one completed
    // The test sorts the replies as strings before comparing, so the expected words must stand in
    // that order: "2x16" comes before "2x8".
    QTest::addColumn<QStringList>("expected");

    const Settings settings =
        readSettings(installed(QStringLiteral("share/quorlix/settings.xml")), installed(QStringLiteral("bin")));
    QStringList modeIds;
    // Only the first listedModes entries of modes are expected as completions; the count must not
    // exceed the size of the list.
    for (qsizetype i = 0; i < settings.listedModes; ++i)
        modeIds.append(QString::number(settings.modes[i].id));
    QVERIFY(!modeIds.isEmpty());

    QTest::newRow("command") << QStringList{"quorlix-cli", "c"} << QStringList{"checksum", "compile"};
    QTest::newRow("first option") << QStringList{"quorlix-cli", "--"} << QStringList{"--help", "--version"};
    // The empty last word is a cursor after a space, with nothing typed yet, so all the values are
    // offered.
    QTest::newRow("mode ids") << QStringList{"quorlix-cli", "compile", "--mode", ""} << modeIds;
    QTest::newRow("options of split") << QStringList{"quorlix-cli", "split", "--f"}
                                      << QStringList{"--force", "--format"};
    QTest::newRow("options of checksum, from its help") << QStringList{
        "quorlix-cli", "checksum", "--"} << QStringList{"--dat", "--help", "--json", "--quiet", "--settings", "--sum"};
    QTest::newRow("formats") << QStringList{"quorlix-cli", "compile", "--format", ""}
                             << QStringList{"binary", "ihex", "srec"};
    QTest::newRow("interleaves") << QStringList{"quorlix-cli", "compile", "--interleave", "2"}
                                 << QStringList{"2x16", "2x8"};
    QTest::newRow("sum kinds") << QStringList{"quorlix-cli", "checksum", "--sum", ""}
                               << QStringList{"byte16", "byte32", "word16be", "word16le"};
    // Bash splits words at "=" by default, so "--sum=word" reaches a completion function as the
    // three words given here.
    QTest::newRow("word sum kinds") << QStringList{"quorlix-cli", "verify", "--sum", "=", "word"}
                                    << QStringList{"word16be", "word16le"};
    QTest::newRow("mode ids of missing settings")
        << QStringList{"quorlix-cli", "verify", "--mode", "2", "--settings", "/nonexistent/x.xml", "--mode", ""}
        << QStringList{};
    // Both "bank0.bin" and "banks" start with "ba". After --output-dir only the folder is
    // expected, while the files row below expects both.
    QTest::newRow("output folder") << QStringList{"quorlix-cli", "split", "rom.bin", "--output-dir", "ba"}
                                   << QStringList{"banks"};
    QTest::newRow("files") << QStringList{"quorlix-cli", "checksum", "ba"} << QStringList{"bank0.bin", "banks"};
}

void tst_Install::bashCompletion_completesTheCommandLine()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    // A folder with one file and one folder, for the rows that complete names.
    const TemporaryFolder folder;
    QVERIFY(folder.isValid() && QDir(folder.path()).mkdir(QStringLiteral("banks")));
    QFile file(folder.filePath(QStringLiteral("bank0.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // The function that "complete" names for quorlix-cli, called as bash calls it; the installed
    // quorlix-cli comes first in PATH, for the mode ids.
    const QString script = QStringLiteral(
        "PATH=$1:$PATH\n"
        "source \"$2\" || exit 3\n"
        "registration=$(complete -p quorlix-cli) || exit 4\n"
        "function=${registration#*-F }; function=${function%% *}\n"
        "COMP_WORDS=(\"${@:3}\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}\n"
        "\"$function\" quorlix-cli \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD - 1]}\" || exit 5\n"
        "for reply in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$reply\"; done\n");
    // With -c, the word after the script becomes $0, so the bin folder is $1, the completion file
    // $2 and the command line starts at $3. For "quorlix-cli c" COMP_CWORD is 1, the index of the
    // last word. The script runs in the folder made above, so "ba" is completed against its two
    // entries.
    const Run completion = run(QStringLiteral("bash"),
                               QStringList{"-c", script, "bash", installed(QStringLiteral("bin")),
                                           installed(QStringLiteral("share/bash-completion/completions/quorlix-cli"))}
                                   + words,
                               folder.path());
    // The exit code tells which step failed: 3 for loading the completion file, 4 for a missing
    // registration, 5 for the completion function itself.
    QVERIFY2(completion.exitCode == 0, qPrintable(completion.output));
    // Standard error is in the output too: a row that completes nothing prints nothing at all.
    QStringList replies = completion.output.split(u'\n', Qt::SkipEmptyParts);
    replies.sort();
    QCOMPARE(replies, expected);
}

// The guiless main creates a QCoreApplication, so the tests need no display; QImage works without
// one. The .moc file has to be included because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "core/PathEncoding.h"
#include "widgets/FolderReveal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDesktopServices>
#include <QFile>
#include <QScopeGuard>

using namespace quorlix;

// A file manager on the session bus that records what it is asked to show, or refuses it.
class FakeFileManager final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shown;
    // Looked at on each call: when set, the caller gets a D-Bus error reply and nothing is
    // recorded.
    bool refuse = false;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId)
        if (refuse)
            sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
        else
            shown.append(uris);
    }
};

// Stands in for the desktop's URL handling of file: URLs.
class UrlRecorder final : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by its name through the meta-object system, so it must remain a
    // slot with this name and a single QUrl parameter.
    void openUrl(const QUrl& url) { opened.append(url); }
};

// Each test calls showInFolder() and looks at where the request ended up: with the fake file
// manager, with the desktop's URL handler, or in a message. The two recorders live as long as the
// test object, so init() empties them, while cleanup() takes the fake off the bus so that the next
// test starts without one.
class tst_FolderReveal final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withAFileManager_showsTheFileItself();
    void aFileManagerThatRefuses_leavesTheFolderToTheDesktop();
    void withoutAFileManager_opensTheFolder();
    void nothingToOpenTheFolder_saysSo_data();
    void nothingToOpenTheFolder_saysSo();

private:
    void offerFileManager();

    FakeFileManager m_fileManager;
    UrlRecorder m_urls;
};

namespace {

// The byte FE cannot occur in UTF-8, so a detour through ordinary text decoding would lose it; the
// space checks the escaping in URLs.
const QByteArray kFile("/srv/b\xFEns/w\xFE x.bin");

}  // namespace

void tst_FolderReveal::initTestCase()
{
    // Run on a private session bus (dbus-run-session), never the user's.
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus");
    // The name must be free, or offerFileManager() could not claim it and the tests without a file
    // manager would reach a real one.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(FolderReveal::kService));
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "openUrl");
}

void tst_FolderReveal::init()
{
    m_fileManager.shown.clear();
    m_fileManager.refuse = false;
    m_urls.opened.clear();
}

// Runs after failed tests too, and does no harm where nothing was registered.
void tst_FolderReveal::cleanup()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(FolderReveal::kObject);
    bus.unregisterService(FolderReveal::kService);
}

void tst_FolderReveal::offerFileManager()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object comes before the name, so whoever sees the service on the bus also finds the
    // object behind it.
    QVERIFY(bus.registerObject(FolderReveal::kObject, &m_fileManager, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(FolderReveal::kService));
}

void tst_FolderReveal::withAFileManager_showsTheFileItself()
{
    offerFileManager();

    FolderReveal::showInFolder(kFile);

    // The raw byte becomes %FE and the space %20, and the URI names the file, not its folder.
    QTRY_COMPARE(m_fileManager.shown, QList<QStringList>{{"file:///srv/b%FEns/w%FE%20x.bin"}});
    QVERIFY(m_urls.opened.isEmpty());
}

void tst_FolderReveal::aFileManagerThatRefuses_leavesTheFolderToTheDesktop()
{
    offerFileManager();
    m_fileManager.refuse = true;

    FolderReveal::showInFolder(kFile);

    // The folder is opened only once the refusal has come back over the bus, hence the wait.
    QTRY_COMPARE(m_urls.opened.size(), 1);
    QCOMPARE(m_urls.opened.constFirst().toEncoded(), QByteArray("file:///srv/b%FEns"));
}

void tst_FolderReveal::withoutAFileManager_opensTheFolder()
{
    FolderReveal::showInFolder(kFile);

    // No wait here: with no file manager on the bus, the folder has to be opened before
    // showInFolder() returns.
    QCOMPARE(m_urls.opened.size(), 1);
    QCOMPARE(m_urls.opened.constFirst().toEncoded(), QByteArray("file:///srv/b%FEns"));
    QVERIFY(m_fileManager.shown.isEmpty());
}

void tst_FolderReveal::nothingToOpenTheFolder_saysSo_data()
{
    QTest::addColumn<bool>("fileManagerRefuses");  // else there is none on the bus
    QTest::newRow("no file manager") << false;
    QTest::newRow("a file manager that refuses") << true;
}

void tst_FolderReveal::nothingToOpenTheFolder_saysSo()
{
    QFETCH(bool, fileManagerRefuses);
    if (fileManagerRefuses) {
        offerFileManager();
        m_fileManager.refuse = true;
    }
    // No URL handler and no launcher on the search path: the desktop cannot open the folder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const TemporaryFolder noPrograms;
    const QByteArray path = qgetenv("PATH");
    // Points the search path at an empty folder.
    qputenv("PATH", QFile::encodeName(noPrograms.path()));
    // A failed check returns from the function early, so a guard puts the path and the handler
    // back for the tests that follow.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "openUrl");
    });
    MessageRecorder messages;

    FolderReveal::showInFolder(kFile);

    QTRY_COMPARE(messages.shown().size(), 1);
    const MessageRequest& shown = messages.shown().constFirst();
    // The message names the folder without the file, with its FE byte in the form that
    // decodePathBytes() gives it.
    QCOMPARE(shown.text, QStringLiteral("Cannot show the folder /srv/b") + decodePathBytes("\xFE")
                             + QStringLiteral("ns: no file manager is available."));
    QCOMPARE(shown.title, kApplicationTitle);
    QCOMPARE(shown.buttons, MessageButtons::Ok);
}

QUORLIX_TEST_MAIN(tst_FolderReveal)
#include "tst_folderreveal.moc"

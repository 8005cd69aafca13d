// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "widgets/FolderReveal.h"

#include "core/PathEncoding.h"
#include "widgets/MessageBox.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDesktopServices>
#include <QPointer>
#include <QWidget>

namespace quorlix {

const QString FolderReveal::kService = QStringLiteral("org.freedesktop.FileManager1");
const QString FolderReveal::kObject = QStringLiteral("/org/freedesktop/FileManager1");
const QString FolderReveal::kInterface = QStringLiteral("org.freedesktop.FileManager1");

namespace {

bool fileManagerOnBus(const QDBusConnection& bus)
{
    const QDBusConnectionInterface* names = bus.interface();
    if (!names)
        return false;
    // A running file manager is enough; otherwise one that the bus can start on demand counts too,
    // since the method call starts it.
    if (names->isServiceRegistered(FolderReveal::kService))
        return true;
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(FolderReveal::kService);
}

QByteArray folderOf(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : file.first(slash);
}

// Opens the folder that holds file, or says that nothing could.
void openFolder(const QByteArray& file, QWidget* parent)
{
    if (QDesktopServices::openUrl(FolderReveal::folderUrl(file)))
        return;
    const QString folder = decodePathBytes(folderOf(file));
    MessageBox::show(parent, QStringLiteral("Cannot show the folder %1: no file manager is available.").arg(folder),
                     MessageButtons::Ok, MessageIcon::Exclamation);
}

}  // namespace

QString FolderReveal::fileUri(const QByteArray& path)
{
    return QString::fromLatin1("file://" + path.toPercentEncoding("/"));
}

QUrl FolderReveal::folderUrl(const QByteArray& file)
{
    return QUrl::fromEncoded(fileUri(folderOf(file)).toLatin1(), QUrl::StrictMode);
}

void FolderReveal::showInFolder(const QByteArray& file, QWidget* parent)
{
    if (const Handler* handler = ScopedHandler::current()) {
        (*handler)(file);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !fileManagerOnBus(bus)) {
        openFolder(file, parent);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kInterface, QStringLiteral("ShowItems"));
    call << QStringList{fileUri(file)} << QString();
    // Asked without waiting: a file manager that is started for the call may take a while. One that
    // refuses leaves the folder to the desktop's URL handling.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    // The parent may be gone by the time the answer comes; the message box then stands alone.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [file, owner = QPointer<QWidget>(parent)](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             openFolder(file, owner);
                         finished->deleteLater();
                     });
}

}  // namespace quorlix

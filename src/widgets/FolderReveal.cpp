// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "widgets/FolderReveal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDesktopServices>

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
    if (names->isServiceRegistered(FolderReveal::kService))
        return true;
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(FolderReveal::kService);
}

void openFolder(const QUrl& folder)
{
    QDesktopServices::openUrl(folder);
}

}  // namespace

QString FolderReveal::fileUri(const QByteArray& path)
{
    return QString::fromLatin1("file://" + path.toPercentEncoding("/"));
}

QUrl FolderReveal::folderUrl(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : file.first(slash);
    return QUrl::fromEncoded(fileUri(folder).toLatin1(), QUrl::StrictMode);
}

void FolderReveal::showInFolder(const QByteArray& file)
{
    if (const Handler* handler = ScopedHandler::current()) {
        (*handler)(file);
        return;
    }
    const QUrl folder = folderUrl(file);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !fileManagerOnBus(bus)) {
        openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kInterface, QStringLiteral("ShowItems"));
    call << QStringList{fileUri(file)} << QString();
    // Asked without waiting: a file manager that is started for the call may take a while. One that
    // refuses leaves the folder to the desktop's URL handling.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [folder](QDBusPendingCallWatcher* finished) {
        if (finished->isError())
            openFolder(folder);
        finished->deleteLater();
    });
}

}  // namespace quorlix

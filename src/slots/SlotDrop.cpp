// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "slots/SlotDrop.h"

#include "core/PathEncoding.h"

#include <QMimeData>
#include <QUrl>

namespace quorlix {

namespace {

const QString kUriList = QStringLiteral("text/uri-list");
const QString kPlainText = QStringLiteral("text/plain");

// A file URL of this machine: no host, or "localhost".
bool isLocalFileUrl(const QUrl& url)
{
    return url.isValid() && url.isLocalFile()
           && (url.host().isEmpty() || url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0);
}

}  // namespace

std::optional<QString> slotFileFromDrop(const QMimeData* data)
{
    if (!data)
        return std::nullopt;
    if (data->hasFormat(kUriList)) {
        // The URL list wins over its plain-text copy, which would put "file:///..." into the slot.
        const QList<QUrl> urls = data->urls();
        if (urls.size() != 1 || !isLocalFileUrl(urls.first()))
            return std::nullopt;
        // The path's bytes as the file system has them: a name that is not valid UTF-8 keeps its bytes.
        const QString path =
            decodePathBytes(QByteArray::fromPercentEncoding(urls.first().path(QUrl::FullyEncoded).toLatin1()));
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
    if (data->hasFormat(kPlainText))
        return data->text();
    return std::nullopt;
}

}  // namespace quorlix

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ScopedOverride.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace quorlix {

// Shows a file in the desktop's file manager: the file itself, selected, where a file manager offers
// the freedesktop FileManager1 interface on the session bus; else its folder, opened as a URL. When
// the folder cannot be opened either, a message box over parent says so.
class FolderReveal final {
public:
    // The D-Bus name, object and interface of a desktop's file manager.
    static const QString kService;
    static const QString kObject;
    static const QString kInterface;

    // file: the absolute path as the system opens it (bytes, which need not be valid UTF-8).
    static void showInFolder(const QByteArray& file, QWidget* parent = nullptr);

    // The file: URI of a byte path, each byte that is not a plain URI character percent-encoded, so
    // that the URI names the same bytes.
    static QString fileUri(const QByteArray& path);
    // The URL of the folder that holds file.
    static QUrl folderUrl(const QByteArray& file);

    // Stands in for the desktop while it lives: gets the file that would have been shown.
    using Handler = std::function<void(const QByteArray& file)>;
    using ScopedHandler = ScopedOverride<FolderReveal, Handler>;
};

}  // namespace quorlix

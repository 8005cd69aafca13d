// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>

#include <optional>

class QMimeData;

namespace quorlix {

// What a drop puts into a slot, or nothing when the drop must leave the slot as it was.
// A file manager offers a file as a URL list (text/uri-list), often with the URL as plain text as
// well: one local file gives its local path; several files, a remote URL or a list with no file give
// nothing. Data without a URL list gives its plain text, as a drag from the explorer does.
std::optional<QString> slotFileFromDrop(const QMimeData* data);

}  // namespace quorlix

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QStringList>

namespace quorlix {

// The lines that both programs give when no settings file could be read: every place tried.
QString settingsTriedText(const QStringList& tried);

}  // namespace quorlix

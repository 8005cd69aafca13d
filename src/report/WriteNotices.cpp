// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "report/WriteNotices.h"

#include "core/FileSystem.h"
#include "report/Report.h"

namespace quorlix {

// Words the notices about files that a write leaves behind or puts back. Both functions only build
// text from the record they are given and touch no file. One reports an earlier copy that could
// not be removed, the other what a rollback restored and removed, with its wording fitted to the
// kind of operation and the number of files.
QString leftEarlierCopyText(const LeftEarlierCopy& copy)
{
    // A negative size means it is not known, and the phrase is left out. A size of 1024 gives ",
    // 1024 bytes," between the copy's name and "is left".
    const QString size = copy.size >= 0 ? QStringLiteral(", %1 bytes,").arg(copy.size) : QString();
    return QStringLiteral("the new ") + quoted(copy.file)
           + QStringLiteral(" is in place, but its earlier file could not be removed (") + systemReason(copy.error)
           + QStringLiteral("): ") + quoted(copy.copy) + size + QStringLiteral(" is left");
}

namespace {

// "'a'", "'a' and 'b'", "'a', 'b' and 'c'".
QString listed(const QStringList& paths)
{
    // The list must not be empty, since takeLast needs an element; rolledBackText checks this
    // before each call. For three paths the last is taken off, the other two are joined by a comma
    // and "and" goes before the last.
    QStringList quotedPaths;
    for (const QString& path : paths)
        quotedPaths.append(quoted(path));
    const QString last = quotedPaths.takeLast();
    return quotedPaths.isEmpty() ? last : quotedPaths.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

}  // namespace

QString rolledBackText(const RolledBackSet& set)
{
    // What was interrupted, and what it calls its files.
    const auto [what, noun] = [&set]() -> std::pair<QString, QString> {
        // Compile leaves the switch and shares the return below it, so the lambda gives a pair of
        // words for every kind.
        switch (set.origin.kind) {
        case SetOrigin::Kind::Split:
            return {QStringLiteral("split"), QStringLiteral("bank")};
        case SetOrigin::Kind::Write:
            return {QStringLiteral("write"), QStringLiteral("file")};
        case SetOrigin::Kind::Compile:
            break;
        }
        return {QStringLiteral("compile"), QStringLiteral("image")};
    }();
    QString text = QStringLiteral("an interrupted ") + what + QStringLiteral(" of ") + quoted(set.origin.subject)
                   + QStringLiteral(" was rolled back: ");
    // A set can have both restored and removed files; each group becomes one part, and "; " joins
    // them.
    QStringList parts;
    if (!set.earlier.isEmpty()) {
        const bool one = set.earlier.size() == 1;
        parts.append(listed(set.earlier)
                     + (one ? QStringLiteral(" is the earlier ") : QStringLiteral(" are the earlier ")) + noun
                     + (one ? QString() : QStringLiteral("s")) + QStringLiteral(" again"));
    }
    if (!set.removed.isEmpty())
        parts.append(listed(set.removed) + QStringLiteral(", which it had made, ")
                     + (set.removed.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                     + QStringLiteral(" removed again"));
    // Both lists empty: the operation stopped before any file was in place, and the sentence still
    // needs an ending after its colon.
    if (parts.isEmpty())
        parts.append(QStringLiteral("none of its ") + noun + QStringLiteral("s had been put in place"));
    return text + parts.join(QStringLiteral("; "));
}

}  // namespace quorlix

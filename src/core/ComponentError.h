// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <exception>

namespace quorlix {

// An error a reusable component raises to its caller, with the component's own number, source and
// description (for instance a progress bar refusing a range, or a dialog cancelled).
class ComponentError final : public std::exception {
public:
    ComponentError(qint32 number, QString source, QString description)
        : m_number(number),
          m_source(std::move(source)),
          m_description(std::move(description)),
          m_what(m_description.toUtf8())
    {
    }

    qint32 number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    qint32 m_number;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

}  // namespace quorlix

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/Result.h"

#include <QString>

namespace quorlix {

// Why an anonymous file could not be made or filled: the step that failed and the system's words.
struct AnonymousFileFailure {
    enum class Step { Create, Read, Hold };
    Step step = Step::Create;
    QString reason;
};

// A file with no name, deleted by the system when it is closed or the program ends; "/proc/self/fd/N"
// opens it again, for code that wants a path. Nothing of it is left behind, whatever way the program ends.
class AnonymousFile final {
public:
    // A new, empty file in the temporary folder (in memory when that folder cannot hold one).
    static Result<AnonymousFile, AnonymousFileFailure> create();
    // A new file that holds everything fd gives up to its end (standard input, which can be read once).
    static Result<AnonymousFile, AnonymousFileFailure> copyOf(int fd);

    ~AnonymousFile();
    AnonymousFile(AnonymousFile&& other) noexcept;
    AnonymousFile& operator=(AnonymousFile&& other) noexcept;
    AnonymousFile(const AnonymousFile&) = delete;
    AnonymousFile& operator=(const AnonymousFile&) = delete;

    int descriptor() const { return m_fd; }
    QString path() const;

private:
    explicit AnonymousFile(int fd) : m_fd(fd) {}

    int m_fd = -1;
};

}  // namespace quorlix

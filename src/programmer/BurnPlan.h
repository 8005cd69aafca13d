// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/AnonymousFile.h"
#include "core/EPROMMode.h"
#include "core/ProgrammerSettings.h"
#include "core/Result.h"
#include "programmer/ProgrammerRunner.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace quorlix {

// What the user asked of the programmer.
struct BurnOptions {
    enum class Job { Burn, Read };
    Job job = Job::Burn;
    bool readBack = true;            // after a burn, read the chip back for a verify
    std::optional<QString> device;   // in place of the mode's
    std::optional<qint32> onlyPass;  // 1-based: run that part of a multi-pass mode alone
};

// Why the programmer cannot be run as asked. Each face words it.
struct PlanFault {
    enum class Kind {
        NoProgrammers,       // the settings name none
        UnknownProgrammer,   // none of that name
        UnusableProgrammer,  // its settings are bad: fault says how
        NoDevice,            // a command needs {device} and neither the mode nor the user gives one
        BadPasses,           // the mode's passes is no whole number of 1 or more
        UnevenPasses,        // the image does not split into passes equal parts
        NoSuchPass,          // onlyPass is not one of the mode's passes
        ChipsSideBySide,     // the mode lays its image out over several chips
    };
    Kind kind = Kind::NoProgrammers;
    QString programmer;
    std::optional<ProgrammerFault> fault;
    qint16 modeId = 0;
    QString value;  // the passes text, or the pass asked for
    qint32 passes = 1;
    qint64 imageSize = 0;
};

// One command of a run: which, in which pass (1-based, of passes), and how it is invoked.
struct ProgrammerStep {
    ProgrammerAction action = ProgrammerAction::Write;
    qint32 pass = 1;
    qint32 passes = 1;
    ProgrammerInvocation invocation;
};

// The commands that burn a mode's image into a chip, or read one, in their order: for each pass the
// optional blank check, the write, the optional verify of the programmer and the read, over private
// files that no other program can open and that go away however the run ends (see AnonymousFile).
class BurnPlan final {
public:
    static Result<BurnPlan, PlanFault> make(const ProgrammerSettings& settings, const QString& programmerName,
                                            const EPROMMode& mode, const BurnOptions& options);

    const Programmer& programmer() const { return m_programmer; }
    BurnOptions::Job job() const { return m_options.job; }
    qint32 passes() const { return m_passes; }
    // Whether the user is asked to set the adapter before each pass.
    bool asksForEachPass() const { return m_passes > 1 && !m_options.onlyPass; }
    // Whether the steps read the chip.
    bool readsChip() const { return m_options.job == BurnOptions::Job::Read || m_options.readBack; }

    // Makes the private files of the run, the image's parts from image (for a burn): the steps can
    // then be run.
    Result<void> prepare(std::shared_ptr<const AnonymousFile> image);
    QList<ProgrammerStep> steps() const;

    // What the read gave, as a dump of the whole chip: the parts joined; with one pass of several,
    // the image with that part as it was read (the other parts are not compared by a verify).
    Result<AnonymousFile> dumpOfChip() const;
    // The bytes of the chip the steps read: all, or that of the one pass.
    qint64 firstByteRead() const;
    qint64 bytesRead() const;

private:
    BurnPlan(const Programmer& programmer, const EPROMMode& mode, const BurnOptions& options, QString device,
             qint32 passes);
    QList<qint32> passesRun() const;
    qint64 partSize() const { return m_imageSize / m_passes; }

    Programmer m_programmer;
    BurnOptions m_options;
    QString m_device;
    qint32 m_passes = 1;
    qint64 m_imageSize = 0;
    std::shared_ptr<const AnonymousFile> m_image;
    QList<std::shared_ptr<const AnonymousFile>> m_parts;  // the image's part of each pass run
    QList<std::shared_ptr<AnonymousFile>> m_dumps;        // what each pass run reads
};

}  // namespace quorlix

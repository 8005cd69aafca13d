// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "programmer/BurnPlan.h"

#include "core/FileSystem.h"
#include "programmer/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

namespace quorlix {

namespace {

// Turns the settings, a mode and the user's options into programmer commands, and moves image
// bytes between the private files they work on. A plan comes from make, which refuses what cannot
// run; prepare then creates the files, steps puts their paths into the commands, and dumpOfChip
// joins what the reads left in them. The lists m_parts and m_dumps follow the order of passesRun,
// so their index counts the passes run and is not the pass number. Before prepare, steps still
// gives the right actions, but without files.
constexpr qint64 kCopyBlock = 1024 * 1024;

// Copies size bytes from offset of one file to toOffset of another.
Result<void> copyRange(int from, qint64 offset, qint64 size, int to, qint64 toOffset)
{
    std::vector<char> block(std::size_t(qMin(size, kCopyBlock)) + 1);
    for (qint64 done = 0; done < size;) {
        const ssize_t read = ::pread(from, block.data(), std::size_t(qMin(size - done, kCopyBlock)), offset + done);
        // An interrupted read moved nothing: done is unchanged, so the same range is asked for
        // again.
        if (read < 0 && errno == EINTR)
            continue;
        // A read of 0 bytes sets no errno, so the early end needs words of its own.
        if (read <= 0)
            return unexpected(QStringLiteral("Cannot read a private file of the programmer: ")
                              + (read < 0 ? systemReason(errno) : QStringLiteral("it ends early")));
        // Only the bytes this read gave are written, as pread may return fewer than asked; the
        // next round goes on from there.
        if (const Result<void> written = writeAllAt(to, block.data(), read, toOffset + done); !written)
            return written;
        done += read;
    }
    return {};
}

Result<std::shared_ptr<AnonymousFile>> newPrivateFile()
{
    Result<AnonymousFile, AnonymousFileFailure> file = AnonymousFile::create();
    if (!file)
        return unexpected(file.error().reason);
    return std::make_shared<AnonymousFile>(std::move(*file));
}

}  // namespace

// The image size is multiplied in 64 bits: 8 files of 512 MiB make 4 GiB, more than a qint32
// holds. A negative count or size is taken as 0.
BurnPlan::BurnPlan(const Programmer& programmer, const EPROMMode& mode, const BurnOptions& options, QString device,
                   qint32 passes)
    : m_programmer(programmer),
      m_options(options),
      m_device(std::move(device)),
      m_passes(passes),
      m_imageSize(qint64(qMax<qint16>(mode.binCount, 0)) * qMax(mode.binFileSize, 0))
{
}

Result<BurnPlan, PlanFault> BurnPlan::make(const ProgrammerSettings& settings, const QString& programmerName,
                                           const EPROMMode& mode, const BurnOptions& options)
{
    // Filled in as the checks go on, so each failure carries what was known by then.
    PlanFault fault;
    fault.programmer = programmerName;
    fault.modeId = mode.id;
    const auto failed = [&fault](PlanFault::Kind kind) {
        fault.kind = kind;
        return unexpected(fault);
    };
    if (settings.programmers.isEmpty())
        return failed(PlanFault::Kind::NoProgrammers);
    const Programmer* programmer = settings.find(programmerName);
    if (!programmer)
        return failed(PlanFault::Kind::UnknownProgrammer);
    fault.programmer = programmer->name;
    if (programmer->fault) {
        fault.fault = programmer->fault;
        return failed(PlanFault::Kind::UnusableProgrammer);
    }
    if (mode.interleave != Interleave::None)
        return failed(PlanFault::Kind::ChipsSideBySide);
    const ModeChip chip = settings.chipOf(mode.id);
    // Has to be ruled out before the plan is built, because the number of passes is a divisor from
    // here on, below and in partSize.
    if (chip.badPasses) {
        fault.value = *chip.badPasses;
        return failed(PlanFault::Kind::BadPasses);
    }
    // A device given by the user wins even when it is an empty text; the mode's is used only when
    // none was given.
    BurnPlan plan(*programmer, mode, options, options.device.value_or(chip.device), chip.passes);
    fault.passes = chip.passes;
    fault.imageSize = plan.m_imageSize;
    // An image of 1048576 bytes splits into 2 or 4 passes but not into 3, which would leave 1 byte
    // over.
    if (plan.m_imageSize % chip.passes != 0)
        return failed(PlanFault::Kind::UnevenPasses);
    if (options.onlyPass && (*options.onlyPass < 1 || *options.onlyPass > chip.passes)) {
        fault.value = QString::number(*options.onlyPass);
        return failed(PlanFault::Kind::NoSuchPass);
    }
    // The plan's own steps are searched, so only commands that this job runs count: a read is not
    // refused because the write command needs a device.
    const QList<ProgrammerStep> steps = plan.steps();
    const bool needsDevice = std::any_of(steps.begin(), steps.end(), [programmer](const ProgrammerStep& step) {
        return usesPlaceholder(programmer->command(step.action), kDevicePlaceholder);
    });
    if (needsDevice && plan.m_device.isEmpty())
        return failed(PlanFault::Kind::NoDevice);
    return plan;
}

QList<qint32> BurnPlan::passesRun() const
{
    if (m_options.onlyPass)
        return {*m_options.onlyPass};
    QList<qint32> all;
    for (qint32 pass = 1; pass <= m_passes; ++pass)
        all.append(pass);
    return all;
}

// The lists are emptied first, so a second call starts afresh. After a failure they may be filled
// in part, and the steps must not be run.
Result<void> BurnPlan::prepare(std::shared_ptr<const AnonymousFile> image)
{
    // Kept beyond the making of the parts: dumpOfChip takes the passes that were not run from it.
    m_image = std::move(image);
    m_parts.clear();
    m_dumps.clear();
    for (const qint32 pass : passesRun()) {
        // With a single pass the part is the whole image, so the file is shared and not copied.
        if (m_options.job == BurnOptions::Job::Burn && m_passes == 1) {
            m_parts.append(m_image);
        } else if (m_options.job == BurnOptions::Job::Burn) {
            Result<std::shared_ptr<AnonymousFile>> part = newPrivateFile();
            if (!part)
                return unexpected(part.error());
            // With 1 MiB in 2 passes, pass 2 copies 512 KiB from offset 512 KiB to the start of
            // its own file.
            if (const Result<void> copied =
                    copyRange(m_image->descriptor(), (pass - 1) * partSize(), partSize(), (*part)->descriptor(), 0);
                !copied)
                return copied;
            m_parts.append(*part);
        }
        if (readsChip()) {
            Result<std::shared_ptr<AnonymousFile>> dump = newPrivateFile();
            if (!dump)
                return unexpected(dump.error());
            m_dumps.append(*dump);
        }
    }
    return {};
}

QList<ProgrammerStep> BurnPlan::steps() const
{
    // The same actions, in this order, are repeated for each pass; a pass is finished before the
    // next begins.
    QList<ProgrammerAction> actions;
    if (m_options.job == BurnOptions::Job::Burn) {
        if (!m_programmer.blank.isEmpty())
            actions.append(ProgrammerAction::Blank);
        actions.append(ProgrammerAction::Write);
        if (!m_programmer.verify.isEmpty() && m_options.readBack)
            actions.append(ProgrammerAction::Verify);
    }
    // Comes last, so that after a burn it reads what the write left in the chip.
    if (readsChip())
        actions.append(ProgrammerAction::Read);

    QList<ProgrammerStep> steps;
    const QList<qint32> passes = passesRun();
    for (qsizetype run = 0; run < passes.size(); ++run) {
        PlaceholderValues values;
        values.device = m_device;
        values.size = partSize();
        QList<int> descriptors;
        // Past the end of the list value gives a null pointer, so before prepare, or for a read
        // job, the image path stays empty.
        if (const std::shared_ptr<const AnonymousFile> part = m_parts.value(run)) {
            values.image = part->path();
            descriptors.append(part->descriptor());
        }
        if (const std::shared_ptr<AnonymousFile> dump = m_dumps.value(run)) {
            values.dump = dump->path();
            descriptors.append(dump->descriptor());
        }
        for (const ProgrammerAction action : std::as_const(actions)) {
            ProgrammerStep step{action, passes[run], m_passes, {}};
            step.invocation.arguments = expandedArguments(m_programmer.command(action), values);
            // Each step of the pass gets the descriptors of both files, whichever of them its
            // command names.
            step.invocation.passedDescriptors = descriptors;
            step.invocation.watchdog = m_programmer.watchdog;
            steps.append(step);
        }
    }
    return steps;
}

Result<AnonymousFile> BurnPlan::dumpOfChip() const
{
    Result<AnonymousFile, AnonymousFileFailure> chip = AnonymousFile::create();
    if (!chip)
        return unexpected(chip.error().reason);
    // With one pass of several, the parts not read are taken from the image: they compare as burned.
    if (m_options.onlyPass && m_passes > 1 && m_image) {
        if (const Result<void> copied = copyRange(m_image->descriptor(), 0, m_imageSize, chip->descriptor(), 0);
            !copied)
            return unexpected(copied.error());
    }
    const QList<qint32> passes = passesRun();
    // The bound on m_dumps covers a plan whose steps read nothing or that was not prepared.
    for (qsizetype run = 0; run < passes.size() && run < m_dumps.size(); ++run) {
        // With a single pass the dump is taken at whatever length it has, as there are no
        // neighbouring parts to disturb.
        const qint64 size = fileSize(m_dumps[run]->path());
        // Parts are joined at their places: one of another size would leave a gap or cover the next.
        if (m_passes > 1 && size != partSize())
            return unexpected(QStringLiteral("The programmer read %1 bytes in part %2 of %3, not %4.")
                                  .arg(size)
                                  .arg(passes[run])
                                  .arg(m_passes)
                                  .arg(partSize()));
        // Pass 3 of 4 with parts of 256 KiB lands at 512 KiB, its place in the whole image.
        if (const Result<void> copied =
                copyRange(m_dumps[run]->descriptor(), 0, size, chip->descriptor(), (passes[run] - 1) * partSize());
            !copied)
            return unexpected(copied.error());
    }
    return std::move(*chip);
}

// Passes count from 1: pass 1 starts at byte 0, pass 2 at partSize.
qint64 BurnPlan::firstByteRead() const
{
    return m_options.onlyPass ? (*m_options.onlyPass - 1) * partSize() : 0;
}

qint64 BurnPlan::bytesRead() const
{
    return m_options.onlyPass ? partSize() : m_imageSize;
}

}  // namespace quorlix

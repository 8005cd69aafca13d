// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "programmer/PrivateImage.h"

namespace quorlix {

Result<std::shared_ptr<const AnonymousFile>, CompileFailure> compilePrivateImage(CompileRequest request,
                                                                                 CompileFeedback& feedback)
{
    Result<AnonymousFile, AnonymousFileFailure> created = AnonymousFile::create();
    if (!created) {
        CompileFailure failure;
        failure.kind = CompileFailureKind::ImageNotCreated;
        failure.reason = created.error().reason;
        return unexpected(failure);
    }
    auto image = std::make_shared<const AnonymousFile>(std::move(*created));
    // The image streams into the private file, which nothing else names.
    request.streamed = true;
    request.destination = image->path();
    const int fd = image->descriptor();
    const Result<CompileReport, CompileFailure> compiled =
        CompileEngine(feedback, [fd](const QString&) { return makeStreamTarget(fd); }).compile(request);
    if (!compiled)
        return unexpected(compiled.error());
    return image;
}

}  // namespace quorlix

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/CompileEngine.h"
#include "compile/CompileRequest.h"
#include "core/AnonymousFile.h"
#include "core/Result.h"

#include <memory>

namespace quorlix {

// Compiles the request's slot files, with every check of a compile, into a new private file for the
// programmer to write: no destination is checked or written.
Result<std::shared_ptr<const AnonymousFile>, CompileFailure> compilePrivateImage(CompileRequest request,
                                                                                 CompileFeedback& feedback);

}  // namespace quorlix

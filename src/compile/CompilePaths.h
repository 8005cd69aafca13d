#pragma once

#include "compile/CompileEngine.h"
#include "core/PathMappings.h"

namespace quorlix {

// The request with every path-mapping tag of the table expanded where the compile uses a path: each
// slot file, the destination text and the compilation folder. The slots and the window keep the paths
// as written; only the compile sees them expanded.
CompileRequest withPathMappingsExpanded(CompileRequest request, const PathMappingTable& table);

}  // namespace quorlix

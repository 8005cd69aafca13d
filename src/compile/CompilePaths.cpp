/*
 * Expands the path tags in its own copy of the request, rebuilding each slot through the
 * constructor so that path follows the expanded binFile.
 */
#include "compile/CompilePaths.h"

namespace quorlix {

CompileRequest withPathMappingsExpanded(CompileRequest request, const PathMappingTable& table)
{
    for (CompileSlot& slot : request.slotFiles)
        slot = CompileSlot(slot.switchPosition, expandPathMappings(slot.binFile, table));
    request.destination = expandPathMappings(request.destination, table);
    request.compilationPath = expandPathMappings(request.compilationPath, table);
    return request;
}

}  // namespace quorlix

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Quorlix developers
# Runs a test with a runtime folder of its own (XDG_RUNTIME_DIR), made anew and private (0700)
# under the build tree: what Qt, D-Bus or the accessibility bus put there (sockets, Qt's
# runtime-$USER when the variable is unset) stays out of /tmp and out of the other tests' way.
set -eu
folder=$1
shift
rm -rf "$folder"
mkdir -p "${folder%/*}"
mkdir -m 0700 "$folder"
export XDG_RUNTIME_DIR="$folder"
exec "$@"

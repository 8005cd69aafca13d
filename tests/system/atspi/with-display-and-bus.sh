#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Quorlix developers
# Runs a command on a private X server (Xvfb) inside a private D-Bus session, where the
# accessibility bus (at-spi2-core) starts on demand: what a screen reader talks to.
set -euo pipefail

if [ -z "${QUORLIX_PRIVATE_SESSION:-}" ]; then
    export QUORLIX_PRIVATE_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi

folder=$(mktemp -d)
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$folder"' EXIT
if ! read -r -t 30 display <"$folder/display"; then
    echo "Xvfb did not start:" >&2
    cat "$folder/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset WAYLAND_DISPLAY
"$@"

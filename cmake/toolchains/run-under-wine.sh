#!/bin/sh
# Runs a Windows program of the build under Wine for the tests:
#   run-under-wine.sh WINE PROGRAM [ARGUMENT...]
# Standard input and output are the caller's; standard error goes through a
# file and is copied to the caller's once Wine has exited. Wine starts its
# helper processes (services.exe, explorer.exe, winedevice.exe, plugplay.exe,
# svchost.exe, rpcss.exe) from whichever program first needs them, and they
# keep that program's standard error open for as long as the wineserver runs
# (their standard input and output are /dev/null). Were it the pipe that ctest
# reads, ctest would wait for them, and a test that passed would time out.
set -u
wine=$1
shift
error_file=$(mktemp "${TMPDIR:-/tmp}/run-under-wine.XXXXXX") || exit 125
trap 'rm -f "$error_file"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
status=0
"$wine" "$@" 2>"$error_file" || status=$?
cat "$error_file" >&2
exit "$status"

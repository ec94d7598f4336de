#!/bin/sh
# Runs a command with the terminal as its standard input when its own is not one: cmake --workflow
# gives its build steps none, and the demonstration's pause waits for a key from there.
if [ ! -t 0 ] && (exec </dev/tty) 2>/dev/null; then
  exec "$@" </dev/tty
fi
exec "$@"

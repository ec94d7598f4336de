#!/bin/sh
# Runs a command with the terminal as its standard input when its own is not one: cmake --workflow
# gives its build steps none, and the demonstration's pause waits for a key from there. That is
# for a person at a terminal only: not under CI (CI set), nor where the build was started with
# another standard input on purpose (cmake ... </dev/null), which the cmake command that started
# it shows, the one farthest up this process's parents, where the system tells (/proc).

# True unless that cmake command reads something other than a terminal.
startedAtATerminal() {
  pid=$PPID
  top=
  while [ "$pid" -gt 1 ] && [ -r "/proc/$pid/stat" ]; do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = cmake ] && top=$pid
    pid=$(sed 's/.*) [A-Za-z] \([0-9]*\) .*/\1/' "/proc/$pid/stat" 2>/dev/null) || break
  done
  [ -n "$top" ] || return 0
  case $(readlink "/proc/$top/fd/0" 2>/dev/null) in
    /dev/pts/* | /dev/tty*) return 0 ;;
  esac
  return 1
}

if [ ! -t 0 ] && [ -z "${CI-}" ] && startedAtATerminal && (exec </dev/tty) 2>/dev/null; then
  exec "$@" </dev/tty
fi
exec "$@"

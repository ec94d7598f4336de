#!/bin/sh
# Runs cmake/run_in_terminal.sh at a terminal of a tmux server of its own, under a cmake command
# that gives it no standard input, as cmake --workflow gives its build steps none: the command it
# runs must read the terminal when the cmake command does, and not when that cmake's standard
# input was redirected, nor under CI.
#   usage: tests/run_in_terminal_test.sh SCRIPT CMAKE
set -eu
script=$1
cmake=$2
work=$(mktemp -d)
socket=$work/tmux
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
tmux -S "$socket" -f /dev/null new-session -d -s run -x 160 -y 20 \
  "exec env -i PATH=/usr/bin:/bin HOME=$work PS1='$ ' sh -i"

# What the command that the script ran found, once it has written it: yes when its standard
# input is a terminal.
answer() {
  tries=0
  until [ -f "$file" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || { echo "FAIL: no answer to: $1"; exit 1; }
    sleep 0.05
  done
  cat "$file"
}

# Runs the script under cmake in the terminal, with the environment and redirection given.
#   ask NUMBER ENVIRONMENT REDIRECTION   (NUMBER: a number of the question's own)
ask() {
  file=$work/answer$1
  shift
  probe="if [ -t 0 ]; then echo yes; else echo no; fi >$file.part && mv $file.part $file"
  tmux -S "$socket" send-keys -t run \
    "$1 '$cmake' -E env sh -c \"sh '$script' sh -c '$probe' </dev/null\" $2" Enter
  answer "$1 cmake $2"
}

# Runs the script under a cmake with no standard input, itself run by a cmake at the terminal, as
# a workflow's cmake runs its build steps' cmake: the cmake farthest up the parents tells.
askNested() {
  file=$work/answer$1
  probe="if [ -t 0 ]; then echo yes; else echo no; fi >$file.part && mv $file.part $file"
  tmux -S "$socket" send-keys -t run \
    "'$cmake' -E env sh -c \"'$cmake' -E env sh -c \\\"sh '$script' sh -c '$probe' </dev/null\\\" </dev/null\"" Enter
  answer "cmake within cmake"
}

[ "$(ask 1 "" "")" = yes ] || { echo "FAIL: a person at the terminal was not given it"; exit 1; }
[ "$(ask 2 "" "</dev/null")" = no ] ||
  { echo "FAIL: a cmake started with its input redirected gave the terminal"; exit 1; }
[ "$(ask 3 "CI=true" "")" = no ] || { echo "FAIL: under CI the terminal was given"; exit 1; }
[ "$(askNested 4)" = yes ] ||
  { echo "FAIL: under a cmake within cmake, as under a workflow, the terminal was not given"; exit 1; }
echo "run_in_terminal.sh: the terminal for a person at it, and only then"

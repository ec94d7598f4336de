#!/bin/sh
# Runs stack-demo at a terminal under a real interactive shell in tmux, for what needs the shell's
# job control: Ctrl-Z at the pause, the terminal the shell gets back while the demo is stopped,
# fg, the prompt shown again and one key; the demo started in the background; a setting changed
# meanwhile; a SIGTERM sent to the stopped demo, and to the demo continued; bg; the demo in a
# pipeline whose reader has gone; and Ctrl-Z and fg at the pause of a program with stop and
# continue handlers of its own. Its processes are found by the session of
# its own tmux server's shell, never by name alone, so that another copy of the test, or any
# other program of the same name on the machine, is never taken for its own.
#   usage: tests/job_control.sh DEMO SHELL PROGRAM    (SHELL: bash or dash; PROGRAM: the pause
#                                                    with stop and continue handlers of its own)
set -eu
shell=$2
work=$(mktemp -d)
socket=
shellPid=
# True while the process runs; one that has ended but is not yet reaped counts as ended.
running() {
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  case $state in Z*) return 1 ;; esac
}
# Ends the tmux server and waits until its shell has gone: a shell that is hung up on may still
# be writing as it exits, and nothing may write into the work folder while it is removed.
stopShell() {
  [ -n "$socket" ] || return 0
  tmux -S "$socket" kill-server 2>/dev/null || true
  waited=0
  while [ -n "$shellPid" ] && running "$shellPid" && [ "$waited" -lt 200 ]; do
    waited=$((waited + 1))
    sleep 0.05
  done
  socket=
}
trap 'stopShell; rm -rf "$work"' EXIT
# Copies under paths of their own, so that no other program of the shell's is taken for them.
demo=$work/stack-demo
cp "$1" "$demo"
stopHandlers=$work/pause-with-stop-handlers
cp "$3" "$stopHandlers"
# The program under test.
target=$demo

case $shell in
  bash) command="bash --norc --noprofile -i" ;;
  *) command="$shell -i" ;;
esac

screen() { tmux -S "$socket" capture-pane -p -t job; }
keys() { tmux -S "$socket" send-keys -t job "$@"; }
fail() {
  echo "FAIL under $shell: $*"
  echo "--- the terminal:"
  screen
  exit 1
}

# Runs CHECK (a shell function) every 50 ms until it succeeds; fails with MESSAGE after 30 s, long
# enough for a machine whose every core is busy.
waitUntil() {
  tries=0
  until "$1"; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || fail "$2"
    sleep 0.05
  done
}

shown() { screen | grep -qF -- "$wanted"; }
# The shell's prompt is the last thing on the terminal.
promptLast() { screen | sed '/^ *$/d' | tail -n 1 | grep -qx '\$ *'; }
shownAsLine() { screen | grep -qxE -- "$wanted"; }
waitFor() {
  wanted=$1
  waitUntil shown "no '$1' on the terminal"
}

# The process of the program under test, in the shell's session.
targetPid() { pgrep -s "$shellPid" -x -f "$target"; }
demoEnded() { ! targetPid >/dev/null; }


# Asks the shell which settings it runs a command with: line editing and echo, as a shell needs.
checks=0
checkShellsSettings() {
  checks=$((checks + 1))
  keys "echo modes$checks=\$(stty -a | tr -s ' ;' '\\n\\n' | grep -x -c -e icanon -e echo)" Enter
  wanted="modes$checks=[0-9]+"
  waitUntil shownAsLine "the shell ran no stty"
  screen | grep -qx "modes$checks=2" || fail "$1"
}

# The terminal's line editing and echo, read from outside, as the words stty gives them.
modes() { stty -F "$tty" -a | tr -s ' ;' '\n\n' | grep -x -E -e '-?(icanon|echo)' | tr '\n' ' '; }
singleKeyMode() { [ "$(modes)" = "-icanon -echo " ]; }
notSingleKeyMode() { ! singleKeyMode; }

# True when the demo waits in its read for a key (read or poll: system calls 0 and 7 on x86-64,
# 63 and 73 on arm64), or has ended.
readingOrEnded() {
  pid=$(targetPid) || return 0
  call=$(cut -d' ' -f1 "/proc/$pid/syscall" 2>/dev/null) || return 1
  case $call in 0 | 7 | 63 | 73) return 0 ;; esac
  return 1
}
headEnded() { ! pgrep -s "$shellPid" -x head >/dev/null; }

# True when the demo is stopped by its own handler for a read from the background: stopped, and
# with its handler for SIGTTIN (signal 21, bit 20 of SigCgt) given back, which a stop by SIGSTOP
# alone never does.
stoppedAtItsRead() {
  pid=$(targetPid) || return 1
  grep -q '^State:[[:space:]]*T' "/proc/$pid/status" || return 1
  caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status")
  [ $((0x$caught & 0x100000)) -eq 0 ]
}

# A new shell on a new terminal, at its prompt.
newShell() {
  stopShell
  shells=$((shells + 1))
  socket=$work/tmux$shells
  # HISTFILE empty: bash writes no history file when it is hung up on.
  tmux -S "$socket" -f /dev/null new-session -d -s job -x 160 -y 40 \
    "exec env -i PATH=/usr/bin:/bin TERM=screen HOME=$work HISTFILE= PS1='$ ' $command"
  tty=$(tmux -S "$socket" display-message -p -t job '#{pane_tty}')
  shellPid=$(tmux -S "$socket" display-message -p -t job '#{pane_pid}')
  waitFor '$'
}
shells=0

# A new shell with the program under test started and stopped at its pause: by Ctrl-Z, or with
# "sigstop" by a SIGSTOP from outside, which no handler sees.
startShell() {
  newShell
  keys "$target" Enter
  waitFor "Press any key to continue . . ."
  waitUntil singleKeyMode "the pause did not enter its single-key mode"
  if [ "${1-}" = sigstop ]; then
    kill -STOP "$(targetPid)"
  else
    keys C-z
  fi
  waitFor "Stopped"
}

# How many of the pause's prompts the terminal shows.
promptsShown() { screen | grep -c 'Press any key to continue' || true; }

# Back in the foreground, the pause shows its prompt again, below what the shell wrote.
pausePromptLast() {
  screen | sed '/^ *$/d' | tail -n 1 | grep -qx 'Press any key to continue \. \. \. *'
}

# One key ends the wait, unechoed, and the shell has line editing and echo again.
endWithOneKey() {
  waitUntil singleKeyMode "after fg the pause waits without its single-key mode"
  waitUntil pausePromptLast "after fg the pause does not show its prompt again"
  keys k
  waitUntil demoEnded "one key after fg did not end the wait"
  screen | grep -qF "continue . . . k" && fail "the key was echoed"
  checkShellsSettings "the demo left the terminal without line editing or echo"
}

# Ctrl-Z, then fg and one key.
startShell
checkShellsSettings "while the demo is stopped the shell has a terminal without line editing or echo"
keys fg Enter
endWithOneKey

# Started in the background, the demo stops at its read; fg brings it to the foreground, where
# it shows its prompt again.
if [ -r /proc/self/status ]; then
  newShell
  keys "$demo &" Enter
  waitUntil stoppedAtItsRead "in the background the demo did not stop at its read"
  keys fg Enter
  endWithOneKey
fi

# SIGSTOP, then fg: continued without its stop handler having run, the pause takes up its wait.
startShell sigstop
keys fg Enter
endWithOneKey

# SIGSTOP, then, with SETTINGS, a stty of the user's own, then bg: the demo's next read stops it
# again, and in the background it must leave the settings of the shell, which now has the
# terminal, as they are: those of its idle prompt after the stop, or the user's. Then fg and one
# key.
stoppedThenBackground() {
  startShell sigstop
  waitUntil promptLast "no prompt after the stop"
  if [ -n "${1-}" ]; then
    keys "stty $1" Enter
    waitUntil notSingleKeyMode "the shell ran no stty"
  fi
  before=$(modes)
  prompts=$(promptsShown)
  keys bg Enter
  waitUntil stoppedAtItsRead "after bg the demo did not stop at its read"
  [ "$(modes)" = "$before" ] ||
    fail "in the background the demo changed the settings from '$before' to '$(modes)'"
  [ "$(promptsShown)" = "$prompts" ] || fail "continued in the background, the demo showed its prompt"
  keys fg Enter
  endWithOneKey
}
# With the user's settings the demo's own single-key mode cannot pass for them. dash leaves the
# terminal as the stopped demo had it, so the user's stty is what the terminal then holds; bash's
# line editor puts its own settings back at each prompt, which are the single-key mode's.
if [ -r /proc/self/status ]; then
  stoppedThenBackground
  if [ "$shell" = dash ]; then
    stoppedThenBackground "icanon echo"
  fi
fi

# Ctrl-Z, then a setting changed at the shell (no flow control), fg and one key: what the pause
# puts back is what the terminal had when it took up the wait again, not what it had before.
startShell
keys "stty -ixon" Enter
keys fg Enter
endWithOneKey
keys "echo flow=\$(stty -a | tr -s ' ;' '\\n\\n' | grep -x -e ixon -e -ixon)" Enter
wanted="flow=-?ixon"
waitUntil shownAsLine "the shell ran no stty"
screen | grep -qx "flow=-ixon" || fail "the pause put back the settings from before the stop"

# Ctrl-Z, fg, then SIGTERM: the pause's handlers are in force again once it is continued, so the
# signal puts the settings back before it ends the demo (dash does not mend them itself).
startShell
keys fg Enter
waitUntil singleKeyMode "after fg the pause waits without its single-key mode"
kill -TERM "$(targetPid)"
waitUntil demoEnded "SIGTERM did not end the continued demo"
checkShellsSettings "a SIGTERM after fg left the terminal without line editing or echo"

# The demo in a pipeline whose reader has gone: its next write raises SIGPIPE, which must put the
# settings back before it ends the demo (dash does not mend them itself).
if [ -r /proc/self/syscall ]; then
  newShell
  keys "$demo | head -5" Enter
  waitFor "The stack is empty."
  waitUntil readingOrEnded "the demo neither waits for a key nor has ended"
  waitUntil headEnded "head did not end after its five lines"
  demoEnded || keys k
  waitUntil demoEnded "the demo outlived its pipeline's reader"
  checkShellsSettings "SIGPIPE left the terminal without line editing or echo"
fi

# Standard output to a file, a pipe or nowhere, with standard error at the terminal or not: the
# terminal shows the prompt once, and the shell's prompt after the key on a line of its own; what
# standard output went to holds the five lines and the prompt once, with its line end, and standard
# error sent elsewhere holds nothing.
out=$work/out
err=$work/err
printf 'fox\nBrown\nQuick\nThe\nThe stack is empty.\nPress any key to continue . . . \n' >"$work/expected"
for redirection in "> $out" "> $out 2> $err" "| cat > $out" "2> $err | cat > $out" \
  "> /dev/null" "> /dev/null 2> $err" "2> $err"; do
  newShell
  rm -f "$out" "$err"
  keys "$demo $redirection" Enter
  waitFor "Press any key to continue . . ."
  waitUntil singleKeyMode "with output $redirection the pause did not enter its single-key mode"
  keys k
  waitUntil demoEnded "with output $redirection one key did not end the wait"
  waitUntil promptLast "with output $redirection the shell's prompt did not follow on a line of its own"
  [ "$(promptsShown)" = 1 ] || fail "with output $redirection the terminal showed the prompt $(promptsShown) times"
  case $redirection in
    *"> $out"*) cmp -s "$out" "$work/expected" || fail "with output $redirection the file holds: $(cat "$out")" ;;
  esac
  case $redirection in
    *"2> $err"*) [ ! -s "$err" ] || fail "with output $redirection standard error holds: $(cat "$err")" ;;
  esac
done

# Ctrl-Z, then kill %1: the stopped demo ends, and leaves the terminal as the shell had it. A
# stopped process takes no signal but SIGKILL until it is continued: bash's kill continues the job
# it sends SIGTERM, dash's does not, so there the user continues it too.
startShell
case $shell in
  bash) keys "kill %1" Enter ;;
  *) keys "kill %1; kill -s CONT %1" Enter ;;
esac
waitUntil demoEnded "SIGTERM did not end the stopped demo"
screen | grep -qF "tty output" && fail "the demo stopped on the terminal's output"
checkShellsSettings "the demo left the terminal without line editing or echo"

# A program whose own SIGTSTP handler stops it: Ctrl-Z goes through that handler, with the
# terminal as the shell had it; fg goes through its own SIGCONT handler, back to the wait.
target=$stopHandlers
startShell
screen | grep -qF "[own SIGTSTP handler]" || fail "the program's own SIGTSTP handler did not run"
checkShellsSettings "a stop by the program's own handler left the terminal without line editing or echo"
keys fg Enter
waitFor "[own SIGCONT handler]"
endWithOneKey
target=$demo

echo "job control under $shell: as a terminal program should"

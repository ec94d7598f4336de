#include "pause.hpp"

#ifdef _WIN32

#include <cstdlib>

void pauseConsole()
{
    // The command processor writes the prompt and waits; what it returns tells nothing.
    static_cast<void>(std::system("pause"));
}

#else

#include <array>
#include <cerrno>
#include <csignal>
#include <iostream>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

// There is no "pause" command here, and handing the word to the shell would run whatever
// program of that name comes first on PATH, so the wait is done in-process.
//
// While it waits on a terminal, the terminal is in single-key mode (no line editing, no echo),
// and every signal that takes the terminal away from the program puts the settings back first:
// one that ends it by its default action, a fault's included, and one that stops it (Ctrl-Z, or
// reading from the background). When the program goes on in the foreground, it reads the
// settings afresh, since the shell may have changed them meanwhile, and enters single-key mode
// again.

namespace {

// The settings to put back, valid while settingsChanged is set. The main code changes either
// only with the handled signals blocked, so that a handler never sees them half written.
termios savedSettings{};
volatile std::sig_atomic_t settingsChanged = 0;
// Set while the pause waits: only then may a continued program take the terminal again.
volatile std::sig_atomic_t waiting = 0;

// Only a process of the terminal's foreground may change its settings; any other would be
// stopped for trying, or, with SIGTTOU blocked, would write over the settings of the job that
// has the terminal. A terminal that is not the program's controlling one has no foreground to
// respect.
bool inForeground()
{
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    return foreground == -1 || foreground == getpgrp();
}

// Puts the terminal's settings back, if they were changed, dropping what was typed but not read,
// such as the rest of a key that sends several bytes. In the background the terminal is another
// job's, whose settings are not ours to replace; the saved ones are kept unwritten, for when the
// program is back in the foreground, where the terminal may still hold single-key mode (a stop
// by SIGSTOP leaves it so under a shell that does not reset it).
void leaveSingleKeyMode()
{
    if (settingsChanged == 0 || !inForeground())
        return;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
    settingsChanged = 0;
}

void enterSingleKeyMode()
{
    if (waiting == 0 || !inForeground())
        return;
    if (settingsChanged == 0) {
        if (tcgetattr(STDIN_FILENO, &savedSettings) != 0)
            return;
        settingsChanged = 1;
    }
    termios settings = savedSettings;
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

extern "C" void onEndingSignal(int signalNumber);
extern "C" void onStoppingSignal(int signalNumber);
extern "C" void onContinue(int signalNumber);

struct Handler {
    int signalNumber;
    void (*function)(int);
    int flags;
};

// SA_RESETHAND puts the default action back as an ending signal arrives, so that it ends the
// program once its handler has put the terminal back, and the shell sees which signal it was.
// Those are the signals whose default action ends the program, a fault's among them: putting the
// settings back is safe there too, since the handler only writes them, and the fault, raised
// again, then ends the program as it would have.
constexpr int resetHand = static_cast<int>(SA_RESETHAND);
constexpr std::array<Handler, 20> handlers{
    {{SIGINT, onEndingSignal, resetHand},    {SIGTERM, onEndingSignal, resetHand},
     {SIGHUP, onEndingSignal, resetHand},    {SIGQUIT, onEndingSignal, resetHand},
     {SIGPIPE, onEndingSignal, resetHand},   {SIGALRM, onEndingSignal, resetHand},
     {SIGUSR1, onEndingSignal, resetHand},   {SIGUSR2, onEndingSignal, resetHand},
     {SIGXCPU, onEndingSignal, resetHand},   {SIGXFSZ, onEndingSignal, resetHand},
     {SIGVTALRM, onEndingSignal, resetHand}, {SIGPROF, onEndingSignal, resetHand},
     {SIGSEGV, onEndingSignal, resetHand},   {SIGBUS, onEndingSignal, resetHand},
     {SIGFPE, onEndingSignal, resetHand},    {SIGILL, onEndingSignal, resetHand},
     {SIGABRT, onEndingSignal, resetHand},   {SIGTSTP, onStoppingSignal, 0},
     {SIGTTIN, onStoppingSignal, 0},         {SIGCONT, onContinue, 0}}};
std::array<struct sigaction, handlers.size()> previousActions{};

// Every handled signal, and SIGTTOU: a handler runs with all of them blocked, so that handlers
// never interleave and a program in the background can still put the terminal's settings back.
sigset_t handledSignals()
{
    sigset_t signals{};
    sigemptyset(&signals);
    for (const Handler& handler : handlers)
        sigaddset(&signals, handler.signalNumber);
    sigaddset(&signals, SIGTTOU);
    return signals;
}

// A signal the caller chose to ignore stays ignored. One that the caller handles no longer ends
// the program, so the caller's handler stays in force (a profiler's SIGPROF, a sanitizer's
// SIGSEGV).
bool takenOver(std::size_t i)
{
    const struct sigaction& previous = previousActions[i];
    const bool plain = (previous.sa_flags & SA_SIGINFO) == 0; // else sa_handler means nothing
    if (plain && previous.sa_handler == SIG_IGN)
        return false;
    return handlers[i].function != onEndingSignal || (plain && previous.sa_handler == SIG_DFL);
}

void installHandlers()
{
    struct sigaction action {};
    action.sa_mask = handledSignals();
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        if (!takenOver(i))
            continue;
        action.sa_handler = handlers[i].function;
        action.sa_flags = handlers[i].flags;
        sigaction(handlers[i].signalNumber, &action, nullptr);
    }
}

void restorePreviousHandlers()
{
    for (std::size_t i = 0; i < handlers.size(); ++i)
        sigaction(handlers[i].signalNumber, &previousActions[i], nullptr);
}

extern "C" void onEndingSignal(int signalNumber)
{
    leaveSingleKeyMode();
    static_cast<void>(raise(signalNumber));
}

// Stops with the terminal as the shell had it, and with the previous handlers in force, so that
// a signal that ends the program while it is stopped ends it at once. Continued, it takes up the
// wait again.
extern "C" void onStoppingSignal(int signalNumber)
{
    const int savedErrno = errno;
    leaveSingleKeyMode();
    restorePreviousHandlers();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(signalNumber, &stop, nullptr);

    // Unblocked, the stop comes at once, and so does any signal that ends the program meanwhile.
    const sigset_t signals = handledSignals();
    sigprocmask(SIG_UNBLOCK, &signals, nullptr);
    static_cast<void>(raise(signalNumber)); // returns once the program is continued
    sigprocmask(SIG_BLOCK, &signals, nullptr);

    installHandlers();
    enterSingleKeyMode();
    errno = savedErrno;
}

// Continued after a stop that no handler saw (SIGSTOP): the shell may have reset the terminal.
extern "C" void onContinue(int /*signalNumber*/)
{
    const int savedErrno = errno;
    enterSingleKeyMode();
    errno = savedErrno;
}

// Holds off the handled signals for as long as it lives.
class SignalsHeld {
public:
    SignalsHeld()
    {
        const sigset_t signals = handledSignals();
        sigprocmask(SIG_BLOCK, &signals, &previousMask);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previousMask, nullptr); }

private:
    sigset_t previousMask{};
};

// The next read, retried when a signal interrupts it: its count, or -1 on an error. A descriptor
// left non-blocking (by another program sharing the terminal, say) is waited on until it has
// something to read, as a blocking one would be.
ssize_t readRetrying(void* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, buffer, size);
        if (count >= 0)
            return count;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd ready{STDIN_FILENO, POLLIN, 0};
            if (poll(&ready, 1, -1) < 0 && errno != EINTR)
                return -1;
        } else if (errno != EINTR) {
            return -1;
        }
    }
}

// On a terminal, one key press without Enter and without echo, for as long as this lives.
class SingleKeyInput {
public:
    SingleKeyInput()
    {
        termios settings{};
        if (tcgetattr(STDIN_FILENO, &settings) != 0)
            return;
        onTerminal = true;
        const SignalsHeld held;
        for (std::size_t i = 0; i < handlers.size(); ++i)
            sigaction(handlers[i].signalNumber, nullptr, &previousActions[i]);
        installHandlers();
        waiting = 1;
        enterSingleKeyMode();
    }

    SingleKeyInput(const SingleKeyInput&) = delete;
    SingleKeyInput& operator=(const SingleKeyInput&) = delete;

    ~SingleKeyInput()
    {
        if (!onTerminal)
            return;
        const SignalsHeld held;
        waiting = 0;
        leaveSingleKeyMode();
        restorePreviousHandlers();
    }

    // True when a key came; end of input, a closed descriptor or an error give false.
    bool readKey() const
    {
        std::array<char, 64> bytes{};
        if (!onTerminal)
            return readRetrying(bytes.data(), 1) == 1; // a pipe's next byte is not ours to take
        if (readRetrying(bytes.data(), bytes.size()) <= 0)
            return false;
        // A key's bytes come together, or close behind each other over a slow line; what is
        // still unread when the pause ends is dropped with the settings.
        pollfd more{STDIN_FILENO, POLLIN, 0};
        bool moreToCome = true;
        while (moreToCome)
            moreToCome = poll(&more, 1, 20) > 0 && readRetrying(bytes.data(), bytes.size()) > 0;
        return true;
    }

private:
    bool onTerminal = false;
};

} // namespace

void pauseConsole()
{
    // Set up before the prompt shows, so that a key pressed as soon as it does counts.
    const SingleKeyInput input;
    // Where standard output has failed, the prompt goes where its report went.
    std::ostream& out = std::cout.good() ? std::cout : std::cerr;
    out << "Press any key to continue . . . " << std::flush;
    if (input.readKey())
        out << std::endl;
}

#endif

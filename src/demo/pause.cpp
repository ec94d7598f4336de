#include "pause.hpp"

#include <iostream>

namespace {

void reportUnwritten()
{
    std::cerr << "stack-demo: cannot write to standard output" << std::endl;
}

} // namespace

#ifdef _WIN32

#include <cstdlib>

bool pauseConsole()
{
    const bool written = static_cast<bool>(std::cout.flush());
    if (!written)
        reportUnwritten();
    // The command processor writes the prompt and waits; what it returns tells nothing.
    static_cast<void>(std::system("pause"));
    return written;
}

#else

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

// There is no "pause" command here, and handing the word to the shell would run whatever
// program of that name comes first on PATH, so the wait is done in-process.
//
// While it waits on a terminal, the terminal is in single-key mode (no line editing, no echo, no
// flow control), and every signal that takes the terminal away from the program puts the
// settings back first: one that ends it by its default action, a fault's included, one that
// stops it (Ctrl-Z, or reading from the background), and one that the caller handles, whose
// handler is then called as the system would have called it. When the program goes on waiting
// in the foreground, it reads the settings afresh, since the shell or the caller's handler may
// have changed them meanwhile, enters single-key mode again, and, at a terminal, writes its
// prompt again.

namespace {

// The settings to put back, valid while settingsChanged is set. The main code changes either
// only with the handled signals blocked, so that a handler never sees them half written.
termios savedSettings{};
volatile std::sig_atomic_t settingsChanged = 0;
// Set while the pause waits: only then may a continued program take the terminal again.
volatile std::sig_atomic_t waiting = 0;
// Where the person at the terminal sees the prompt, once it is there: the descriptor of the
// terminal the key is read from that it was written to; -1 before, and where the key does not
// come from a terminal. A file or a pipe the prompt went to gets it only once.
volatile std::sig_atomic_t promptTerminal = -1;

// The prompt, after the carriage return that writes it again from the start of its line.
constexpr std::string_view promptAgain = "\rPress any key to continue . . . ";
constexpr std::string_view prompt = promptAgain.substr(1);

// Only a process of the terminal's foreground may change its settings; any other would be
// stopped for trying, or, with SIGTTOU blocked, would write over the settings of the job that
// has the terminal. A terminal that is not the program's controlling one has no foreground to
// respect.
bool inForeground()
{
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    return foreground == -1 || foreground == getpgrp();
}

// Puts the terminal's settings back, if they were changed: WHEN is TCSAFLUSH where the wait ends
// or stops, which drops what was typed but not read, such as the rest of a key that sends several
// bytes, and TCSANOW around a caller's handler after which the wait may go on, so that a key
// typed meanwhile still ends it. In the background the terminal is another job's, whose settings
// are not ours to replace; the saved ones are kept unwritten, for when the program is back in the
// foreground, where the terminal may still hold single-key mode (a stop by SIGSTOP leaves it so
// under a shell that does not reset it).
void leaveSingleKeyMode(int when)
{
    if (settingsChanged == 0 || !inForeground())
        return;
    tcsetattr(STDIN_FILENO, when, &savedSettings);
    settingsChanged = 0;
}

// Without flow control, Ctrl-S and Ctrl-Q are keys like any other: with it, Ctrl-S would stop
// the terminal's output, and the prompt's line end would wait for a Ctrl-Q.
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
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

// Continued in the foreground, the pause says again that it waits: after a stop the shell has
// written over the screen, and leaves the cursor at the start of a line after the command it
// continues. From there, or from the prompt's own line where there was no stop, the prompt is
// written over itself.
void showPromptAgain()
{
    if (promptTerminal < 0 || waiting == 0 || !inForeground())
        return;
    static_cast<void>(write(promptTerminal, promptAgain.data(), promptAgain.size()));
}

enum class Kind { ending, stopping, continuing };

struct Handled {
    int signalNumber;
    Kind kind;
    struct sigaction previous; // the caller's action, put back when the pause ends
};

// Every signal whose default action ends the program, where the system defines it, the faults'
// and the real-time ones among them, then those that stop and continue it. Room for every signal
// number there can be; the list is made once, before any handler is installed.
std::array<Handled, 160> handled{};
std::size_t handledCount = 0;

void addHandled(int signalNumber, Kind kind)
{
    if (handledCount < handled.size())
        handled[handledCount++] = Handled{signalNumber, kind, {}};
}

void listHandledSignals()
{
    if (handledCount > 0)
        return;
    for (int signalNumber :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
          SIGVTALRM, SIGPROF, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP})
        addHandled(signalNumber, Kind::ending);
#ifdef SIGPOLL
    addHandled(SIGPOLL, Kind::ending); // SIGIO, where it ends the program; elsewhere it is ignored
#endif
#ifdef SIGPWR
    addHandled(SIGPWR, Kind::ending);
#endif
#ifdef SIGSTKFLT
    addHandled(SIGSTKFLT, Kind::ending);
#endif
#ifdef SIGEMT
    addHandled(SIGEMT, Kind::ending);
#endif
#ifdef SIGRTMIN
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber)
        addHandled(signalNumber, Kind::ending);
#endif
    addHandled(SIGTSTP, Kind::stopping);
    addHandled(SIGTTIN, Kind::stopping);
    addHandled(SIGCONT, Kind::continuing);
}

Handled& handledOf(int signalNumber)
{
    std::size_t i = 0;
    while (i + 1 < handledCount && handled[i].signalNumber != signalNumber)
        ++i;
    return handled[i];
}

// The flags are an int, some of whose values are written as unsigned ones.
bool hasFlag(const struct sigaction& action, unsigned flag)
{
    return (static_cast<unsigned>(action.sa_flags) & flag) != 0;
}

// With SA_SIGINFO, the handler is a function, whatever sa_handler reads as.
bool isIgnored(const struct sigaction& action)
{
    return !hasFlag(action, SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

bool isDefault(const struct sigaction& action)
{
    return !hasFlag(action, SA_SIGINFO) && action.sa_handler == SIG_DFL;
}

// The signal mask of the code that waits, which is the caller's: a caller's handler called from
// the pause's runs with the mask it would have had, called by the system during the wait.
sigset_t waitingMask{};

// Every handled signal, and SIGTTOU: a handler runs with all of them blocked, so that handlers
// never interleave and a program in the background can still put the terminal's settings back.
sigset_t handledSignals()
{
    sigset_t signals{};
    sigemptyset(&signals);
    for (std::size_t i = 0; i < handledCount; ++i)
        sigaddset(&signals, handled[i].signalNumber);
    sigaddset(&signals, SIGTTOU);
    return signals;
}

// The handled signals that stop or continue the program (none where the pause handles none).
sigset_t stopAndContinueSignals()
{
    sigset_t signals{};
    sigemptyset(&signals);
    for (std::size_t i = 0; i < handledCount; ++i) {
        if (handled[i].kind != Kind::ending)
            sigaddset(&signals, handled[i].signalNumber);
    }
    return signals;
}

extern "C" void onEndingSignal(int signalNumber, siginfo_t* info, void* context);
extern "C" void onStoppingSignal(int signalNumber, siginfo_t* info, void* context);
extern "C" void onContinue(int signalNumber, siginfo_t* info, void* context);

// A signal the caller chose to ignore stays ignored; every other is the pause's while it waits.
// On the alternate signal stack where the caller set one up, so that a fault from a stack
// overflow reaches the caller's handler, as it would without the pause.
void installHandlers()
{
    struct sigaction action {};
    action.sa_mask = handledSignals();
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (std::size_t i = 0; i < handledCount; ++i) {
        if (isIgnored(handled[i].previous))
            continue;
        switch (handled[i].kind) {
        case Kind::ending:
            action.sa_sigaction = onEndingSignal;
            break;
        case Kind::stopping:
            action.sa_sigaction = onStoppingSignal;
            break;
        case Kind::continuing:
            action.sa_sigaction = onContinue;
            break;
        }
        sigaction(handled[i].signalNumber, &action, nullptr);
    }
}

void restorePreviousHandlers()
{
    for (std::size_t i = 0; i < handledCount; ++i)
        sigaction(handled[i].signalNumber, &handled[i].previous, nullptr);
}

// Calls the caller's handler for the signal as the system would have: with its information where
// it asked for it, with its own mask added to the waiting code's, and reset to the default
// action first where it asked for that.
void callCallersHandler(Handled& entry, siginfo_t* info, void* context)
{
    const struct sigaction previous = entry.previous;
    if (hasFlag(previous, SA_RESETHAND)) {
        entry.previous.sa_handler = SIG_DFL;
        entry.previous.sa_flags = 0;
    }
    sigset_t mask = waitingMask;
    for (int other = 1; other < NSIG; ++other) {
        if (sigismember(&previous.sa_mask, other) == 1)
            sigaddset(&mask, other);
    }
    if (!hasFlag(previous, SA_NODEFER))
        sigaddset(&mask, entry.signalNumber);
    sigset_t pauseMask{};
    sigprocmask(SIG_SETMASK, &mask, &pauseMask);
    if (hasFlag(previous, SA_SIGINFO))
        previous.sa_sigaction(entry.signalNumber, info, context);
    else
        previous.sa_handler(entry.signalNumber);
    sigprocmask(SIG_SETMASK, &pauseMask, nullptr);
}

// With the default action, the signal is raised again: it is blocked until the handler returns,
// then ends the program, and the shell sees which signal it was. A fault does the same, raised
// again as the handler returns to the faulting instruction. A caller's handler that returns has
// not ended the program, so the wait goes on.
extern "C" void onEndingSignal(int signalNumber, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    Handled& entry = handledOf(signalNumber);
    if (isDefault(entry.previous)) {
        leaveSingleKeyMode(TCSAFLUSH);
        static_cast<void>(signal(signalNumber, SIG_DFL));
        static_cast<void>(raise(signalNumber));
    } else {
        leaveSingleKeyMode(TCSANOW);
        callCallersHandler(entry, info, context);
        enterSingleKeyMode();
    }
    errno = savedErrno;
}

// Stops with the terminal as the shell had it, and with the caller's handlers in force, so that
// a signal that ends the program while it is stopped ends it at once. A caller's handler for the
// stop is called in place of the stop, and stops the program itself if it means to. Continued,
// the pause takes up the wait again.
extern "C" void onStoppingSignal(int signalNumber, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    leaveSingleKeyMode(TCSAFLUSH);
    restorePreviousHandlers();
    Handled& entry = handledOf(signalNumber);
    if (isDefault(entry.previous)) {
        // Unblocked, the stop comes at once, and so does any signal that ends the program
        // meanwhile.
        const sigset_t signals = handledSignals();
        sigprocmask(SIG_UNBLOCK, &signals, nullptr);
        static_cast<void>(raise(signalNumber)); // returns once the program is continued
        sigprocmask(SIG_BLOCK, &signals, nullptr);
    } else {
        callCallersHandler(entry, info, context);
    }
    installHandlers();
    enterSingleKeyMode();
    showPromptAgain();
    errno = savedErrno;
}

// Continued after a stop that no handler saw (SIGSTOP): the shell may have reset the terminal,
// and has written over the screen. A caller's handler for the continue sees the terminal
// as it was before the pause.
extern "C" void onContinue(int signalNumber, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    Handled& entry = handledOf(signalNumber);
    if (!isDefault(entry.previous)) {
        leaveSingleKeyMode(TCSANOW);
        callCallersHandler(entry, info, context);
    }
    enterSingleKeyMode();
    showPromptAgain();
    errno = savedErrno;
}

// Holds off the handled signals, or the given ones, for as long as it lives.
class SignalsHeld {
public:
    SignalsHeld() : SignalsHeld(handledSignals()) {}
    explicit SignalsHeld(const sigset_t& signals)
    {
        sigprocmask(SIG_BLOCK, &signals, &previousMask);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previousMask, nullptr); }

    const sigset_t& maskOutside() const { return previousMask; }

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

// Whether the bytes read so far make a whole key: an escape sequence runs to its final byte
// (CSI's after its parameters, SS3's one byte on), Esc before another key, as Alt sends it, to
// that key's end, and a UTF-8 character to its last byte. Anything else is one byte.
bool keyComplete(const unsigned char* key, std::size_t size)
{
    constexpr unsigned char escape = 0x1b;
    while (size >= 2 && key[0] == escape && key[1] != '[' && key[1] != 'O') {
        ++key;
        --size;
    }
    if (size == 1 && key[0] == escape)
        return false;
    if (key[0] == escape && key[1] == '[') {
        for (std::size_t i = 2; i < size; ++i) {
            if (key[i] < 0x20 || key[i] > 0x3f) // a final byte, or no sequence after all
                return true;
        }
        return false;
    }
    if (key[0] == escape)
        return size >= 3;
    if (key[0] >= 0xc0 && key[0] < 0xf8)
        return size >= (key[0] >= 0xf0 ? 4U : key[0] >= 0xe0 ? 3U : 2U);
    return true;
}

// Waits up to half a second, readline's wait for the rest of a key, for more to read; never
// longer, however often a signal interrupts the wait, so that a lone Esc still ends it.
bool moreComesSoon()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd more{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&more, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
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
        listHandledSignals();
        const SignalsHeld held;
        waitingMask = held.maskOutside();
        for (std::size_t i = 0; i < handledCount; ++i)
            sigaction(handled[i].signalNumber, nullptr, &handled[i].previous);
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
        {
            const SignalsHeld held;
            waiting = 0;
            promptTerminal = -1;
            leaveSingleKeyMode(TCSAFLUSH);
            restorePreviousHandlers();
        }
        if (opened >= 0)
            close(opened);
    }

    // Returns once a key came, or when none can come: at the end of input, on a closed
    // descriptor or an error.
    void waitForKey() const
    {
        std::array<unsigned char, 64> key{};
        if (!onTerminal) {
            static_cast<void>(readRetrying(key.data(), 1)); // a pipe's next byte is not ours
            return;
        }
        ssize_t count = readRetrying(key.data(), key.size());
        if (count <= 0)
            return;
        // A key's bytes may come apart, over a slow line or a laggy link: the rest of a key is
        // waited for, as readline does, and what is still unread when the pause ends is dropped
        // with the settings.
        auto size = static_cast<std::size_t>(count);
        while (!keyComplete(key.data(), size) && size < key.size() && moreComesSoon()) {
            count = readRetrying(key.data() + size, key.size() - size);
            if (count <= 0)
                return;
            size += static_cast<std::size_t>(count);
        }
    }

    // Where the prompt went, to DESCRIPTOR: where that is not the terminal the key is read from,
    // the prompt is written there too, on standard error where that is the terminal, else on the
    // terminal itself, so that the person who is to press the key sees it. The screen it is on
    // then shows it again when the program is back in the foreground after a stop.
    void promptWrittenTo(int descriptor)
    {
        if (!onTerminal)
            return;
        if (!isKeysTerminal(descriptor)) {
            shownApart = isKeysTerminal(STDERR_FILENO) ? STDERR_FILENO : openKeysTerminal();
            if (shownApart < 0)
                return;
            static_cast<void>(write(shownApart, prompt.data(), prompt.size()));
            descriptor = shownApart;
        }
        promptTerminal = descriptor;
    }

    // Ends the prompt's line where it was shown besides the output.
    void endPromptsLine() const
    {
        if (shownApart >= 0)
            static_cast<void>(write(shownApart, "\n", 1));
    }

private:
    // Whether DESCRIPTOR writes to the terminal that the key is read from.
    static bool isKeysTerminal(int descriptor)
    {
        struct stat keys {};
        struct stat other {};
        return isatty(descriptor) == 1 && fstat(STDIN_FILENO, &keys) == 0 &&
               fstat(descriptor, &other) == 0 && keys.st_rdev == other.st_rdev;
    }

    // Standard input where it was opened for writing too, as a shell opens its terminal, else the
    // terminal opened anew; -1 where neither can be written.
    int openKeysTerminal()
    {
        const int flags = fcntl(STDIN_FILENO, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY)
            return STDIN_FILENO;
        const char* name = ttyname(STDIN_FILENO);
        if (name == nullptr)
            return -1;
        opened = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
        return opened;
    }

    bool onTerminal = false;
    int shownApart = -1; // where the prompt was shown besides where it was written
    int opened = -1;     // the terminal, where the pause opened it
};

} // namespace

bool pauseConsole()
{
    // Set up before the prompt shows, so that a key pressed as soon as it does counts.
    SingleKeyInput input;
    bool written = false;
    {
        // A stop, or a continue after SIGSTOP, that comes while the prompt is being written is
        // taken only once the pause knows where it is shown, and so shows it again after.
        const SignalsHeld held(stopAndContinueSignals());
        // Where standard output has failed, or fails at the prompt, the prompt goes where the
        // report went.
        written = static_cast<bool>(std::cout.flush()) &&
                  static_cast<bool>(std::cout << prompt << std::flush);
        if (!written) {
            reportUnwritten();
            std::cerr << prompt << std::flush;
        }
        input.promptWrittenTo(written ? STDOUT_FILENO : STDERR_FILENO);
    }
    input.waitForKey();
    // The line ends however the wait ends, so that what is written next starts a line of its own.
    input.endPromptsLine();
    if (!written) {
        std::cerr << std::endl;
    } else if (!(std::cout << std::endl)) {
        reportUnwritten();
        written = false;
    }
    return written;
}

#endif

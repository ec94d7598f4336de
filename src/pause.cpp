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

#include <termios.h>
#include <unistd.h>

// There is no "pause" command here, and handing the word to the shell would run whatever
// program of that name comes first on PATH, so the wait is done in-process.

namespace {

// A signal that ends the wait must still find the settings to put back.
termios savedSettings{};
volatile std::sig_atomic_t settingsChanged = 0;

constexpr std::array<int, 4> endingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
std::array<struct sigaction, endingSignals.size()> previousActions{};

extern "C" void restoreAndReraise(int signalNumber)
{
    if (settingsChanged != 0)
        tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    // SA_RESETHAND has put the default action back; it runs once this handler returns.
    static_cast<void>(raise(signalNumber));
}

void catchEndingSignals()
{
    struct sigaction action {};
    action.sa_handler = restoreAndReraise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
        sigaction(endingSignals[i], nullptr, &previousActions[i]);
        // A signal the caller chose to ignore stays ignored.
        if (previousActions[i].sa_handler != SIG_IGN)
            sigaction(endingSignals[i], &action, nullptr);
    }
}

void releaseEndingSignals()
{
    for (std::size_t i = 0; i < endingSignals.size(); ++i)
        sigaction(endingSignals[i], &previousActions[i], nullptr);
}

// True when a byte came; end of input, a closed descriptor or an error give false.
bool readOneByte()
{
    char byte = 0;
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, &byte, 1);
        if (count >= 0)
            return count == 1;
        if (errno != EINTR)
            return false;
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
        catchEndingSignals();
        savedSettings = settings;
        settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
        // Marked before the change, so that a signal in between still puts the settings back.
        settingsChanged = 1;
        if (tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0)
            settingsChanged = 0;
        onTerminal = true;
    }

    SingleKeyInput(const SingleKeyInput&) = delete;
    SingleKeyInput& operator=(const SingleKeyInput&) = delete;

    ~SingleKeyInput()
    {
        if (!onTerminal)
            return;
        if (settingsChanged != 0)
            tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
        settingsChanged = 0;
        releaseEndingSignals();
    }

private:
    bool onTerminal = false;
};

} // namespace

void pauseConsole()
{
    // Set up before the prompt shows, so that a key pressed as soon as it does counts.
    const SingleKeyInput input;
    std::cout << "Press any key to continue . . . " << std::flush;
    if (readOneByte())
        std::cout << std::endl;
}

#endif

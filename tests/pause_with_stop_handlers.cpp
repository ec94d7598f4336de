// The pause in a program that handles its own stop and continue, as a full-screen program does:
// its SIGTSTP handler says so and stops the program by the default action, and its SIGCONT
// handler says so. Both write to the terminal, where the job-control test reads them.
#include "pause.hpp"

#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {

void say(const char* text)
{
    static_cast<void>(write(STDOUT_FILENO, text, std::strlen(text)));
}

extern "C" void onOwnStop(int /*signalNumber*/)
{
    say("[own SIGTSTP handler]\n");
    static_cast<void>(signal(SIGTSTP, SIG_DFL));
    sigset_t stop{};
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    static_cast<void>(raise(SIGTSTP)); // returns once the program is continued
    static_cast<void>(signal(SIGTSTP, onOwnStop));
}

extern "C" void onOwnContinue(int /*signalNumber*/)
{
    say("[own SIGCONT handler]\n");
}

} // namespace

int main()
{
    static_cast<void>(signal(SIGTSTP, onOwnStop));
    static_cast<void>(signal(SIGCONT, onOwnContinue));
    return pauseConsole() ? 0 : 1;
}

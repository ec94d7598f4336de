// Runs the stack-demo program as a user's shell would: redirected, on a broken output, on a
// terminal.
#include "pause.hpp"
#include "support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// NOLINTBEGIN(cert-err58-cpp): a test program that cannot build these has nothing to report
const std::string demoLines = "fox\nBrown\nQuick\nThe\nThe stack is empty.\n";
const std::string prompt = "Press any key to continue . . . ";
const std::string terminalLines = "fox\r\nBrown\r\nQuick\r\nThe\r\nThe stack is empty.\r\n";
// NOLINTEND(cert-err58-cpp)
constexpr auto timeLimit = std::chrono::seconds(20);

// Waits for the child, killing it if it outlives the time limit; returns its wait status.
int waitForExit(pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "stack-demo did not end in time";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

// Appends what the descriptor yields to `text` until `wanted` shows in it (with no `wanted`,
// until the input ends), or the limit passes.
void readInto(int fd, std::string& text, const std::string& wanted = {},
              std::chrono::milliseconds limit = timeLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::array<char, 4096> buffer{};
    while ((wanted.empty() || text.find(wanted) == std::string::npos) &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0)
            continue;
        const ssize_t count = read(fd, buffer.data(), buffer.size());
        if (count <= 0)
            break;
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

std::string readAll(int fd)
{
    std::string text;
    readInto(fd, text);
    return text;
}

void execDemo()
{
    execl(STACK_DEMO_PATH, "stack-demo", static_cast<char*>(nullptr));
    _exit(127);
}

enum class Input { AtEnd, OneByte, Closed };
// A file that may grow to fileLimit bytes and no more, as on a disk that fills, with SIGXFSZ
// ignored, so that a write past the limit fails instead of ending the program.
enum class Output { Captured, DevFull, Closed, LimitedFile };

struct Outcome {
    std::string out;
    std::string err;
    int status = 0;
};

Outcome runDemo(Input input, Output output, const char* path = nullptr, rlim_t fileLimit = 0)
{
    std::string file = "/tmp/stack-demo-output-XXXXXX";
    if (output == Output::LimitedFile)
        close(mkstemp(file.data()));
    std::array<int, 2> in{-1, -1};
    std::array<int, 2> out{-1, -1};
    std::array<int, 2> err{-1, -1};
    if (pipe(in.data()) != 0 || pipe(out.data()) != 0 || pipe(err.data()) != 0)
        ADD_FAILURE() << "pipe failed";

    const pid_t pid = fork();
    if (pid == 0) {
        if (input == Input::AtEnd)
            dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
        else if (input == Input::OneByte)
            dup2(in[0], STDIN_FILENO);
        else
            close(STDIN_FILENO);
        if (output == Output::Captured)
            dup2(out[1], STDOUT_FILENO);
        else if (output == Output::DevFull)
            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        else if (output == Output::LimitedFile)
            dup2(open(file.c_str(), O_WRONLY | O_TRUNC), STDOUT_FILENO);
        else
            close(STDOUT_FILENO);
        if (output == Output::LimitedFile) {
            const rlimit limit{fileLimit, fileLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            static_cast<void>(signal(SIGXFSZ, SIG_IGN));
        }
        dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        if (path != nullptr)
            setenv("PATH", path, 1);
        execDemo();
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (input == Input::OneByte && write(in[1], "k", 1) != 1)
        ADD_FAILURE() << "could not write the key";
    close(in[1]);

    Outcome run;
    run.out = readAll(out[0]);
    run.err = readAll(err[0]);
    close(out[0]);
    close(err[0]);
    run.status = waitForExit(pid);
    if (output == Output::LimitedFile) {
        std::ifstream written(file);
        run.out.assign(std::istreambuf_iterator<char>(written), {});
        static_cast<void>(std::remove(file.c_str()));
    }
    return run;
}

bool exitedWith(int status, int code)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

TEST(Demo, ReadsOneByteFromAPipeAndEndsTheLine)
{
    const Outcome run = runDemo(Input::OneByte, Output::Captured);
    EXPECT_EQ(run.out, demoLines + prompt + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(exitedWith(run.status, 0));
}

// However the wait ends, the prompt's line ends with it.
TEST(Demo, DoesNotWaitWhenStandardInputIsClosed)
{
    const Outcome run = runDemo(Input::Closed, Output::Captured);
    EXPECT_EQ(run.out, demoLines + prompt + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(exitedWith(run.status, 0));
}

TEST(Demo, ReportsAnOutputThatCannotBeWritten)
{
    for (Output output : {Output::DevFull, Output::Closed}) {
        const Outcome run = runDemo(Input::AtEnd, output);
        // The pause follows the report, and prompts where the report went.
        EXPECT_EQ(run.err, "stack-demo: cannot write to standard output\n" + prompt + "\n");
        EXPECT_TRUE(WIFEXITED(run.status));
        EXPECT_NE(WEXITSTATUS(run.status), 0);
    }
}

// An output that takes the five lines and then fails, at the prompt, part way through it or at
// its line end: the failure is reported as the five lines' is, the prompt shown on standard error
// where it did not go out whole, and the exit status is 1. Room for all of it is success.
TEST(Demo, ReportsAPromptOrLineEndThatCannotBeWritten)
{
    const std::string report = "stack-demo: cannot write to standard output\n";
    struct Case {
        std::size_t room;
        std::string out;
        std::string err;
        int exitCode;
    };
    const std::size_t lines = demoLines.size();
    for (const Case& each : {
             Case{lines, demoLines, report + prompt + "\n", 1},
             Case{lines + 10, demoLines + prompt.substr(0, 10), report + prompt + "\n", 1},
             Case{lines + prompt.size(), demoLines + prompt, report, 1},
             Case{lines + prompt.size() + 1, demoLines + prompt + "\n", "", 0},
         }) {
        const Outcome run = runDemo(Input::AtEnd, Output::LimitedFile, nullptr, each.room);
        EXPECT_EQ(run.out, each.out) << each.room << " bytes of room";
        EXPECT_EQ(run.err, each.err) << each.room << " bytes of room";
        EXPECT_TRUE(exitedWith(run.status, each.exitCode))
            << each.room << " bytes of room: wait status " << run.status;
    }
}

TEST(Demo, NeverRunsAPauseProgramFromThePath)
{
    std::string folder = "/tmp/stack-demo-path-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string marker = folder + "/ran";
    const std::string fake = folder + "/pause";
    std::ofstream(fake) << "#!/bin/sh\ntouch '" << marker << "'\n";
    ASSERT_EQ(chmod(fake.c_str(), 0755), 0);

    const std::string path = folder + ":" + std::getenv("PATH");
    const Outcome run = runDemo(Input::AtEnd, Output::Captured, path.c_str());
    EXPECT_EQ(run.out, demoLines + prompt + "\n");
    EXPECT_TRUE(exitedWith(run.status, 0));
    EXPECT_NE(access(marker.c_str(), F_OK), 0) << "a program named pause was run";

    static_cast<void>(std::remove(marker.c_str()));
    static_cast<void>(std::remove(fake.c_str()));
    static_cast<void>(rmdir(folder.c_str()));
}

// --- On a terminal ---------------------------------------------------------------------------

// Every signal the pause handles: those that end the program by their default action, where the
// system defines them, then those that stop and continue it.
std::vector<int> pauseSignals()
{
    std::vector<int> signals{SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGPIPE, SIGALRM, SIGUSR1,
                             SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSEGV, SIGBUS,
                             SIGFPE,  SIGILL,  SIGABRT, SIGSYS,    SIGTRAP};
#ifdef SIGPOLL
    signals.push_back(SIGPOLL);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGRTMIN
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber)
        signals.push_back(signalNumber);
#endif
    for (int signalNumber : {SIGTSTP, SIGTTIN, SIGCONT})
        signals.push_back(signalNumber);
    return signals;
}

// The processor time the process has taken, in clock ticks, from /proc; -1 where it cannot.
long cpuTicks(pid_t process)
{
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(file, line);
    const auto end = line.rfind(')');
    if (end == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    long user = 0;
    long system = 0;
    // After the name: state is field 3, utime 14 and stime 15.
    for (int number = 3; number < 14 && fields >> field; ++number) {
    }
    return fields >> user >> system ? user + system : -1;
}

// Waits until the child has stopped, as its parent sees it.
bool waitForStop(pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t changed = waitpid(pid, &status, WUNTRACED | WNOHANG);
        if (changed == pid)
            return WIFSTOPPED(status);
        if (changed < 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The system call the process is in, as the kernel tells it, or -1 where it does not.
long currentSystemCall(pid_t process)
{
    std::ifstream file("/proc/" + std::to_string(process) + "/syscall");
    long number = -1;
    file >> number;
    return number;
}

bool inPoll(pid_t process)
{
    const long number = currentSystemCall(process);
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

// The demo on a pseudo-terminal of its own; the test keeps the terminal's far end open, so that
// the settings it was left with can be read after it has ended.
class OnATerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        const char* name = ptsname(master);
        ASSERT_NE(name, nullptr);
        terminal = open(name, O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0);
    }

    // Starts the demo, or RUN in its place, with the terminal as its controlling one (unless
    // CONTROLLING is false: then it is only its input), its input and its error stream, and as
    // its output unless OUTPUT names a file; IGNORED, if not 0, is a signal it inherits as
    // ignored. Every other signal of the pause's has its default action, whatever the test
    // inherited (started in the background by a script, it has SIGINT and SIGQUIT ignored), and
    // a fault leaves no core file behind.
    void start(const char* output = nullptr, int ignored = 0, void (*run)() = execDemo,
               bool controlling = true)
    {
        pid = fork();
        if (pid == 0) {
            setsid();
            if (controlling)
                ioctl(terminal, TIOCSCTTY, 0);
            for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                dup2(terminal, fd);
            if (output != nullptr)
                dup2(open(output, O_WRONLY), STDOUT_FILENO);
            for (int signalNumber : pauseSignals())
                static_cast<void>(signal(signalNumber, SIG_DFL));
            // A sanitized program's runtime keeps handlers of its own for the faults, which the
            // pause leaves in force as any handler of the program's: here they are left out, so
            // that a fault ends it by its own signal as it ends any other program.
            const char* sanitizer = std::getenv("ASAN_OPTIONS");
            const std::string options = std::string(sanitizer != nullptr ? sanitizer : "") +
                                        ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
            setenv("ASAN_OPTIONS", options.c_str(), 1);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            if (ignored != 0)
                static_cast<void>(signal(ignored, SIG_IGN));
            close(terminal);
            close(master);
            run();
        }
        ASSERT_GT(pid, 0);
    }

    void TearDown() override
    {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(terminal);
        close(master);
    }

    // What the demo has written so far, once the text has come or the time limit has passed.
    std::string readUntil(const std::string& text, std::chrono::milliseconds limit = timeLimit)
    {
        readInto(master, shown, text, limit);
        return shown;
    }

    void send(const std::string& keys) const
    {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    tcflag_t localFlags() const { return settings().c_lflag; }
    tcflag_t inputFlags() const { return settings().c_iflag; }
    termios settings() const
    {
        termios settings{};
        EXPECT_EQ(tcgetattr(terminal, &settings), 0);
        return settings;
    }

    // Waits until the terminal holds this many bytes that no one has read.
    bool waitForUnread(int count) const
    {
        const auto deadline = std::chrono::steady_clock::now() + timeLimit;
        int unread = 0;
        while (ioctl(terminal, FIONREAD, &unread) == 0 && unread < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return unread >= count;
    }

    // What is still waiting to be read at the terminal, read without waiting for a line.
    std::string unreadInput() const
    {
        termios settings{};
        EXPECT_EQ(tcgetattr(terminal, &settings), 0);
        settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        settings.c_cc[VMIN] = 0;
        settings.c_cc[VTIME] = 0;
        EXPECT_EQ(tcsetattr(terminal, TCSANOW, &settings), 0);
        std::array<char, 64> buffer{};
        const ssize_t count = read(terminal, buffer.data(), buffer.size());
        return count > 0 ? std::string(buffer.data(), static_cast<std::size_t>(count)) : "";
    }

    // Stops the demo, types KEYS, which wait unread while it is stopped, then sends it the signal
    // and continues it, so that the signal comes before the demo reads again.
    void typeWhileStoppedThenSignal(const std::string& keys, int signalNumber)
    {
        kill(pid, SIGSTOP);
        ASSERT_TRUE(waitForStop(pid));
        send(keys);
        // The bytes reach the terminal's input a moment after they are written.
        ASSERT_TRUE(waitForUnread(static_cast<int>(keys.size())));
        kill(pid, signalNumber);
        kill(pid, SIGCONT);
    }

    // Stops the demo and, once it has stopped, continues it; false if it did not stop.
    bool stoppedAndContinued() const
    {
        kill(pid, SIGSTOP);
        if (!waitForStop(pid))
            return false;
        kill(pid, SIGCONT);
        return true;
    }

    // Stops and continues the demo STOPS times, and expects the prompt shown again after each.
    void expectThePromptAgainAfterEachOf(int stops)
    {
        for (int round = 1; round <= stops; ++round) {
            const std::string wanted = shown + "\r" + prompt;
            ASSERT_TRUE(stoppedAndContinued());
            EXPECT_EQ(readUntil(wanted), wanted) << "no prompt after continue " << round;
        }
    }

    // Waits, once part of a key has been sent, until the demo waits for more of it (in a poll)
    // or has ended; true in the first case.
    bool waitsForMoreOfTheKey() const
    {
        const auto deadline = std::chrono::steady_clock::now() + timeLimit;
        while (waitpid(pid, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
            if (inPoll(pid))
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    // True when the demo is still running after a while.
    bool stillRunning() const
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return waitpid(pid, nullptr, WNOHANG) == 0;
    }

    int master = -1;
    int terminal = -1;
    pid_t pid = -1;
    std::string shown;
};

TEST_F(OnATerminal, OneKeyWithoutEnterEndsTheWaitUnechoed)
{
    ASSERT_EQ(inputFlags() & IXON, IXON) << "a new terminal without flow control";
    start();
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    EXPECT_EQ(localFlags() & (ICANON | ECHO), 0U) << "waiting for a line, or echoing";
    EXPECT_EQ(inputFlags() & IXON, 0U) << "Ctrl-S would freeze the wait";

    send("k");
    const int status = waitForExit(pid);
    EXPECT_TRUE(exitedWith(status, 0));
    EXPECT_EQ(readUntil(prompt + "\r\n"), terminalLines + prompt + "\r\n");
    EXPECT_EQ(localFlags() & (ICANON | ECHO), ICANON | ECHO) << "settings not restored";
}

struct Interruption : NamedCase {
    int signalNumber;
    bool typed; // Ctrl-C typed at the terminal, or the signal sent by another process
};

class InterruptedOnATerminal : public OnATerminal,
                               public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedOnATerminal, RestoresTheTerminalSettings)
{
    start();
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);

    if (GetParam().typed)
        send("\x03");
    else
        kill(pid, GetParam().signalNumber);
    const int status = waitForExit(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signalNumber)
        << "wait status " << status;
    EXPECT_EQ(localFlags() & (ICANON | ECHO), ICANON | ECHO) << "settings not restored";
}

// Every signal whose default action ends the program, a fault's and the real-time ones included,
// sent while it waits.
std::vector<Interruption> interruptions()
{
    std::vector<Interruption> cases{
        {{"CtrlC"}, SIGINT, true},
        {{"Terminate"}, SIGTERM, false},
        {{"HangUp"}, SIGHUP, false},
        {{"Quit"}, SIGQUIT, false},
        {{"BrokenPipe"}, SIGPIPE, false},
        {{"Alarm"}, SIGALRM, false},
        {{"User1"}, SIGUSR1, false},
        {{"User2"}, SIGUSR2, false},
        {{"CpuLimit"}, SIGXCPU, false},
        {{"FileSizeLimit"}, SIGXFSZ, false},
        {{"VirtualAlarm"}, SIGVTALRM, false},
        {{"Profiling"}, SIGPROF, false},
        {{"SegmentationFault"}, SIGSEGV, false},
        {{"BusError"}, SIGBUS, false},
        {{"ArithmeticError"}, SIGFPE, false},
        {{"IllegalInstruction"}, SIGILL, false},
        {{"Abort"}, SIGABRT, false},
        {{"BadSystemCall"}, SIGSYS, false},
        {{"Trap"}, SIGTRAP, false},
    };
#ifdef SIGPOLL
    cases.push_back({{"Poll"}, SIGPOLL, false});
#endif
#ifdef SIGPWR
    cases.push_back({{"PowerFailure"}, SIGPWR, false});
#endif
#ifdef SIGSTKFLT
    cases.push_back({{"StackFault"}, SIGSTKFLT, false});
#endif
#ifdef SIGRTMIN
    cases.push_back({{"FirstRealTime"}, SIGRTMIN, false});
    cases.push_back({{"SecondRealTime"}, SIGRTMIN + 1, false});
    cases.push_back({{"LastRealTime"}, SIGRTMAX, false});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedOnATerminal, ::testing::ValuesIn(interruptions()),
                         CaseName());

struct Key : NamedCase {
    const char* bytes;
};

class KeyOnATerminal : public OnATerminal, public ::testing::WithParamInterface<Key> {};

// A key that sends several bytes is still one key: none of them may reach whatever reads the
// terminal next, such as the shell. Ctrl-S and Ctrl-Q are keys too, not flow control, and the
// flow control is back afterwards.
TEST_P(KeyOnATerminal, EndsTheWaitWholeLeavingNothingUnread)
{
    start();
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);

    send(GetParam().bytes);
    const int status = waitForExit(pid);
    EXPECT_TRUE(exitedWith(status, 0));
    EXPECT_EQ(inputFlags() & IXON, IXON) << "flow control not restored";
    EXPECT_EQ(unreadInput(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnATerminal,
                         ::testing::Values(Key{{"letter"}, "k"}, Key{{"arrowUp"}, "\x1b[A"},
                                           Key{{"functionKey5"}, "\x1b[15~"},
                                           Key{{"accentedLetter"}, "\xc3\xa9"},
                                           Key{{"ctrlS"}, "\x13"}, Key{{"ctrlQ"}, "\x11"}),
                         CaseName());

class TildeKeyOnATerminal : public KeyOnATerminal {};

// A key whose escape sequence ends in ~ (F5, Insert, Delete, Page Up, Page Down) is whole at its
// ~: the wait ends at once, never waiting for more of the key, which would take a key typed a
// moment later as its rest and leave the next program without it.
TEST_P(TildeKeyOnATerminal, EndsTheWaitAtItsLastByte)
{
    start();
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);
    if (currentSystemCall(pid) < 0)
        GTEST_SKIP() << "the kernel does not tell which system call a process is in";

    send(GetParam().bytes);
    EXPECT_FALSE(waitsForMoreOfTheKey()) << "the pause waited for more of the key";
    EXPECT_TRUE(exitedWith(waitForExit(pid), 0));
    EXPECT_EQ(unreadInput(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, TildeKeyOnATerminal,
                         ::testing::Values(Key{{"functionKey5"}, "\x1b[15~"},
                                           Key{{"insert"}, "\x1b[2~"}, Key{{"delete"}, "\x1b[3~"},
                                           Key{{"pageUp"}, "\x1b[5~"},
                                           Key{{"pageDown"}, "\x1b[6~"}),
                         CaseName());

// A typed Ctrl-C ends the program; whatever was typed behind it is dropped with the settings,
// not left for the shell.
TEST_F(OnATerminal, WhatFollowsACtrlCIsDroppedWithTheSettings)
{
    start();
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);

    send("\x03typed");
    const int status = waitForExit(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "wait status " << status;
    EXPECT_EQ(unreadInput(), "");
}

// The rest of a key that comes a moment after its first byte, as over a slow line, is still
// the key's: the pause reads it, and the shell never sees it.
TEST_F(OnATerminal, TheRestOfAKeyThatComesLateIsReadWithIt)
{
    start();
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);
    if (currentSystemCall(pid) < 0)
        GTEST_SKIP() << "the kernel does not tell which system call a process is in";

    // The rest goes once the first byte has been read: while the pause waits for more, or,
    // were there no such wait, once it has ended.
    send("\x1b");
    static_cast<void>(waitsForMoreOfTheKey());
    send("[A");
    EXPECT_TRUE(exitedWith(waitForExit(pid), 0));
    EXPECT_EQ(unreadInput(), "");
}

struct SlowKey : NamedCase {
    const char* bytes;
    int gapMilliseconds;
};

class SlowKeyOnATerminal : public OnATerminal, public ::testing::WithParamInterface<SlowKey> {};

// The bytes of one key that come apart, as over a slow line (at 300 baud they come 33 ms apart)
// or a laggy link, are still the key's: the pause reads to the end of the key, and nothing of it
// is echoed or left for the shell.
TEST_P(SlowKeyOnATerminal, IsReadWholeAndNothingOfItIsLeft)
{
    start();
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);

    const std::string bytes = GetParam().bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(GetParam().gapMilliseconds));
        send(bytes.substr(i, 1));
    }
    EXPECT_TRUE(exitedWith(waitForExit(pid), 0));
    EXPECT_EQ(unreadInput(), "");
    EXPECT_EQ(readUntil(prompt + "\r\n"), terminalLines + prompt + "\r\n") << "echoed";
}

// An escape sequence's kinds (CSI with and without parameters, SS3, Esc before another key, as
// Alt sends it) and UTF-8 characters of two, three and four bytes, at 300 baud and over a laggy
// link.
INSTANTIATE_TEST_SUITE_P(Keys, SlowKeyOnATerminal,
                         ::testing::Values(SlowKey{{"arrowUpAt30ms"}, "\x1b[A", 30},
                                           SlowKey{{"ctrlArrowUpAt30ms"}, "\x1b[1;5A", 30},
                                           SlowKey{{"functionKey1At30ms"}, "\x1bOP", 30},
                                           SlowKey{{"altArrowUpAt30ms"}, "\x1b\x1b[A", 30},
                                           SlowKey{{"accentedLetterAt30ms"}, "\xc3\xa9", 30},
                                           SlowKey{{"euroAt30ms"}, "\xe2\x82\xac", 30},
                                           SlowKey{{"emojiAt30ms"}, "\xf0\x9f\x98\x80", 30},
                                           SlowKey{{"arrowUpAt100ms"}, "\x1b[A", 100},
                                           SlowKey{{"ctrlArrowUpAt100ms"}, "\x1b[1;5A", 100},
                                           SlowKey{{"functionKey1At100ms"}, "\x1bOP", 100},
                                           SlowKey{{"altArrowUpAt100ms"}, "\x1b\x1b[A", 100},
                                           SlowKey{{"accentedLetterAt100ms"}, "\xc3\xa9", 100},
                                           SlowKey{{"euroAt100ms"}, "\xe2\x82\xac", 100},
                                           SlowKey{{"emojiAt100ms"}, "\xf0\x9f\x98\x80", 100}),
                         CaseName());

volatile std::sig_atomic_t handled = 0;
extern "C" void countingHandler(int /*signalNumber*/)
{
    handled = handled + 1;
}

// In the child: the pause with a handler of the caller's for SIGUSR1 that returns.
void pauseWithAHandlerThatReturns()
{
    static_cast<void>(signal(SIGUSR1, countingHandler));
    static_cast<void>(pauseConsole());
    _exit(handled > 0 ? 0 : 8);
}

// A lone Esc is a key of its own: the wait for the rest of a sequence ends soon after it, however
// often a signal interrupts that wait.
TEST_F(OnATerminal, ALoneEscEndsTheWaitSoonThroughSignals)
{
    start(nullptr, 0, pauseWithAHandlerThatReturns);
    EXPECT_EQ(readUntil(prompt), prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);

    send("\x1b");
    const auto sent = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() - sent < std::chrono::seconds(3)) {
        kill(pid, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(3))
        << "the wait for the rest of the key went on";
    if (WIFEXITED(status) || WIFSIGNALED(status))
        pid = -1;
    EXPECT_TRUE(exitedWith(status, 0)) << "wait status " << status;
}

// In the child: the pause with a handler of the caller's for SIGCONT.
void pauseWithAContinueHandler()
{
    static_cast<void>(signal(SIGCONT, countingHandler));
    static_cast<void>(pauseConsole());
    _exit(handled > 0 ? 0 : 8);
}

struct HandledSignal : NamedCase {
    void (*run)();
    int signalNumber;
};

class HandledOnATerminal : public OnATerminal,
                           public ::testing::WithParamInterface<HandledSignal> {};

// A key typed but not yet read when a caller's handler runs is still the pause's key once the
// handler returns: here it is typed while the program is stopped, and the handler runs as it is
// continued, before the pause reads again; the handler for SIGCONT itself among them.
TEST_P(HandledOnATerminal, AKeyTypedAsTheCallersHandlerRunsStillEndsTheWait)
{
    start(nullptr, 0, GetParam().run);
    EXPECT_EQ(readUntil(prompt), prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);

    typeWhileStoppedThenSignal("k", GetParam().signalNumber);
    const int status = waitForExit(pid);
    EXPECT_TRUE(exitedWith(status, 0)) << "the key was dropped: wait status " << status;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, HandledOnATerminal,
    ::testing::Values(HandledSignal{{"SIGUSR1"}, pauseWithAHandlerThatReturns, SIGUSR1},
                      HandledSignal{{"SIGCONT"}, pauseWithAContinueHandler, SIGCONT}),
    CaseName());

// A terminal left non-blocking by another program must not end the wait before a key.
TEST_F(OnATerminal, WaitsForAKeyOnANonBlockingTerminal)
{
    ASSERT_EQ(fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK), 0);
    start();
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    EXPECT_TRUE(stillRunning()) << "the pause ended with no key pressed";

    send("k");
    EXPECT_TRUE(exitedWith(waitForExit(pid), 0));
    EXPECT_EQ(readUntil(prompt + "\r\n"), terminalLines + prompt + "\r\n");
}

volatile std::sig_atomic_t callersSignals = 0;
volatile std::sig_atomic_t calledInSingleKeyMode = 0;
volatile std::sig_atomic_t calledWithAnotherMask = 0;
// Counts its calls, and notes one made in single-key mode, or with a mask other than the system
// would give it during the wait: its own signal blocked, and none of the others.
extern "C" void callersHandler(int signalNumber)
{
    callersSignals = callersSignals + 1;
    termios settings{};
    if (tcgetattr(STDIN_FILENO, &settings) == 0 && (settings.c_lflag & ECHO) == 0)
        calledInSingleKeyMode = 1;
    sigset_t mask{};
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    const int other = signalNumber == SIGUSR1 ? SIGUSR2 : SIGUSR1;
    if (sigismember(&mask, signalNumber) != 1 || sigismember(&mask, other) != 0 ||
        sigismember(&mask, SIGWINCH) != 1)
        calledWithAnotherMask = 1;
}

// In the child: the pause between the caller's handlers, which must be in force again after it.
// A caller's handler that returns has not ended the program: the pause calls it during the wait,
// with the terminal as it was, and then goes on waiting; with the signals blocked that the
// caller blocked around the pause, as the system would call it.
void pauseBetweenOwnHandlers()
{
    struct sigaction own {};
    own.sa_handler = callersHandler;
    sigemptyset(&own.sa_mask);
    const std::vector<int> signals = pauseSignals();
    for (int signalNumber : signals)
        sigaction(signalNumber, &own, nullptr);
    sigset_t blocked{};
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGWINCH);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    static_cast<void>(pauseConsole());
    for (int signalNumber : signals) {
        struct sigaction now {};
        sigaction(signalNumber, nullptr, &now);
        if (now.sa_handler != callersHandler)
            _exit(3);
    }
    if (calledInSingleKeyMode != 0)
        _exit(5);
    if (calledWithAnotherMask != 0)
        _exit(6);
    _exit(callersSignals == 2 ? 0 : 4);
}

TEST_F(OnATerminal, TheCallersHandlersAreCalledDuringThePauseAndInForceAfterIt)
{
    start(nullptr, 0, pauseBetweenOwnHandlers);
    EXPECT_EQ(readUntil(prompt), prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);
    kill(pid, SIGUSR1);
    EXPECT_TRUE(stillRunning()) << "a signal the caller handles ended the wait";
    EXPECT_EQ(localFlags() & (ICANON | ECHO), 0U) << "no single-key mode after the handler";
    // Stopped where no handler sees it, then continued: the caller's SIGCONT handler runs too.
    ASSERT_TRUE(stoppedAndContinued());
    EXPECT_TRUE(stillRunning()) << "the continued pause ended with no key pressed";
    EXPECT_EQ(localFlags() & (ICANON | ECHO), 0U) << "no single-key mode after the continue";
    send("k");
    const int status = waitForExit(pid);
    EXPECT_TRUE(exitedWith(status, 0))
        << "exit status 3: a handler other than the caller's was in force after the pause; 4: the "
           "caller's handlers did not run once for each signal during it; 5: one ran with the "
           "terminal in single-key mode; 6: one ran with another signal mask; wait status "
        << status;
}

// Exits with 10 when it is called with the signal's information, 11 without.
extern "C" void endingHandler(int signalNumber, siginfo_t* info, void* /*context*/)
{
    const bool informed = info != nullptr && info->si_signo == signalNumber &&
                          info->si_code == SI_USER && info->si_pid == getppid();
    _exit(informed ? 10 : 11);
}

// In the child: the pause with a handler of the caller's that ends the program, as a sanitizer's
// fault handler does, for every signal whose default action would.
void pauseWithEndingHandlers()
{
    struct sigaction own {};
    own.sa_sigaction = endingHandler;
    own.sa_flags = SA_SIGINFO;
    sigemptyset(&own.sa_mask);
    for (int signalNumber : pauseSignals()) {
        if (signalNumber != SIGTSTP && signalNumber != SIGTTIN && signalNumber != SIGCONT)
            sigaction(signalNumber, &own, nullptr);
    }
    static_cast<void>(pauseConsole());
    _exit(0);
}

struct EndingSignal : NamedCase {
    int signalNumber;
};

class EndedByTheCallersHandler : public OnATerminal,
                                 public ::testing::WithParamInterface<EndingSignal> {};

TEST_P(EndedByTheCallersHandler, RestoresTheTerminalSettingsFirst)
{
    start(nullptr, 0, pauseWithEndingHandlers);
    EXPECT_EQ(readUntil(prompt), prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);
    kill(pid, GetParam().signalNumber);
    const int status = waitForExit(pid);
    EXPECT_TRUE(exitedWith(status, 10)) << "exit status 11: the caller's handler was called "
                                           "without the signal's information; wait status "
                                        << status;
    EXPECT_EQ(localFlags() & (ICANON | ECHO), ICANON | ECHO) << "settings not restored";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedByTheCallersHandler,
                         ::testing::Values(EndingSignal{{"SegmentationFault"}, SIGSEGV},
                                           EndingSignal{{"BusError"}, SIGBUS},
                                           EndingSignal{{"ArithmeticError"}, SIGFPE},
                                           EndingSignal{{"Terminate"}, SIGTERM}),
                         CaseName());

// In the child: the pause with a one-shot handler of the caller's (SA_RESETHAND), which the
// signal's next coming must find gone.
void pauseWithAOneShotHandler()
{
    struct sigaction own {};
    own.sa_handler = countingHandler;
    own.sa_flags = static_cast<int>(SA_RESETHAND); // an unsigned value on some systems
    sigemptyset(&own.sa_mask);
    sigaction(SIGUSR1, &own, nullptr);
    static_cast<void>(pauseConsole());
    _exit(9);
}

// A caller's one-shot handler runs once during the wait, which goes on; the signal's default
// action is then in force, and the next one ends the program, with the settings put back.
TEST_F(OnATerminal, TheCallersOneShotHandlerRunsOnce)
{
    start(nullptr, 0, pauseWithAOneShotHandler);
    EXPECT_EQ(readUntil(prompt), prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);
    kill(pid, SIGUSR1);
    EXPECT_TRUE(stillRunning()) << "the one-shot handler ended the wait";
    kill(pid, SIGUSR1);
    const int status = waitForExit(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGUSR1)
        << "the second signal did not end the program by its default action: wait status "
        << status;
    EXPECT_EQ(localFlags() & (ICANON | ECHO), ICANON | ECHO) << "settings not restored";
}

alignas(16) std::array<char, std::size_t{64} * 1024> alternateStack{};
volatile std::sig_atomic_t onAlternateStack = 0;
extern "C" void alternateStackHandler(int /*signalNumber*/)
{
    const char here = 0;
    const auto* at = &here;
    onAlternateStack =
        at >= alternateStack.data() && at < alternateStack.data() + alternateStack.size() ? 1 : 0;
}

// In the child: the pause with a handler of the caller's that runs on the alternate signal stack
// the caller set up (SA_ONSTACK), as a handler for a stack overflow must.
void pauseWithAnAlternateStackHandler()
{
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    sigaltstack(&stack, nullptr);
    struct sigaction own {};
    own.sa_handler = alternateStackHandler;
    own.sa_flags = SA_ONSTACK;
    sigemptyset(&own.sa_mask);
    sigaction(SIGUSR1, &own, nullptr);
    static_cast<void>(pauseConsole());
    _exit(onAlternateStack != 0 ? 0 : 7);
}

TEST_F(OnATerminal, TheCallersHandlerRunsOnItsAlternateStack)
{
    start(nullptr, 0, pauseWithAnAlternateStackHandler);
    EXPECT_EQ(readUntil(prompt), prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);
    kill(pid, SIGUSR1);
    EXPECT_TRUE(stillRunning());
    send("k");
    const int status = waitForExit(pid);
    EXPECT_TRUE(exitedWith(status, 0))
        << "exit status 7: the handler ran on another stack; wait status " << status;
}

// Continued in the foreground after a stop, the pause writes its prompt again, from the start of
// the line, at the terminal: after every stop, the one that comes as the prompt is written among
// them. (Here the program leads a session of its own, whose stop signals from the terminal the
// system drops; the job-control test stops it with Ctrl-Z under a shell.)
TEST_F(OnATerminal, ContinuedAfterAStopItShowsThePromptAgain)
{
    start();
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    expectThePromptAgainAfterEachOf(3);
    send("k");
    EXPECT_TRUE(exitedWith(waitForExit(pid), 0));
}

// A stop and a continue that come while the prompt is being written, here into a pipe that has
// no room for it until the test reads it, are taken once the prompt is out and its screen is
// known, so that the prompt is shown again after them.
TEST_F(OnATerminal, AStopAsThePromptIsWrittenShowsItAgainAfter)
{
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe(ends.data()), 0);
    const int size = fcntl(ends[1], F_SETPIPE_SZ, 4096);
    ASSERT_GT(size, 0);
    // Room for the five lines, and for all of the prompt but one byte.
    const std::string filler(static_cast<std::size_t>(size) - demoLines.size() - prompt.size() + 1,
                             'x');
    ASSERT_EQ(write(ends[1], filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));
    start(("/dev/fd/" + std::to_string(ends[1])).c_str());
    if (currentSystemCall(pid) < 0 && waitpid(pid, nullptr, WNOHANG) == 0)
        GTEST_SKIP() << "the kernel does not tell which system call a process is in";
    // Blocked in the prompt's write: the lines are in the pipe, and the program is in a write.
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    int unread = 0;
    while (!(ioctl(ends[0], FIONREAD, &unread) == 0 &&
             unread == static_cast<int>(filler.size() + demoLines.size()) &&
             currentSystemCall(pid) == SYS_write) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(currentSystemCall(pid), SYS_write) << "not in the prompt's write";
    ASSERT_TRUE(stoppedAndContinued());
    std::string piped;
    readInto(ends[0], piped, filler + demoLines + prompt);
    EXPECT_EQ(piped.substr(std::min(filler.size(), piped.size())), demoLines + prompt);
    const std::string again = prompt + "\r" + prompt;
    EXPECT_EQ(readUntil(again), again) << "the prompt was not shown again after the stop";
    send("k");
    EXPECT_TRUE(exitedWith(waitForExit(pid), 0));
    close(ends[0]);
    close(ends[1]);
}

struct Redirected : NamedCase {
    const char* path;   // standard output's, or nullptr for a file of the test's own
    const char* before; // what the terminal shows before the prompt
    int status;
};

class RedirectedOnATerminal : public OnATerminal,
                              public ::testing::WithParamInterface<Redirected> {};

// Standard output elsewhere than the terminal the key comes from: the person there still sees
// the prompt, on standard error, and sees it again, there, after every stop; a file gets it once,
// and its line end, however often the program is stopped.
TEST_P(RedirectedOnATerminal, ThePromptIsShownAtTheTerminalAndAgainAfterAStop)
{
    std::string file = "/tmp/stack-demo-output-XXXXXX";
    close(mkstemp(file.data()));
    const char* path = GetParam().path != nullptr ? GetParam().path : file.c_str();
    start(path);
    const std::string first = std::string(GetParam().before) + prompt;
    EXPECT_EQ(readUntil(first), first);
    expectThePromptAgainAfterEachOf(2);
    send("k");
    EXPECT_TRUE(exitedWith(waitForExit(pid), GetParam().status));
    const std::string ended = shown + "\r\n";
    EXPECT_EQ(readUntil(ended), ended) << "the prompt's line was not ended";
    std::ifstream written(file);
    if (GetParam().path == nullptr) {
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}),
                  demoLines + prompt + "\n");
    }
    static_cast<void>(std::remove(file.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Outputs, RedirectedOnATerminal,
                         ::testing::Values(Redirected{{"aFile"}, nullptr, "", 0},
                                           Redirected{{"nowhere"}, "/dev/null", "", 0},
                                           Redirected{
                                               {"aFullDevice"},
                                               "/dev/full",
                                               "stack-demo: cannot write to standard output\r\n",
                                               1}),
                         CaseName());

// The report comes while the user can still read it, before the pause, not after the key.
TEST_F(OnATerminal, ReportsAnOutputThatCannotBeWrittenBeforeThePause)
{
    start("/dev/full");
    const std::string report = "stack-demo: cannot write to standard output";
    EXPECT_NE(readUntil(report).find(report), std::string::npos) << "no report before a key";
    EXPECT_TRUE(stillRunning()) << "no pause after the report";

    send("k");
    EXPECT_TRUE(exitedWith(waitForExit(pid), 1));
    EXPECT_EQ(localFlags() & (ICANON | ECHO), ICANON | ECHO) << "settings not restored";
}

// Whether the process ignores the signal, as /proc tells: -1 where it does not tell.
int ignores(pid_t process, int signalNumber)
{
    std::ifstream file("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("SigIgn:", 0) == 0)
            return static_cast<int>(
                (std::stoull(line.substr(7), nullptr, 16) >> (signalNumber - 1)) & 1U);
    }
    return -1;
}

// Ignored when the program starts, a signal that would end it, and one that would stop it.
TEST_F(OnATerminal, ASignalIgnoredBeforehandStaysIgnored)
{
    start(nullptr, SIGTERM);
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    EXPECT_NE(ignores(pid, SIGTERM), 0);

    kill(pid, SIGTERM);
    EXPECT_TRUE(stillRunning()) << "an ignored SIGTERM ended the wait";
    send("k");
    EXPECT_TRUE(exitedWith(waitForExit(pid), 0));
}

TEST_F(OnATerminal, AStopSignalIgnoredBeforehandStaysIgnored)
{
    start(nullptr, SIGTSTP);
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);
    EXPECT_NE(ignores(pid, SIGTSTP), 0) << "the pause handles a SIGTSTP that was ignored";
    send("k");
    EXPECT_TRUE(exitedWith(waitForExit(pid), 0));
}

// What is typed while the program is stopped is not the pause's: a signal that then ends it drops
// it with the settings, and leaves nothing for the shell.
TEST_F(OnATerminal, WhatIsTypedWhileItIsStoppedIsDroppedWhenASignalEndsIt)
{
    start();
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    ASSERT_EQ(localFlags() & (ICANON | ECHO), 0U);

    // Only once the bytes are there can the flush be seen to drop them.
    typeWhileStoppedThenSignal("typed", SIGTERM);
    const int status = waitForExit(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;
    EXPECT_EQ(unreadInput(), "");
}

// A terminal that is standard input without being the program's controlling terminal has no
// foreground to wait for: the pause takes it as it is.
TEST_F(OnATerminal, WaitsForOneKeyAtATerminalThatIsNotTheControllingOne)
{
    start(nullptr, 0, execDemo, false);
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    EXPECT_EQ(localFlags() & (ICANON | ECHO), 0U) << "no single-key mode";

    send("k");
    EXPECT_TRUE(exitedWith(waitForExit(pid), 0));
    EXPECT_EQ(localFlags() & (ICANON | ECHO), ICANON | ECHO) << "settings not restored";
}

// On a non-blocking terminal the pause sleeps until a key comes, and a signal that interrupts that
// sleep (a stop, then a continue) does not end the wait.
TEST_F(OnATerminal, SleepsOnANonBlockingTerminalThroughAStopAndAContinue)
{
    ASSERT_EQ(fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK), 0);
    start();
    EXPECT_EQ(readUntil(prompt), terminalLines + prompt);
    const long before = cpuTicks(pid);
    if (before < 0)
        GTEST_SKIP() << "the kernel does not tell a process's processor time";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // A tenth of the second: a loop that spun would take all of it, or its share of a busy core.
    EXPECT_LT(cpuTicks(pid) - before, sysconf(_SC_CLK_TCK) / 10) << "the wait spins";

    ASSERT_TRUE(stoppedAndContinued());
    EXPECT_TRUE(stillRunning()) << "the continued pause ended with no key pressed";
    send("k");
    EXPECT_TRUE(exitedWith(waitForExit(pid), 0));
}

} // namespace

#pragma once
// The real programs run as child processes with a chosen environment, folder and limits, for
// tests that stop them by signals or feed them through pipes. Only async-signal-safe calls
// happen between fork and exec, as the test programs have threads.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct ChildOptions {
    std::vector<std::string> environment;  // added to the test's own, less ZQ_TEST_*, DISPLAY, QT_QPA_PLATFORM
    QString folder;                        // the working folder
    rlim_t fileSizeLimit = 0;              // 0: none
};

struct ChildExit {
    bool finished = false;  // false: still running when the wait ended (then it was killed)
    bool signalled = false;
    int signal = 0;
    int status = -1;
};

// Starts program with arguments; returns its pid, or -1.
inline pid_t StartChild(std::vector<std::string> arguments, const ChildOptions& options)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (entry.rfind("ZQ_TEST_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> argv, envp;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray where = QFile::encodeName(options.folder);
    const rlim_t sizeLimit = options.fileSizeLimit;

    const pid_t pid = ::fork();
    if (pid == 0) {
        struct rlimit noCore {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (sizeLimit > 0) {
            struct rlimit size {sizeLimit, sizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (where.isEmpty() || ::chdir(where.constData()) == 0)
            ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// Waits for the child at most timeout; a child still running then is killed and reported as
// not finished.
inline ChildExit WaitChild(pid_t pid, std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    ChildExit exit;
    if (pid < 0)
        return exit;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return exit;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return exit;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    exit.finished = true;
    exit.signalled = WIFSIGNALED(status);
    exit.signal = exit.signalled ? WTERMSIG(status) : 0;
    exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exit;
}

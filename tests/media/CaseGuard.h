#pragma once

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

// Runs cases that feed damaged files to the engine, whose loaders can neither
// be interrupted nor survive a crash: a case that takes longer than its bound
// ends the test program, and so does a crash, each after one line naming the
// case. A crash then goes on to the handler that was there before, so that a
// sanitizer still reports it.
class CaseGuard {
public:
    explicit CaseGuard(std::chrono::seconds bound) : bound(bound), watchdog([this] { watch(); })
    {
        // Tests capture standard error while a case runs; the line must not
        // end up in the capture.
        errors() = dup(STDERR_FILENO);
        struct sigaction action {};
        action.sa_handler = onCrash;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < SIGNAL_COUNT; ++i)
            sigaction(SIGNALS[i], &action, &previous()[i]);
    }

    ~CaseGuard()
    {
        for (std::size_t i = 0; i < SIGNAL_COUNT; ++i)
            sigaction(SIGNALS[i], &previous()[i], nullptr);
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_one();
        watchdog.join();
        close(errors());
    }

    CaseGuard(const CaseGuard&) = delete;
    CaseGuard& operator=(const CaseGuard&) = delete;

    void begin(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::strncpy(label(), name.c_str(), LABEL_SIZE - 1);
        deadline = std::chrono::steady_clock::now() + bound;
        running = true;
        changed.notify_one();
    }

    void end()
    {
        std::lock_guard<std::mutex> lock(mutex);
        running = false;
    }

private:
    static constexpr std::size_t LABEL_SIZE = 256;
    static constexpr int SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    static constexpr std::size_t SIGNAL_COUNT = sizeof SIGNALS / sizeof SIGNALS[0];

    // Reached from the signal handler, so kept outside any object.
    static char* label()
    {
        static char text[LABEL_SIZE];
        return text;
    }
    static struct sigaction* previous()
    {
        static struct sigaction actions[SIGNAL_COUNT];
        return actions;
    }

    static int& errors()
    {
        static int descriptor = STDERR_FILENO;
        return descriptor;
    }

    static void say(const char* what)
    {
        (void)!write(errors(), what, std::strlen(what));
        (void)!write(errors(), label(), std::strlen(label()));
        (void)!write(errors(), "\n", 1);
    }

    static void onCrash(int signal)
    {
        say("crashed in case: ");
        for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
            if (SIGNALS[i] == signal)
                sigaction(signal, &previous()[i], nullptr);
        }
    }

    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            if (running && std::chrono::steady_clock::now() >= deadline) {
                say("time bound reached, the loader hangs in case: ");
                _exit(1);
            }
            if (running)
                changed.wait_until(lock, deadline);
            else
                changed.wait(lock);
        }
    }

    const std::chrono::seconds bound;
    std::mutex mutex;
    std::condition_variable changed;
    std::chrono::steady_clock::time_point deadline;
    bool running = false;
    bool stopping = false;
    std::thread watchdog;
};

#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

// One query made in a child process of its own. A call that waits on a share whose server is
// gone (or on a device read through one) waits in the kernel for good, and a thread waiting
// there keeps the whole process from ending; a child doing nothing but the call can be killed
// and left behind. It dies as soon as the share answers or goes away, and whoever forked it
// reaps it then.
class ChildQuery {
public:
    // What a child does: the call that argument names, its answer written to out (WriteAnswer).
    using Work = void (*)(const std::string& argument, int out);

    // Lets the helper run work; done at static initialisation, before the helper is forked.
    static bool Register(Work work);

    // Forks the helper that forks every child from then on. Forking a process that holds a
    // graphics driver takes milliseconds, and each of its threads then copies every page it
    // writes; the helper is forked while this process is small and has no other thread, so call
    // this early in main. Without it, or once it is gone, each query forks this process.
    static void StartHelper();
    // Ends the helper, which kills the children still running, and waits for it.
    static void StopHelper();
    // The helper's process number; 0 without one.
    static pid_t HelperProcess();

    // Runs work(argument) in a child, which writes at most size bytes of answer and then ends;
    // true when all size bytes came back. Forked here, work runs in a child of a process that may
    // have other threads: only calls that glibc keeps usable after fork.
    static bool Run(const std::shared_ptr<ChildQuery>& query, Work work, const std::string& argument, void* answer,
                    size_t size);

    // Kills the child (now, or as soon as it starts); its answer no longer counts.
    void Abandon();

private:
    static bool RunByHelper(const std::shared_ptr<ChildQuery>& query, Work work, const std::string& argument,
                            void* answer, size_t size, bool& asked);
    static bool RunByFork(const std::shared_ptr<ChildQuery>& query, Work work, const std::string& argument,
                          void* answer, size_t size);

    std::mutex m_mutex;
    pid_t m_pid = 0;      // a child forked here, until it has ended (or before it starts)
    int m_socket = -1;    // the answer's socket of a child forked by the helper, while read
    bool m_abandoned = false;
};

// Writes all of size bytes to out from a child; false if that cannot be done.
bool WriteAnswer(int out, const void* answer, size_t size);

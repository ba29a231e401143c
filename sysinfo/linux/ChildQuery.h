#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

// One query made outside this process: by the query helper, a small child process, or else in a
// child forked for it. A call that waits on a share whose server is gone (or on a device read
// through one) waits in the kernel for good, and a thread waiting there keeps the whole process
// from ending; another process doing the call can be left behind. A child forked for the query
// can be killed; it dies as soon as the share answers or goes away, and is reaped then.
class ChildQuery {
public:
    // The call that argument names, its answer written to out (WriteAnswer).
    using Work = void (*)(const std::string& argument, int out);

    // Lets the helper run work; done at static initialisation, before the helper is forked.
    static bool Register(Work work);

    // Forks the helper, which makes every query from then on on a thread of its own. Forking a
    // process that holds a graphics driver takes milliseconds, and each of its threads then
    // copies every page it writes; the helper is forked while this process is small and has no
    // other thread, so call this early in main. Without it, or once it is gone, each query forks
    // this process.
    static void StartHelper();
    // Ends the helper, with the queries it still waits on, and waits for it.
    static void StopHelper();
    // The helper's process number; 0 without one.
    static pid_t HelperProcess();

    // Runs work(argument) outside this process, which writes at most size bytes of answer; true
    // when all size bytes came back. work runs on a thread of the helper, or in a child forked
    // from a process that may have other threads: only thread-safe calls that glibc keeps usable
    // after fork.
    static bool Run(const std::shared_ptr<ChildQuery>& query, Work work, const std::string& argument, void* answer,
                    size_t size);

    // Its answer no longer counts: the wait for it ends, and a child forked for it is killed
    // (now, or as soon as it starts).
    void Abandon();

private:
    static bool RunByHelper(const std::shared_ptr<ChildQuery>& query, Work work, const std::string& argument,
                            void* answer, size_t size, bool& asked);
    static bool RunByFork(const std::shared_ptr<ChildQuery>& query, Work work, const std::string& argument,
                          void* answer, size_t size);

    std::mutex m_mutex;
    pid_t m_pid = 0;      // a child forked here, until it has ended (or before it starts)
    int m_socket = -1;    // the socket of the helper's answer, while read
    bool m_abandoned = false;
};

// Writes all of size bytes to out from a child; false if that cannot be done.
bool WriteAnswer(int out, const void* answer, size_t size);

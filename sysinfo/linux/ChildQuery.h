#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

// One query made in a child process of its own. A call that waits on a share whose server is
// gone (or on a device read through one) waits in the kernel for good, and a thread waiting
// there keeps the whole process from ending; a child doing nothing but the call can be killed
// and left behind. It dies as soon as the share answers or goes away, and the thread waiting
// for its answer reaps it then.
class ChildQuery {
public:
    // Runs work in a forked child, which writes at most size bytes of answer to the descriptor
    // it is given and then ends; true when all size bytes came back. work runs in a child of a
    // process that may have other threads: only calls that glibc keeps usable after fork.
    static bool Run(const std::shared_ptr<ChildQuery>& query, const std::function<void(int out)>& work, void* answer,
                    size_t size);

    // Kills the child (now, or as soon as it starts); its answer no longer counts.
    void Abandon();

private:
    std::mutex m_mutex;
    pid_t m_pid = 0;  // 0 once it has ended (or before it starts)
    bool m_abandoned = false;
};

// Writes all of size bytes to out from a child; false if that cannot be done.
bool WriteAnswer(int out, const void* answer, size_t size);

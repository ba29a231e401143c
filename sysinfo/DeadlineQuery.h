#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

// How long a query that waits on something outside the process (a network share, the name
// server, the X server) may take before it counts as failed. A healthy machine answers far
// sooner: a local drive in microseconds, a working share, name server or display in tens of
// milliseconds. 800 ms leaves a slow link ample room, and the three kinds of wait one report
// makes in a row (drives, host lookup, display) stay under 3 s together.
constexpr std::chrono::milliseconds kOutsideQueryTimeout{800};

// Run every few milliseconds on a thread that waits for an outside query, so that a program can
// go on painting and answering keys meanwhile. Set it before any query starts.
inline std::function<void()>& WhileWaitingOutside()
{
    static std::function<void()> hook;
    return hook;
}

// Runs a query on a thread of its own and waits for it only until its deadline. A query past
// its deadline is abandoned: its thread goes on alone (a thread waiting on a socket does not
// hold the process at exit), and until it ends, asking again under the same key fails at once
// instead of waiting again or starting another thread. Asking while the query is still within
// its deadline waits for that same query.
template <typename Result>
class DeadlineQuery {
public:
    class Task {
    public:
        std::chrono::steady_clock::time_point deadline;
        bool ended = false;
        bool abandoned = false;
        Result result{};
        std::function<void()> abandon;
    };

    // Starts query under key, or joins the one still running under it. abandon, if given, runs
    // once when a waiter gives the query up. Null when no thread can be started.
    static std::shared_ptr<Task> Start(const std::string& key, std::chrono::milliseconds timeout,
                                       std::function<Result()> query, std::function<void()> abandon = {})
    {
        std::lock_guard<std::mutex> lock(Mutex());
        auto& tasks = Tasks();
        const auto found = tasks.find(key);
        if (found != tasks.end())
            return found->second;
        auto task = std::make_shared<Task>();
        task->deadline = std::chrono::steady_clock::now() + timeout;
        task->abandon = std::move(abandon);
        try {
            std::thread([task, key, query = std::move(query)] {
                Result result{};
                try {
                    result = query();
                } catch (...) {
                    // A query that throws has no answer.
                }
                std::lock_guard<std::mutex> ended(Mutex());
                task->result = std::move(result);
                task->ended = true;
                auto& running = Tasks();
                const auto self = running.find(key);
                if (self != running.end() && self->second == task)
                    running.erase(self);
                Ended().notify_all();
            }).detach();
        } catch (const std::system_error&) {
            return nullptr;
        }
        tasks[key] = task;
        return task;
    }

    // Waits for task until its deadline: true with its result when it ended in time.
    static bool Wait(const std::shared_ptr<Task>& task, Result& result)
    {
        if (!task)
            return false;
        const std::function<void()>& hook = WhileWaitingOutside();
        std::unique_lock<std::mutex> lock(Mutex());
        if (hook) {
            const auto slice = std::chrono::milliseconds(10);
            while (!Ended().wait_until(lock, std::min(task->deadline, std::chrono::steady_clock::now() + slice),
                                       [&] { return task->ended; }) &&
                   std::chrono::steady_clock::now() < task->deadline) {
                lock.unlock();
                hook();
                lock.lock();
            }
        } else {
            Ended().wait_until(lock, task->deadline, [&] { return task->ended; });
        }
        if (task->ended) {
            result = task->result;
            return true;
        }
        if (!task->abandoned) {
            task->abandoned = true;
            if (task->abandon)
                task->abandon();
        }
        return false;
    }

    // Whether task's query has ended (in time or not).
    static bool Ended(const std::shared_ptr<Task>& task)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return task && task->ended;
    }

    static bool Run(const std::string& key, std::chrono::milliseconds timeout, std::function<Result()> query,
                    Result& result, std::function<void()> abandon = {})
    {
        return Wait(Start(key, timeout, std::move(query), std::move(abandon)), result);
    }

private:
    // Never destroyed: an abandoned thread may still end while the process exits.
    static std::mutex& Mutex()
    {
        static std::mutex* mutex = new std::mutex;
        return *mutex;
    }
    static std::condition_variable& Ended()
    {
        static std::condition_variable* ended = new std::condition_variable;
        return *ended;
    }
    static std::map<std::string, std::shared_ptr<Task>>& Tasks()
    {
        static auto* tasks = new std::map<std::string, std::shared_ptr<Task>>;
        return *tasks;
    }
};

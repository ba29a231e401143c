#include "DeadlineQuery.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Query = DeadlineQuery<int>;

// Holds a query until the test lets it answer, so that no case depends on how fast the machine is.
class Gate {
public:
    void Pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

void WaitForEnd(const std::shared_ptr<Query::Task>& task)
{
    for (int i = 0; i < 10000 && !Query::Ended(task); ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(Query::Ended(task));
}

TEST(DeadlineQuery, AnswersLateQueriesJoinsAndFreesItsKey)
{
    const struct {
        const char* what;
        std::chrono::milliseconds timeout;
        bool held;            // the query waits until the gate opens after the waits
        int askers;           // asked this often under the key before the first wait
        bool askWhileHeld;    // asked once more after the waits, while the query still runs
        bool askAfterTheEnd;  // asked once more once the query has ended
        bool answered;        // every waiter gets the answer
        int runs;
        int abandons;
    } cases[] = {
        {"answered in time", 10s, false, 1, false, false, true, 1, 0},
        {"late", 30ms, true, 1, false, false, false, 1, 1},
        {"joined while running", 10s, false, 3, false, false, true, 1, 0},
        {"abandoned, then asked again while it still runs", 30ms, true, 2, true, false, false, 1, 1},
        {"key free once the query ends", 10s, false, 1, false, true, true, 2, 0},
        {"key free once an abandoned query ends", 30ms, true, 1, false, true, false, 2, 1},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string key = "test query " + std::to_string(++number);
        Gate gate;
        std::atomic<int> runs{0}, abandons{0};
        const auto query = [&] {
            ++runs;
            gate.Pass();
            return 42;
        };
        const auto abandon = [&] { ++abandons; };
        if (!c.held)
            gate.Open();
        // A query that is not held still runs until every asker has joined it: the gate opens only after.
        Gate joined;
        const auto start = [&](std::chrono::milliseconds timeout) {
            return Query::Start(key, timeout, [&] {
                joined.Pass();
                return query();
            }, abandon);
        };
        std::vector<std::shared_ptr<Query::Task>> tasks;
        for (int i = 0; i < c.askers; ++i)
            tasks.push_back(start(c.timeout));
        joined.Open();
        for (const auto& task : tasks) {
            ASSERT_NE(nullptr, task);
            EXPECT_EQ(tasks.front(), task);
            int result = 0;
            EXPECT_EQ(c.answered, Query::Wait(task, result));
            EXPECT_EQ(c.answered ? 42 : 0, result);
        }
        if (c.askWhileHeld) {
            // The same query, past its deadline: no second run and no second abandonment.
            const auto again = start(c.timeout);
            EXPECT_EQ(tasks.front(), again);
            int result = 0;
            EXPECT_FALSE(Query::Wait(again, result));
        }
        gate.Open();
        WaitForEnd(tasks.front());
        if (c.askAfterTheEnd) {
            // A new query, which answers at once: given ample time, however loaded the machine.
            const auto again = start(10s);
            EXPECT_NE(tasks.front(), again);
            int result = 0;
            EXPECT_TRUE(Query::Wait(again, result));
            EXPECT_EQ(42, result);
            WaitForEnd(again);
        }
        EXPECT_EQ(c.runs, runs.load());
        EXPECT_EQ(c.abandons, abandons.load());
    }
}

TEST(DeadlineQuery, AQueryThatThrowsHasNoAnswerButEnds)
{
    const auto task = Query::Start("test query that throws", 10s, []() -> int { throw std::runtime_error("no"); });
    int result = 7;
    EXPECT_TRUE(Query::Wait(task, result));
    EXPECT_EQ(0, result);
    EXPECT_TRUE(Query::Ended(task));
}

}  // namespace

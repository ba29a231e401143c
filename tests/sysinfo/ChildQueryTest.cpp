#include "ChildQuery.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct Answer {
    pid_t process;
    int out;
    char text[64];
};

// The argument back, with the process that made the query and the number its answer went to.
void Echo(const std::string& argument, int out)
{
    Answer answer{};
    answer.process = getpid();
    answer.out = out;
    std::memcpy(answer.text, argument.data(), std::min(argument.size(), sizeof answer.text - 1));
    WriteAnswer(out, &answer, sizeof answer);
}

// Ends part of the way through its answer.
void Short(const std::string&, int out)
{
    const char half = 'x';
    WriteAnswer(out, &half, 1);
}

// Says where it runs (argument: a file for its process number) and then waits for good, as a call
// on a dead share does. It allocates nothing: forked from a process whose other threads allocate,
// a child may find a sanitizer's allocator locked for good.
void Stuck(const std::string& argument, int)
{
    char part[4096];
    char number[32];
    std::snprintf(part, sizeof part, "%s.part", argument.c_str());
    const int file = open(part, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file >= 0) {
        const int length = std::snprintf(number, sizeof number, "%d\n", int(getpid()));
        const bool written = write(file, number, size_t(length)) == length;
        close(file);
        if (written)
            std::rename(part, argument.c_str());
    }
    for (;;)
        pause();
}

const bool registered = ChildQuery::Register(Echo) && ChildQuery::Register(Short) && ChildQuery::Register(Stuck);

// The process number a stuck query has written to marker, once it has.
pid_t StuckQuery(const std::string& marker)
{
    for (int i = 0; i < 1000; ++i) {
        std::ifstream file(marker);
        int pid = 0;
        if (file >> pid)
            return pid;
        std::this_thread::sleep_for(10ms);
    }
    return 0;
}

// Ended: no such process, or one that only waits to be reaped by whoever inherited it.
bool Gone(pid_t pid)
{
    for (int i = 0; i < 1000; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            return true;
        const size_t end = line.rfind(')');
        if (end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'Z')
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// A query run on a thread of its own, which a failed case leaves behind rather than wait for.
class Aside {
public:
    Aside(std::shared_ptr<ChildQuery> query, ChildQuery::Work work, std::string argument)
        : m_state(std::make_shared<State>())
    {
        auto state = m_state;
        m_ended = state->result.get_future();
        std::thread([state, query, work, argument] {
            state->result.set_value(ChildQuery::Run(query, work, argument, &state->answer, sizeof state->answer));
        }).detach();
    }
    // Whether the query ended within a bound (and then, whether it answered).
    bool Ended() { return m_ended.wait_for(30s) == std::future_status::ready; }
    bool Answered() { return m_ended.get(); }

private:
    struct State {
        Answer answer{};
        std::promise<bool> result;
    };
    std::shared_ptr<State> m_state;
    std::future<bool> m_ended;
};

class ChildQueryFolder {
public:
    ChildQueryFolder()
    {
        char folder[] = "/tmp/sg-childquery-XXXXXX";
        if (mkdtemp(folder))
            m_folder = folder;
    }
    ~ChildQueryFolder()
    {
        std::remove(Marker().c_str());
        rmdir(m_folder.c_str());
    }
    std::string Marker() const { return m_folder + "/stuck"; }

private:
    std::string m_folder;
};

// Each case with the queries made by the helper, and in children forked by this process.
class ChildQueryTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registered);
        if (GetParam()) {
            ChildQuery::StartHelper();
            ASSERT_NE(ChildQuery::HelperProcess(), 0);
        }
    }
    void TearDown() override { ChildQuery::StopHelper(); }

    ChildQueryFolder m_folder;
};

TEST_P(ChildQueryTest, TheArgumentGoesOutAndTheAnswerComesBackWhole)
{
    const std::string odd = "a b'\"$(x);\xff\xfe*";
    Answer answer{};
    ASSERT_TRUE(ChildQuery::Run(std::make_shared<ChildQuery>(), Echo, odd, &answer, sizeof answer));
    EXPECT_EQ(std::string(answer.text), odd);
    // Not a standard number, which a library's message could reach.
    EXPECT_GT(answer.out, 2);
    if (GetParam())
        EXPECT_EQ(answer.process, ChildQuery::HelperProcess());
    else
        EXPECT_NE(answer.process, getpid());
}

TEST_P(ChildQueryTest, AQueryThatEndsShortOfItsAnswerFailsAtOnce)
{
    Aside run(std::make_shared<ChildQuery>(), Short, "");
    ASSERT_TRUE(run.Ended()) << "still waiting for a query that has ended";
    EXPECT_FALSE(run.Answered());
}

TEST_P(ChildQueryTest, AnAbandonedQueryFreesItsAskerAndAChildOfItsOwnIsKilled)
{
    auto query = std::make_shared<ChildQuery>();
    Aside run(query, Stuck, m_folder.Marker());
    const pid_t worker = StuckQuery(m_folder.Marker());
    ASSERT_NE(worker, 0);
    query->Abandon();
    ASSERT_TRUE(run.Ended());
    EXPECT_FALSE(run.Answered());
    // The helper's thread goes on alone until the helper ends.
    if (GetParam())
        EXPECT_EQ(worker, ChildQuery::HelperProcess());
    else
        EXPECT_TRUE(Gone(worker));

    // One abandoned before it starts never answers either.
    auto early = std::make_shared<ChildQuery>();
    early->Abandon();
    Aside late(early, Echo, "");
    ASSERT_TRUE(late.Ended());
    EXPECT_FALSE(late.Answered());
}

INSTANTIATE_TEST_SUITE_P(ByHelperAndByFork, ChildQueryTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "helper" : "fork"; });

TEST(ChildQueryHelper, AnswersBesideAStuckQueryEndsWithItAndQueriesThenForkThemselves)
{
    ASSERT_TRUE(registered);
    ChildQuery::StartHelper();
    const pid_t helper = ChildQuery::HelperProcess();
    ASSERT_NE(helper, 0);
    ChildQueryFolder folder;
    Aside run(std::make_shared<ChildQuery>(), Stuck, folder.Marker());
    ASSERT_EQ(StuckQuery(folder.Marker()), helper);

    Aside beside(std::make_shared<ChildQuery>(), Echo, "beside");
    ASSERT_TRUE(beside.Ended()) << "held up by the stuck query";
    EXPECT_TRUE(beside.Answered());

    ChildQuery::StopHelper();
    EXPECT_TRUE(Gone(helper));
    ASSERT_TRUE(run.Ended());
    EXPECT_FALSE(run.Answered());

    Answer answer{};
    ASSERT_TRUE(ChildQuery::Run(std::make_shared<ChildQuery>(), Echo, "after", &answer, sizeof answer));
    EXPECT_EQ(std::string(answer.text), "after");
    EXPECT_NE(answer.process, getpid());
    EXPECT_NE(answer.process, helper);
}

}  // namespace

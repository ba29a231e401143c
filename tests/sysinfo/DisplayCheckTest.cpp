#include "DisplayAnswers.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// An X server that completes the connection setup (one screen, one visual) and then answers no
// request, until it is told to go away: then it closes every connection, as a server that dies does.
class SilentXServer {
public:
    SilentXServer()
    {
        m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // An abstract socket, which clients try first: no file to leave behind.
        for (int number = 7000 + getpid() % 500; number < 8000 && display.empty(); ++number) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(m_listener, 8) == 0)
                display = ":" + std::to_string(number);
        }
        m_thread = std::thread([this] { Serve(); });
    }
    ~SilentXServer()
    {
        m_stop = true;
        m_thread.join();
        close(m_listener);
    }
    // Closes every connection, and takes further ones only to close them.
    void Die() { m_dead = true; }

    std::string display;
    std::atomic<int> connections{0};

private:
    static bool ReadAll(int fd, void* buffer, size_t size)
    {
        size_t got = 0;
        while (got < size) {
            const ssize_t count = read(fd, static_cast<char*>(buffer) + got, size - got);
            if (count <= 0)
                return false;
            got += size_t(count);
        }
        return true;
    }

    static void Answer(int client)
    {
        uint8_t request[12];
        if (!ReadAll(client, request, sizeof request))
            return;
        const auto pad = [](unsigned n) { return (n + 3) & ~3u; };
        std::vector<char> authorization(pad(request[6] | request[7] << 8) + pad(request[8] | request[9] << 8));
        if (!authorization.empty() && !ReadAll(client, authorization.data(), authorization.size()))
            return;
        std::vector<uint8_t> reply;
        const auto put = [&reply](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                reply.push_back(uint8_t(value >> (8 * i)));
        };
        put(1, 1), put(0, 1), put(11, 2), put(0, 2), put(29, 2);             // success, version, length
        put(1, 4), put(0x200000, 4), put(0x1fffff, 4), put(0, 4);            // release, ids, motion buffer
        put(4, 2), put(65535, 2), put(1, 1), put(1, 1);                      // vendor, request size, counts
        put(0, 1), put(0, 1), put(32, 1), put(32, 1), put(8, 1), put(255, 1), put(0, 4);
        for (char c : std::string("fake"))
            put(uint8_t(c), 1);
        put(24, 1), put(32, 1), put(32, 1), put(0, 1), put(0, 4);            // pixmap format
        put(0x100, 4), put(0x20, 4), put(0xffffff, 4), put(0, 4), put(0, 4);  // screen
        put(640, 2), put(480, 2), put(200, 2), put(150, 2), put(1, 2), put(1, 2), put(0x21, 4);
        put(0, 1), put(0, 1), put(24, 1), put(1, 1);
        put(24, 1), put(0, 1), put(1, 2), put(0, 4);                         // depth 24, one visual
        put(0x21, 4), put(4, 1), put(8, 1), put(256, 2), put(0xff0000, 4), put(0xff00, 4), put(0xff, 4), put(0, 4);
        if (write(client, reply.data(), reply.size()) != ssize_t(reply.size()))
            return;
    }

    void Serve()
    {
        std::vector<int> clients;
        while (!m_stop) {
            if (m_dead) {
                for (int client : clients)
                    close(client);
                clients.clear();
            }
            pollfd listening{m_listener, POLLIN, 0};
            if (poll(&listening, 1, 10) == 1) {
                const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    ++connections;
                    if (!m_dead)
                        Answer(client);
                    clients.push_back(client);
                }
            }
        }
        for (int client : clients)
            close(client);
    }

    int m_listener;
    std::atomic<bool> m_dead{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The check gives up on a server that takes the connection and then answers nothing. If that server
// dies later, the abandoned check ends quietly: the program goes on, and a later check asks afresh.
TEST(DisplayCheck, AServerThatDiesAfterTheCheckGaveUpDoesNotEndTheProgram)
{
    SilentXServer server;
    ASSERT_FALSE(server.display.empty()) << "no free display number";
    const char* previous = std::getenv("DISPLAY");
    const std::string kept = previous ? previous : "";
    setenv("DISPLAY", server.display.c_str(), 1);
    EXPECT_FALSE(DisplayAnswers());
    // The server takes the connection in its own time on a loaded machine.
    for (int i = 0; i < 1000 && server.connections.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(1, server.connections.load());
    server.Die();
    // Still here: the abandoned check ended without ending the program. Once it has ended, the next
    // check connects again (and is refused).
    bool askedAgain = false;
    for (int i = 0; i < 1000 && !askedAgain; ++i) {
        DisplayAnswers();
        askedAgain = server.connections.load() > 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(askedAgain);
    if (previous)
        setenv("DISPLAY", kept.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace

#include "ToolOutput.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <sstream>

extern char** environ;

std::string ToolOutput(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (arguments.empty() || pipe(pipeEnds) != 0)
        return std::string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    if (spawned != 0)
        return std::string();
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string CpuinfoField(const std::string& key)
{
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line)) {
        const size_t colon = line.find(':');
        if (colon != std::string::npos && Trimmed(line.substr(0, colon)) == key)
            return Trimmed(line.substr(colon + 1));
        if (line.empty())
            break;
    }
    return std::string();
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name)
{
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    if (m_had)
        m_old = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_had)
        setenv(m_name, m_old.c_str(), 1);
    else
        unsetenv(m_name);
}

bool ParseSize(const std::string& text, double& bytes, double& tolerance)
{
    std::istringstream in(text);
    double value = 0;
    std::string unit;
    if (!(in >> value >> unit))
        return false;
    const char* const units[] = {"bytes", "KB", "MB", "GB", "TB"};
    double scale = 1;
    for (const char* u : units) {
        if (unit == u) {
            const size_t point = text.find('.');
            const size_t space = text.find(' ');
            const int decimals = point == std::string::npos ? 0 : static_cast<int>(space - point - 1);
            bytes = value * scale;
            tolerance = 0.5 * std::pow(10.0, -decimals) * scale + 1;
            return true;
        }
        scale *= 1024;
    }
    return false;
}

double MeminfoBytes(const std::string& key)
{
    std::ifstream file("/proc/meminfo");
    std::string name, rest;
    double kilobytes = 0;
    while (file >> name >> kilobytes) {
        std::getline(file, rest);
        if (name == key + ":")
            return kilobytes * 1024;
    }
    return -1;
}

bool SizeBetween(const std::string& text, double first, double second)
{
    double bytes = 0, tolerance = 0;
    return ParseSize(text, bytes, tolerance) && bytes >= std::min(first, second) - tolerance &&
           bytes <= std::max(first, second) + tolerance;
}

bool RunTool(const std::vector<std::string>& arguments)
{
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}


std::string InChild(const std::function<void(int fd)>& body, int& exitCode)
{
    int ends[2];
    if (pipe(ends) != 0)
        return std::string();
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        body(ends[1]);
        _exit(0);
    }
    close(ends[1]);
    std::string output;
    char buffer[1024];
    pollfd waiting{ends[0], POLLIN, 0};
    bool ended = false;
    // Generous: a resolver without a network gives up within its own timeouts.
    while (poll(&waiting, 1, 60000) > 0) {
        const ssize_t n = read(ends[0], buffer, sizeof buffer);
        if (n <= 0) {
            ended = n == 0;
            break;
        }
        output.append(buffer, static_cast<size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        exitCode = -1;
        return output;
    }
    waitpid(child, &status, 0);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return output;
}


bool RefuseSockets()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}


#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs a program by its argument vector (no shell) and returns its standard output;
// empty when it cannot be run or fails.
std::string ToolOutput(const std::vector<std::string>& arguments);

// Text with leading and trailing blanks and line ends removed.
std::string Trimmed(const std::string& text);

// Sets an environment variable (or removes it, for a null value) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

// The value of "key : value" in /proc/cpuinfo for the first processor; empty when absent.
std::string CpuinfoField(const std::string& key);

// Bytes that a size text such as "251.97 GB" stands for, and half its last digit.
bool ParseSize(const std::string& text, double& bytes, double& tolerance);

// The count of bytes of a line of /proc/meminfo ("MemTotal"); -1 when there is none.
double MeminfoBytes(const std::string& key);

// Whether a size text stands for a count between first and second bytes (in either order), give or
// take half its last digit: for a fact read just before and just after the probe read it.
bool SizeBetween(const std::string& text, double first, double second);

// Runs a program by its argument vector and tells whether it succeeded.
bool RunTool(const std::vector<std::string>& arguments);

// Runs body in a child process and returns what it wrote to the descriptor it is given; the
// exit code is the child's, or -1 when it wrote nothing for a minute and was killed.
std::string InChild(const std::function<void(int fd)>& body, int& exitCode);

// Refuses every socket() call of the calling process and the programs it starts with EACCES, as a
// sandbox without network would; false when the filter cannot be installed.
bool RefuseSockets();

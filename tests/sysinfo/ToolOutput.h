#pragma once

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

// Runs a test body in a fresh child process: the layer's global state, its display connection
// and its fatal exits stay there. The body reports what it saw through Note().
#ifndef TESTS_GLWIN_CHILDPROCESS_H
#define TESTS_GLWIN_CHILDPROCESS_H

#include <functional>
#include <string>

struct ChildResult {
    bool exited = false;  // false: ended by a signal
    int status = -1;      // exit status, or the signal number
    std::string notes;    // what the body wrote with Note()
    std::string err;      // its standard error stream
};

// The body's return ends the child with status 0. A child still running after ChildBoundSeconds
// is killed: the test fails, and the child's error text ends with ChildKilledLine().
ChildResult RunChild(const std::function<void()>& body);

constexpr int ChildBoundSeconds = 60;

inline std::string ChildKilledLine()
{
    return "[child still running after " + std::to_string(ChildBoundSeconds) + " s: killed]\n";
}

// Appends a line to the child's notes.
void Note(const char* format, ...) __attribute__((format(printf, 1, 2)));

// An exit function for the layer that notes "exit(<status>)".
void NotingExit(int status);

#endif

// The X server a test runs on: ctest starts one for each test process (private-display.sh), so tests that
// move the pointer or the focus or switch display modes have it to themselves. The object holds a
// connection of its own to it, as another client on a desktop would.
#ifndef TESTS_GLWIN_X11_TESTDISPLAY_H
#define TESTS_GLWIN_X11_TESTDISPLAY_H

#include <functional>
#include <string>

#include "../ChildProcess.h"

struct _XDisplay;

class TestDisplay {
public:
    TestDisplay();
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    // Empty when there is no display to connect to.
    const std::string& name() const { return name_; }
    // The test's own connection.
    _XDisplay* probe() const { return probe_; }
    // RunChild with the child's DISPLAY naming this server.
    ChildResult RunChild(const std::function<void()>& body) const;

private:
    std::string name_;
    _XDisplay* probe_ = nullptr;
};

#endif

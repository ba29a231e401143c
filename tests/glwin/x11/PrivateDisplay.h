// An X server of a test's own (Xvfb, 1280 x 1024 at 24 bits, GLX and RandR), for tests that move the
// pointer or the focus or switch display modes: no other test connects to it. It lives as long as
// the object, which holds a connection of its own to it.
#ifndef TESTS_GLWIN_X11_PRIVATEDISPLAY_H
#define TESTS_GLWIN_X11_PRIVATEDISPLAY_H

#include <sys/types.h>

#include <functional>
#include <string>

#include "../ChildProcess.h"

struct _XDisplay;

class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Empty when the server did not start.
    const std::string& name() const { return name_; }
    // The test's own connection.
    _XDisplay* probe() const { return probe_; }
    // RunChild with the child's DISPLAY naming this server.
    ChildResult RunChild(const std::function<void()>& body) const;

private:
    pid_t pid_ = -1;
    std::string name_;
    _XDisplay* probe_ = nullptr;
};

#endif

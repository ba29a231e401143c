#include "TestDisplay.h"

#include <X11/Xlib.h>

#include <cstdlib>

TestDisplay::TestDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return;
    probe_ = XOpenDisplay(name);
    if (probe_) name_ = name;
}

TestDisplay::~TestDisplay()
{
    if (probe_) XCloseDisplay(probe_);
}

ChildResult TestDisplay::RunChild(const std::function<void()>& body) const
{
    const std::string name = name_;
    return ::RunChild([&name, &body] {
        setenv("DISPLAY", name.c_str(), 1);
        body();
    });
}

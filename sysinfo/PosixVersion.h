#pragma once

#include <string>

// What a POSIX system tells about itself: os-release names and uname.
struct PosixVersion {
    std::string prettyName;  // PRETTY_NAME, may be empty
    std::string name;        // NAME, may be empty
    std::string sysname;     // uname sysname, e.g. Linux
    std::string release;     // uname release, e.g. 6.1.0-18-amd64
};

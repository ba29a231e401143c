#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <stdlib.h>

// The desktop's opener replaced, for one scope, by an xdg-open first on PATH in a folder of its own: each
// call appends a line to the log with every argument in brackets ("[a][b]\n"), then ends with the status
// in SG_OPENER_STATUS (0 when unset).
class RecordingOpener
{
public:
    RecordingOpener()
    {
        char pattern[] = "/tmp/sg-opener-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("cannot make a folder for the opener");
        folder = pattern;
        log = folder + "/opener.log";
        const std::string script = folder + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> '" << log
                              << "'; done\necho >> '" << log << "'\nexit \"${SG_OPENER_STATUS:-0}\"\n";
        std::filesystem::permissions(script, std::filesystem::perms(0755));
        const char* path = std::getenv("PATH");
        m_path = path ? path : "/usr/bin:/bin";
        setenv("PATH", (folder + ":" + m_path).c_str(), 1);
    }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    ~RecordingOpener()
    {
        setenv("PATH", m_path.c_str(), 1);
        unsetenv("SG_OPENER_STATUS");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The lines of the calls so far.
    std::string Records() const
    {
        std::ifstream in(log, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string folder, log;

private:
    std::string m_path;
};

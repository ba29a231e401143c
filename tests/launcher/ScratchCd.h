#pragma once

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// A throw-away CD: a root holding doc/ and the program folder, which becomes the current folder for
// the test's lifetime, and bin/ with a recording xdg-open first on PATH.
class ScratchCd
{
public:
    ScratchCd()
    {
        char pattern[] = "/tmp/sglauncher-test-XXXXXX";
        root = mkdtemp(pattern);
        program = root + "/StarglassMars";
        doc = root + "/doc";
        bin = root + "/bin";
        openerLog = root + "/opener.log";
        mkdir(program.c_str(), 0755);
        mkdir(doc.c_str(), 0755);
        mkdir(bin.c_str(), 0755);
        Write(bin + "/xdg-open",
              "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> \"$SG_OPENER_LOG\"; done\n"
              "echo >> \"$SG_OPENER_LOG\"\nexit \"${SG_OPENER_STATUS:-0}\"\n",
              0755);
        m_oldPath = getenv("PATH");
        setenv("PATH", (bin + ":" + m_oldPath).c_str(), 1);
        setenv("SG_OPENER_LOG", openerLog.c_str(), 1);
        char here[4096];
        m_oldFolder = getcwd(here, sizeof here);
        if (chdir(program.c_str()) != 0)
            throw std::runtime_error("cannot enter " + program);
    }

    ~ScratchCd()
    {
        if (chdir(m_oldFolder.c_str()) != 0)
            return;
        setenv("PATH", m_oldPath.c_str(), 1);
        unsetenv("SG_OPENER_STATUS");
        const std::string command = "rm -rf '" + root + "'";
        if (std::system(command.c_str()) != 0)
            return;
    }

    static void Write(const std::string& path, const std::string& content, mode_t mode = 0644)
    {
        std::ofstream(path, std::ios::binary) << content;
        chmod(path.c_str(), mode);
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string root, program, doc, bin, openerLog;

private:
    std::string m_oldPath, m_oldFolder;
};

// Lets the event loop run (events, idle work, deferred destruction) until done() or about 5 s.
inline bool PumpUntil(const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
    return true;
}

inline void Pump()
{
    for (int i = 0; i < 5; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
}

#pragma once

#include "RecordingOpener.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// A throw-away CD: a root holding doc/ and the program folder, which becomes the current folder for
// the test's lifetime, and a recording xdg-open first on PATH in bin.
class ScratchCd
{
public:
    ScratchCd()
    {
        bin = opener.folder;
        openerLog = opener.log;
        char pattern[] = "/tmp/sglauncher-test-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("cannot make a scratch CD");
        root = pattern;
        program = root + "/StarglassMars";
        doc = root + "/doc";
        mkdir(program.c_str(), 0755);
        mkdir(doc.c_str(), 0755);
        char here[4096];
        m_oldFolder = getcwd(here, sizeof here);
        if (chdir(program.c_str()) != 0)
            throw std::runtime_error("cannot enter " + program);
    }

    ~ScratchCd()
    {
        if (chdir(m_oldFolder.c_str()) != 0)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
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
    RecordingOpener opener;
    std::string m_oldFolder;
};

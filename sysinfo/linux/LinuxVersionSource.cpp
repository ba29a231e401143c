#include "LinuxVersionSource.h"

#include <sys/utsname.h>

#include <fstream>
#include <string>

namespace {

// Value of KEY= in an os-release file, quotes and backslash escapes removed.
std::string OsReleaseValue(const std::string& content, const std::string& key)
{
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        const std::string line = content.substr(start, end - start);
        start = end + 1;
        if (line.compare(0, key.size() + 1, key + "=") != 0)
            continue;
        std::string raw = line.substr(key.size() + 1);
        std::string value;
        char quote = 0;
        if (!raw.empty() && (raw[0] == '"' || raw[0] == '\'')) {
            quote = raw[0];
            raw.erase(0, 1);
        }
        for (size_t i = 0; i < raw.size(); ++i) {
            if (quote && raw[i] == quote)
                break;
            if (raw[i] == '\\' && i + 1 < raw.size())
                ++i;
            value += raw[i];
        }
        return value;
    }
    return std::string();
}

std::string ReadSmallFile(const char* path)
{
    // os-release is a few hundred bytes; a larger file is cut, never read whole.
    const size_t limit = 64 * 1024;
    std::ifstream file(path, std::ios::binary);
    std::string content(limit, '\0');
    file.read(&content[0], static_cast<std::streamsize>(limit));
    content.resize(static_cast<size_t>(file.gcount()));
    return content;
}

}  // namespace

bool LinuxVersionSource::IsPosix() { return true; }
bool LinuxVersionSource::GetVersionEx(uint32_t, VersionBlock&) { return false; }
bool LinuxVersionSource::HasKernelModule() { return false; }
bool LinuxVersionSource::HasGetVersionEx() { return false; }
uint32_t LinuxVersionSource::GetVersion() { return 0; }

bool LinuxVersionSource::GetPosixVersion(PosixVersion& version)
{
    utsname names{};
    if (uname(&names) != 0)
        return false;
    version.sysname = names.sysname;
    version.release = names.release;
    std::string content = ReadSmallFile("/etc/os-release");
    if (content.empty())
        content = ReadSmallFile("/usr/lib/os-release");
    version.prettyName = OsReleaseValue(content, "PRETTY_NAME");
    version.name = OsReleaseValue(content, "NAME");
    return true;
}

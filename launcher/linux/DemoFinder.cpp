#include "DemoFinder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

std::vector<std::string> FindDemoPrograms(std::size_t limit)
{
    static const char prefix[] = "demo_";
    std::vector<std::string> found;
    DIR* folder = opendir(".");
    if (!folder)
        return found;
    while (found.size() < limit)
    {
        const dirent* entry = readdir(folder);
        if (!entry)
            break;
        if (std::strncmp(entry->d_name, prefix, sizeof prefix - 1) != 0)
            continue;
        std::string path = std::string("./") + entry->d_name;
        struct stat facts;
        // stat, not lstat: a link to a program counts as the program, as on the original system.
        if (stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode))
            found.push_back(std::move(path));
    }
    closedir(folder);
    return found;
}

#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The demonstration programs beside the launcher: ordinary files of the current folder whose names
// start with "demo_" (the Windows meaning of demo_*.*, where a name without a dot matches too), as
// "./" + name in the order the folder lists them, at most limit of them. Names are the file system's
// bytes, unchanged.
std::vector<std::string> FindDemoPrograms(std::size_t limit);

// The file's name in a path that FindDemoPrograms gives.
inline std::string DemoFileName(const std::string& path)
{
    return path.substr(2);
}

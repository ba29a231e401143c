// Argument vectors (texts separated by NUL bytes) through glutInit's option handling: the
// caller's vector stays terminated, loses only leading options, and keeps the rest in order.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "InitArguments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> texts(1);
    for (std::size_t i = 0; i < size && texts.size() < 64; ++i) {
        if (data[i] == 0) texts.emplace_back();
        else texts.back().push_back(static_cast<char>(data[i]));
    }
    std::vector<std::string> copyTexts = texts;
    std::vector<char*> copy, argv;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        argv.push_back(texts[i].data());
        copy.push_back(copyTexts[i].data());
    }
    argv.push_back(nullptr);
    copy.push_back(nullptr);
    const std::vector<char*> original = argv;
    int argc = static_cast<int>(texts.size());

    glwin::InitArguments args = glwin::ParseInitArguments(argc, copy.data(), &argc, argv.data());

    if (argc < 1 || argc > static_cast<int>(texts.size())) std::abort();
    if (argv[static_cast<std::size_t>(argc)] != nullptr || argv[0] != original[0]) std::abort();
    const std::size_t removed = texts.size() - static_cast<std::size_t>(argc);
    for (int i = 1; i < argc; ++i) {
        if (argv[static_cast<std::size_t>(i)] != original[static_cast<std::size_t>(i) + removed]) std::abort();
    }
    if (!args.fatal && argc > 1) {
        // Parsing stopped at the first other argument, which is kept.
        const char* first = argv[1];
        for (const char* option : {"-iconic", "-gldebug", "-sync", "-direct", "-indirect"}) {
            if (std::strcmp(first, option) == 0) std::abort();
        }
    }
    if (args.forceDirect && !args.tryDirect) std::abort();
    return 0;
}

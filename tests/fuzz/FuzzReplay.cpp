// Feeds kept fuzz inputs through a harness once, without the fuzzer: how the everyday
// build proves that no input that ever broke a reader breaks it again.
//
//     fuzz_replay <harness> <file or folder>...
//
// A harness that breaks a promise or crashes ends the program, naming the input.
#include "FuzzReplay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

std::vector<std::filesystem::path> Inputs(const std::filesystem::path& where)
{
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(where))
    {
        for (const auto& entry : std::filesystem::directory_iterator(where))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    }
    else if (std::filesystem::is_regular_file(where))
    {
        files.push_back(where);
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: fuzz_replay <harness> <file or folder>...\n");
        return 2;
    }
    const auto& harnesses = fuzz::Harnesses();
    const auto harness = std::find_if(harnesses.begin(), harnesses.end(), [&](const fuzz::Harness& h) {
        return std::strcmp(h.Name, argv[1]) == 0;
    });
    if (harness == harnesses.end())
    {
        std::fprintf(stderr, "fuzz_replay: no harness named %s\n", argv[1]);
        return 2;
    }
    std::size_t replayed = 0;
    for (int a = 2; a < argc; ++a)
        for (const std::filesystem::path& file : Inputs(argv[a]))
        {
            std::ifstream in(file, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            std::fprintf(stderr, "%s\n", file.filename().c_str());
            harness->TestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    if (replayed == 0)
    {
        std::fprintf(stderr, "fuzz_replay: no inputs for %s\n", harness->Name);
        return 1;
    }
    std::printf("fuzz_replay: %zu inputs through %s\n", replayed, harness->Name);
    return 0;
}

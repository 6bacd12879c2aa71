// What every fuzz harness shares: the input as text, a quiet log (a reader's refusal lines
// would drown the fuzzer's own output and slow it down), a scratch folder for readers
// that take a file, and a check that stops the run when a reader breaks its promise.
#pragma once

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz
{

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Echo off once per process; the counts still run, so a harness can ask what was logged.
inline void QuietLog()
{
    static const bool s_quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)s_quiet;
}

// A broken promise is a finding like a crash: libFuzzer keeps the input that caused it.
inline void Expect(bool condition, const char* promise)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

// One folder under the system's temporary folder for the whole run, removed at exit.
// Kept on the heap so that it is still there when the exit handler runs.
inline const std::string& ScratchFolder()
{
    static const std::string* s_path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "starhaul-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
        {
            std::perror("fuzz: no scratch folder");
            std::abort();
        }
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(ScratchFolder(), error);
        });
        return new std::string(pattern);
    }();
    return *s_path;
}

} // namespace fuzz

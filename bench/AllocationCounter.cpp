// The benchmark program's own malloc family. The dynamic linker binds every library's
// malloc, calloc, realloc and free to these (an executable's definitions come first), and
// each forwards to glibc's allocator under its internal name (__libc_malloc and so on), so
// no dlsym lookup is needed and the very first allocation, made before main and before
// any library is ready, already works.
//
// Who asked: the return address of the call to malloc says which loaded object made it.
// Calls made from the program itself are the project's share; calls made from inside any
// other library (SDL and its renderer, SDL_ttf and FreeType, Box2D, SQLite, the benchmark
// library) are the libraries'. The C and C++ runtimes (operator new, std::string, strdup,
// fopen) allocate for whoever called them, so for those the stack is walked up to the
// first caller outside the runtimes, and that caller decides. A stack that cannot be read
// that far counts as the project's, so the project's share errs on the high side.
#include "AllocationCounter.h"

#include <execinfo.h>
#include <link.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace
{

struct CodeRange
{
    std::uintptr_t Begin;
    std::uintptr_t End;
};

constexpr std::size_t M_MAX_RANGES = 32;
constexpr int M_STACK_DEPTH = 12; // frames read to get past the runtimes to their caller

std::atomic<std::size_t> s_total{0};
std::atomic<std::size_t> s_project{0};
// The executable code of the program, and that of the C and C++ runtimes. Written once
// before main, while the program has a single thread; read-only afterwards.
struct CodeRanges
{
    CodeRange Ranges[M_MAX_RANGES];
    std::size_t Count = 0;

    void Add(CodeRange range)
    {
        if (Count < M_MAX_RANGES)
            Ranges[Count++] = range;
    }
    bool Contains(std::uintptr_t address) const
    {
        for (std::size_t i = 0; i < Count; ++i)
            if (address >= Ranges[i].Begin && address < Ranges[i].End)
                return true;
        return false;
    }
};
CodeRanges s_program;
CodeRanges s_runtimes;
thread_local bool t_walking = false; // reading a stack, which may itself allocate once

bool _isRuntime(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    for (const char* runtime : {"libc.so", "libstdc++.so", "libm.so", "libgcc_s.so"})
        if (std::strncmp(name, runtime, std::strlen(runtime)) == 0)
            return true;
    return false;
}

int _addProjectCode(dl_phdr_info* info, std::size_t, void*)
{
    // The first object listed is the program itself, with an empty name.
    const bool program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    CodeRanges* ranges = program ? &s_program : _isRuntime(info->dlpi_name) ? &s_runtimes : nullptr;
    if (!ranges)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X))
            continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        ranges->Add(CodeRange{begin, begin + segment.p_memsz});
    }
    return 0;
}

// Until this has run every caller counts as a library; nothing is measured that early.
struct ProjectCodeLocator
{
    ProjectCodeLocator()
    {
        dl_iterate_phdr(_addProjectCode, nullptr);
        // The unwinder loads itself on the first walk: done here, not inside a count.
        void* frames[2];
        t_walking = true;
        backtrace(frames, 2);
        t_walking = false;
    }
} s_locator;

// Whether the first caller outside the runtimes, up the current stack, is the program.
bool _runtimeCalledForTheProgram()
{
    void* frames[M_STACK_DEPTH];
    t_walking = true;
    const int depth = backtrace(frames, M_STACK_DEPTH);
    t_walking = false;
    // This counter's own frames first, then the runtime's, then their caller.
    bool inRuntime = false;
    for (int i = 0; i < depth; ++i)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        if (s_runtimes.Contains(address))
            inRuntime = true;
        else if (inRuntime)
            return s_program.Contains(address);
    }
    return true;
}

inline void _count(const void* caller)
{
    s_total.fetch_add(1, std::memory_order_relaxed);
    if (t_walking)
        return;
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    if (s_program.Contains(address) || (s_runtimes.Contains(address) && _runtimeCalledForTheProgram()))
        s_project.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

namespace bench
{

AllocationCount CountedAllocations()
{
    return {s_total.load(std::memory_order_relaxed), s_project.load(std::memory_order_relaxed)};
}

void ReportAllocationsPerFrame(benchmark::State& state, const AllocationCount& start)
{
    const AllocationCount made = CountedAllocations() - start;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made.Total), benchmark::Counter::kAvgIterations);
    state.counters["project_allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made.Project), benchmark::Counter::kAvgIterations);
}

} // namespace bench

extern "C" {

void* malloc(std::size_t size) noexcept
{
    _count(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    _count(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

// A resize to zero bytes frees and is not an allocation.
void* realloc(void* pointer, std::size_t size) noexcept
{
    if (size > 0 || !pointer)
        _count(__builtin_return_address(0));
    return __libc_realloc(pointer, size);
}

void free(void* pointer) noexcept
{
    __libc_free(pointer);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    _count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    _count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    _count(__builtin_return_address(0));
    void* pointer = __libc_memalign(alignment, size);
    if (!pointer)
        return ENOMEM;
    *out = pointer;
    return 0;
}

} // extern "C"

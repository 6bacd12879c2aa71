// Counts the heap allocations of a whole game process per frame, loaded into it with
// LD_PRELOAD: every caller's (SDL and its renderer, FreeType, SQLite, the C++ runtime and
// the game) through malloc, calloc, realloc and the aligned allocations, which forward to
// glibc's allocator under its internal names. A frame is one SDL_RenderPresent, also
// caught here on its way to SDL. Counting starts at the frame named by
// STARHAUL_COUNT_FROM_FRAME (default 600: past a level's start, its pools and caches
// filling) and ends with the last frame; at its end the process writes one line to the
// file named by STARHAUL_ALLOCATION_REPORT (standard error without one):
//   frames=3600 counted_frames=3000 allocations=1234 per_frame=0.41
// Nothing here allocates: the line is written with a fixed buffer and write(2).
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace
{

std::atomic<unsigned long> s_allocations{0};
std::atomic<unsigned long> s_frames{0};
std::atomic<unsigned long> s_atFirstCounted{0}; // allocations so far at the first counted frame
std::atomic<unsigned long> s_atLastFrame{0};    // and at the last frame (the shutdown is not a frame)
unsigned long s_countFrom = 600;

void _count()
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
}

__attribute__((constructor)) void _start()
{
    if (const char* from = std::getenv("STARHAUL_COUNT_FROM_FRAME"))
        s_countFrom = std::strtoul(from, nullptr, 10);
}

__attribute__((destructor)) void _report()
{
    const unsigned long frames = s_frames.load();
    const unsigned long counted = frames > s_countFrom ? frames - s_countFrom : 0;
    const unsigned long allocations = counted ? s_atLastFrame.load() - s_atFirstCounted.load() : 0;
    char line[160];
    const int length = std::snprintf(
        line, sizeof(line), "frames=%lu counted_frames=%lu allocations=%lu per_frame=%.2f\n", frames, counted,
        allocations, counted ? static_cast<double>(allocations) / static_cast<double>(counted) : 0.0);
    const char* path = std::getenv("STARHAUL_ALLOCATION_REPORT");
    const int fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : 2;
    if (fd < 0 || length <= 0)
        return;
    [[maybe_unused]] const ssize_t written = write(fd, line, static_cast<std::size_t>(length));
    if (fd != 2)
        close(fd);
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    _count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    _count();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size)
{
    _count();
    return __libc_realloc(pointer, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    _count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    _count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** pointer, std::size_t alignment, std::size_t size)
{
    _count();
    void* made = __libc_memalign(alignment, size);
    if (!made)
        return 12; // ENOMEM
    *pointer = made;
    return 0;
}

void free(void* pointer)
{
    __libc_free(pointer);
}

// The frame boundary: counts the frame, then presents it as SDL would.
void SDL_RenderPresent(SDL_Renderer* renderer)
{
    using Present = void (*)(SDL_Renderer*);
    static const Present present = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    const unsigned long frame = s_frames.fetch_add(1) + 1;
    if (frame == s_countFrom)
        s_atFirstCounted.store(s_allocations.load());
    s_atLastFrame.store(s_allocations.load());
    if (present)
        present(renderer);
}

} // extern "C"

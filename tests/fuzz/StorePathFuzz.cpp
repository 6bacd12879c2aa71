// The cloud store's path check: a path is taken exactly when every one of its segments
// is, and there are no more than the deepest allowed; a path taken never reaches outside
// its node.
#include "FuzzSupport.h"

#include "platform/DatabasePath.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    const std::string_view path = fuzz::AsText(data, size);
    const bool taken = platform::DatabasePath::Check(path).empty();

    bool segmentsTaken = true;
    std::size_t segments = 0;
    for (std::size_t start = 0;; ++segments)
    {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        segmentsTaken = segmentsTaken && platform::DatabasePath::CheckSegment(segment).empty();
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    fuzz::Expect(taken == (segmentsTaken && segments + 1 <= platform::DatabasePath::MAX_DEPTH),
                 "a path is taken exactly when its segments are");
    if (taken)
    {
        // No '.', so no ".." step; no control byte, no backslash.
        for (char c : path)
            fuzz::Expect((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '-' || c == '/',
                         "a taken path holds only segment characters and slashes");
        fuzz::Expect(path.front() != '/' && path.back() != '/',
                     "a taken path neither starts nor ends at a slash");
    }
    return 0;
}

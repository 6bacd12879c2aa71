// The embedded backends' common ground for a test: a temporary data folder, the store's
// SQLite file inside it and the main-thread completion queue, with Settle() standing in
// for the frames that pass while requests are served.
#pragma once

#include "platform/CompletionQueue.h"
#include "platform/FaultPlan.h"
#include "platform/SqliteStore.h"
#include "platform/support/TempFolder.h"

#include <memory>
#include <string>

namespace platform::test
{

struct StoreHarness
{
    static constexpr const char* FILE_NAME = "cloud.sqlite3";

    explicit StoreHarness(const FaultPlan& faults = {})
        : Store(std::make_unique<SqliteStore>(Folder.Path(), FILE_NAME, faults.WorkerDelay))
    {}

    // Waits for the worker to serve every request so far, then runs the frame's drain.
    std::size_t Settle()
    {
        Store->Flush();
        return Completions.DrainCompletions();
    }

    TempFolder Folder;
    CompletionQueue Completions;
    std::unique_ptr<SqliteStore> Store;
};

} // namespace platform::test

#include "engine/core/Log.h"

int main()
{
    engine::Log::Info("Starhaul");
    return 0;
}

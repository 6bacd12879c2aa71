# The web edition's libraries: built for wasm by scripts/web-deps into STARHAUL_WEB_PREFIX.
# Each gets the name the desktop's find_package gives it, so the layers link the same.
# What the browser does itself (HTTP, number formats, threads)
# needs no library: those names stand for nothing here.
if(NOT STARHAUL_WEB_PREFIX)
    message(FATAL_ERROR "STARHAUL_WEB_PREFIX: the folder scripts/web-deps built (run `make web`)")
endif()

function(starhaul_web_library name)
    add_library(${name} INTERFACE IMPORTED)
    set(libraries)
    foreach(file ${ARGN})
        list(APPEND libraries ${STARHAUL_WEB_PREFIX}/lib/lib${file}.a)
    endforeach()
    target_link_libraries(${name} INTERFACE ${libraries})
    target_include_directories(${name} INTERFACE ${STARHAUL_WEB_PREFIX}/include)
endfunction()

starhaul_web_library(SDL2::SDL2 SDL2)
target_include_directories(SDL2::SDL2 INTERFACE ${STARHAUL_WEB_PREFIX}/include/SDL2)
starhaul_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf freetype)
starhaul_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer)
starhaul_web_library(SDL2_image::SDL2_image SDL2_image)
starhaul_web_library(box2d::box2d box2d)
starhaul_web_library(starhaul::recast DetourCrowd Detour Recast)
target_include_directories(starhaul::recast INTERFACE ${STARHAUL_WEB_PREFIX}/include/recastnavigation)
starhaul_web_library(SQLite::SQLite3 sqlite3)
foreach(name glm::glm nlohmann_json::nlohmann_json CLI11::CLI11 CURL::libcurl OpenSSL::Crypto ICU::uc
        ICU::i18n Threads::Threads)
    starhaul_web_library(${name})
endforeach()

# The resources are packed into the page's file system at /resources.
set(STARHAUL_INSTALLED_RESOURCE_DIR "../resources")

# Files that only the desktop builds: the page has its own beside them, in a web/ folder.
set(STARHAUL_DESKTOP_ONLY_SOURCES
    src/engine/audio/AlsaChatter.cpp
    src/engine/core/WorkerThreads.cpp
    src/app/LargeAllocations.cpp
    src/platform/HttpClient.cpp
    src/game/text/StringFormatUtil.cpp)

# The same floats as the desktop: no fused multiply-adds. The game catches a few errors
# (a damaged record, a bad flag), so the page catches exceptions too. The store's worker is
# a thread of the page (a Web Worker sharing the wasm memory): everything is built for it.
add_compile_options(-ffp-contract=off -sDISABLE_EXCEPTION_CATCHING=0 -pthread)
# What the page's standard library lacks yet (web/compat): <memory_resource>.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)

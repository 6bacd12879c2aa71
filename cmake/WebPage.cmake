# The page: the game compiled to wasm with its JS, the resources and fonts packed into its
# file system, and the project's own page (web/index.html) beside them in the build folder.
add_executable(starhaul src/app/web/main.cpp)
target_link_libraries(starhaul PRIVATE starhaul_app)
set_target_properties(starhaul PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(STARHAUL_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(packed "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources")
foreach(font ${STARHAUL_WEB_FONTS})
    list(APPEND packed "SHELL:--preload-file ${font}@${font}")
endforeach()
# The game's worker threads (the store's, the hosted store's network's, the game service's
# provider requests) are started at once from a pool of Web Workers made as the page
# loads; shared wasm memory needs a cross-origin isolated page (scripts/web-serve).
target_link_options(starhaul PRIVATE
    ${packed}
    -pthread
    -sPTHREAD_POOL_SIZE=3
    -sENVIRONMENT=web,worker
    -sALLOW_MEMORY_GROWTH=1
    -Wno-pthreads-mem-growth # the heap's JS views are checked for growth at each use: a little slower
    -sINITIAL_MEMORY=64MB
    -sTOTAL_STACK=1MB
    -sDISABLE_EXCEPTION_CATCHING=0
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/link/drawing-ratio.js"
    "-sEXPORTED_FUNCTIONS=_main,_starhaul_enter_background,_starhaul_enter_foreground,_starhaul_is_paused,_starhaul_screen"
    "-sEXPORTED_RUNTIME_METHODS=FS,IDBFS"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json
    "SHELL:--exclude-file *.desktop")

file(GLOB page_files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js)
foreach(file ${page_files})
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${CMAKE_BINARY_DIR}/${name} COPYONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/resources/desktop/starhaul.svg ${CMAKE_BINARY_DIR}/starhaul.svg COPYONLY)
# The packed resources and the link's settings are inputs of the link: a change repacks.
file(GLOB_RECURSE packed_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set_property(TARGET starhaul APPEND PROPERTY LINK_DEPENDS ${packed_files}
    ${CMAKE_SOURCE_DIR}/web/library-functions.json ${CMAKE_SOURCE_DIR}/web/link/drawing-ratio.js)

# The browser build (the `web` preset, on emscripten's toolchain): the same game sources,
# linked with the wasm builds of SDL2 and the rest that scripts/web-deps makes from Debian's
# source packages, into
#   web/sunnyward.js + .wasm + .data   the page's game (the window mode, driven by the page)
#   node/sunnyward.js + .wasm          the headless modes under node, reading the real files
# The window is linked in (the browser loads no modules) and the frames come from the page
# (app/FrameDriverWeb.cpp), so neither ASYNCIFY nor JavaScript exceptions are needed.
if(NOT SW_WEB_DEPS)
  message(FATAL_ERROR "SW_WEB_DEPS must name the folder scripts/web-deps printed")
endif()
get_filename_component(SW_WEB_DEPS "${SW_WEB_DEPS}" ABSOLUTE)

set(SW_WEB_FLAGS -fwasm-exceptions)
add_compile_options(${SW_WEB_FLAGS} "SHELL:-include ${PROJECT_SOURCE_DIR}/src/platform/web/Libcxx13.h"
  # clang 14 with libc++ 13 has coroutines only through the experimental traits (libcxx13/coroutine)
  -Wno-deprecated-experimental-coroutine
  # the web twins of the library loaders leave the desktop's handles unused
  -Wno-unused-private-field)
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/src/platform/web/libcxx13 ${SW_WEB_DEPS}/include
                    ${SW_WEB_DEPS}/include/SDL2)
add_link_options(${SW_WEB_FLAGS})

file(GLOB_RECURSE SW_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER SW_PLATFORM_SOURCES EXCLUDE REGEX "/src/platform/sdl/")
# The web twins of desktop files are named ...Web.cpp.
list(FILTER SW_PLATFORM_SOURCES EXCLUDE REGEX "/src/platform/(net/SharedLibrary|net/SdlImageLibrary|core/ProcessStats)\\.cpp$")
file(GLOB_RECURSE SW_GAME_SOURCES CONFIGURE_DEPENDS
  src/session/*.cpp src/scenes/*.cpp src/tools/*.cpp src/effects/*.cpp src/ads/*.cpp)
file(GLOB_RECURSE SW_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER SW_APP_SOURCES EXCLUDE REGEX "/src/app/(main|WindowLibrary|FrameDriverDesktop)\\.cpp$")
file(GLOB_RECURSE SW_WINDOW_SOURCES CONFIGURE_DEPENDS src/platform/sdl/*.cpp)

# The stored settings and the downloads: the page keeps the settings in localStorage
# (SettingsStoreWeb.cpp, no SQLite) and downloads through fetch (FetchTransfersWeb.cpp); the
# node build, which runs the desktop's scripts and must trace as the desktop does, keeps the
# desktop's SQLite file and libcurl transport (which fails in words: no libcurl to load).
set(SW_PAGE_ONLY src/platform/web/SettingsStoreWeb.cpp src/platform/web/FetchTransfersWeb.cpp)
set(SW_NODE_ONLY src/platform/services/SettingsStore.cpp src/platform/net/CurlTransfers.cpp)
list(FILTER SW_PLATFORM_SOURCES EXCLUDE REGEX
     "/src/platform/(services/SettingsStore|web/SettingsStoreWeb|net/CurlTransfers|web/FetchTransfersWeb)\\.cpp$")
add_library(sw_web_game OBJECT ${SW_PLATFORM_SOURCES} ${SW_GAME_SOURCES} ${SW_APP_SOURCES} ${SW_WINDOW_SOURCES})
target_include_directories(sw_web_game PUBLIC src)
target_precompile_headers(sw_web_game PRIVATE <nlohmann/json.hpp> <functional> <memory> <string> <vector>)

set(SW_WEB_LIBS ${SW_WEB_DEPS}/lib/libSDL2_ttf.a ${SW_WEB_DEPS}/lib/libfreetype.a ${SW_WEB_DEPS}/lib/libSDL2_mixer.a
    ${SW_WEB_DEPS}/lib/libSDL2_image.a ${SW_WEB_DEPS}/lib/libSDL2.a ${SW_WEB_DEPS}/lib/libz.a)
# SDL's audio needs these two of emscripten's library functions (its port recipe would add
# them); a file keeps their '$' away from the shell and ninja.
file(WRITE ${CMAKE_BINARY_DIR}/sdl-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(SW_WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-library-funcs.json)

# What the page's game reads: the shipped assets (compact JSON, no development sample, no
# READMEs or walkthroughs), the default settings and the window's font, in one package.
set(SW_WEB_STAGE ${CMAKE_BINARY_DIR}/stage)
add_custom_target(sw_web_stage
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR} -DOUT=${SW_WEB_STAGE}
          -P ${PROJECT_SOURCE_DIR}/cmake/WebStage.cmake
  BYPRODUCTS ${SW_WEB_STAGE}/.staged
  COMMENT "Staging the page's assets" VERBATIM)

add_executable(sunnyward-web src/app/main.cpp ${SW_PAGE_ONLY} $<TARGET_OBJECTS:sw_web_game>)
target_include_directories(sunnyward-web PRIVATE src)
target_link_libraries(sunnyward-web PRIVATE ${SW_WEB_LIBS})
target_link_options(sunnyward-web PRIVATE ${SW_WEB_LINK} -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=['_main','_sunnyward_page_query','_sunnyward_keyboard_text','_sunnyward_safe_area','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS']"
  "SHELL:--preload-file ${SW_WEB_STAGE}/share@/share")
set_target_properties(sunnyward-web PROPERTIES OUTPUT_NAME sunnyward RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web
                      SUFFIX .js LINK_DEPENDS ${SW_WEB_STAGE}/.staged)
add_dependencies(sunnyward-web sw_web_stage)

add_executable(sunnyward-node src/app/main.cpp ${SW_NODE_ONLY} $<TARGET_OBJECTS:sw_web_game>)
target_include_directories(sunnyward-node PRIVATE src)
target_link_libraries(sunnyward-node PRIVATE ${SW_WEB_LIBS} ${SW_WEB_DEPS}/lib/libsqlite3.a)
target_link_options(sunnyward-node PRIVATE ${SW_WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0)
set_target_properties(sunnyward-node PROPERTIES OUTPUT_NAME sunnyward RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node
                      SUFFIX .js)

# The page and its service files beside the game.
# The page and its service files beside the game; the home-screen icons drawn from the game's
# icon; the offline worker (sw.js) written after every link with the files' fingerprint.
foreach(f index.html page.js page.css manifest.webmanifest)
  configure_file(${PROJECT_SOURCE_DIR}/web/${f} ${CMAKE_BINARY_DIR}/web/${f} COPYONLY)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/sunnyward.svg ${CMAKE_BINARY_DIR}/web/icon.svg COPYONLY)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
foreach(size 192 512)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web/icon-${size}.png
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${CMAKE_BINARY_DIR}/web/icon-${size}.png
            ${PROJECT_SOURCE_DIR}/packaging/sunnyward.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/sunnyward.svg VERBATIM)
endforeach()
add_custom_target(sw_web_icons ALL DEPENDS ${CMAKE_BINARY_DIR}/web/icon-192.png ${CMAKE_BINARY_DIR}/web/icon-512.png)
add_dependencies(sunnyward-web sw_web_icons)
# Every build: a changed page file changes the fingerprint as much as a new game does.
add_custom_target(sw_web_worker ALL
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR}/web -DIN=${PROJECT_SOURCE_DIR}/web/sw.js.in
          -P ${PROJECT_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  BYPRODUCTS ${CMAKE_BINARY_DIR}/web/sw.js
  COMMENT "Writing the offline worker" VERBATIM)
add_dependencies(sw_web_worker sunnyward-web sw_web_icons)

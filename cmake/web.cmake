# The web build: the engine, the app and the browser's backends compiled to
# WebAssembly with emscripten (emcmake), against the libraries that
# scripts/web-deps.sh builds into MIRABELT_WEB_DEPS_PREFIX. Produces
# mirabelt.js and mirabelt.wasm; scripts/web.sh lays out the page around them.
#
# No threads: a static file server sends no cross-origin isolation headers, so
# the browser gives no SharedArrayBuffer. What runs on worker threads on the
# desktop runs inline or in the browser's own machinery here.

set(MIRABELT_WEB_DEPS_PREFIX "" CACHE PATH "Where scripts/web-deps.sh installed the web build's libraries")
if(NOT EXISTS "${MIRABELT_WEB_DEPS_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "MIRABELT_WEB_DEPS_PREFIX must name the folder scripts/web-deps.sh prints")
endif()
set(_deps "${MIRABELT_WEB_DEPS_PREFIX}")

# The engine: every module, with the desktop-only backends (libcurl, FFmpeg,
# fontconfig, the Java runtime, threads of their own) left out and the web
# ones (the web/ folders) in their place.
file(GLOB_RECURSE WEB_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(FILTER WEB_ENGINE_SOURCES EXCLUDE REGEX
  "/engine/(launch/.*|base/workers|http/(http_client|curl_library)|video/(ffmpeg|threaded)/.*|host/jvm/.*|text/fontconfig/.*)\\.cpp$")
add_library(engine STATIC ${WEB_ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR}/engine)
target_include_directories(engine SYSTEM PUBLIC "${_deps}/include" "${_deps}/include/SDL2" "${_deps}/include/harfbuzz"
  "${_deps}/include/fribidi")
# That libc++ has no floating-point from_chars/to_chars: a fallback, seen by
# every file of the build.
target_compile_options(engine PUBLIC -include ${CMAKE_SOURCE_DIR}/engine/base/web/charconv_float.h)
target_compile_definitions(engine PUBLIC MIRABELT_WEB=1)
target_link_libraries(engine PUBLIC
  "${_deps}/lib/libSDL2_ttf.a" "${_deps}/lib/libSDL2_mixer.a" "${_deps}/lib/libSDL2_image.a"
  "${_deps}/lib/libharfbuzz.a" "${_deps}/lib/libfreetype.a" "${_deps}/lib/libfribidi.a" "${_deps}/lib/libSDL2.a"
  "${_deps}/lib/libpugixml.a" "${_deps}/lib/libz.a")

file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Classes/*.cpp)
add_library(mirabelt_app STATIC ${APP_SOURCES})
target_include_directories(mirabelt_app PUBLIC ${CMAKE_SOURCE_DIR}/Classes)
target_link_libraries(mirabelt_app PUBLIC engine)

add_executable(mirabelt programs/web/main.cpp)
target_link_libraries(mirabelt PRIVATE mirabelt_app)
set_target_properties(mirabelt PROPERTIES SUFFIX ".js")
target_link_options(mirabelt PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ccall,addRunDependency,removeRunDependency
  # What SDL's audio calls in emscripten's library (its port would add them).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
  -lidbfs.js)

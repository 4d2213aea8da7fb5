# Pinned sub-projects for the Android build: each is an archive with a SHA-256
# that is checked before it is unpacked. A hash that is not pinned yet stops
# the configure step with the archive's address, so nothing unchecked is built:
# fetch the release, check its signature, and pin it with -DVARNOK_SHA256_<NAME>=.
include(FetchContent)

set(VARNOK_DEPS
  # name        version   archive
  "SDL2|2.26.5|https://github.com/libsdl-org/SDL/releases/download/release-2.26.5/SDL2-2.26.5.tar.gz|ad8fea3da1be64c83c45b1d363a6b4ba8fd60f5bde3b23ec73855709ec5eabf7"
  "SQLITE|3.40.1|https://www.sqlite.org/2022/sqlite-amalgamation-3400100.zip|49112cc7328392aa4e3e5dae0b2f6736d0153430143d21f69327788ff4efe734"
  "BULLET|3.24|https://github.com/bulletphysics/bullet3/archive/refs/tags/3.24.tar.gz|"
  "RECAST|1.6.0|https://github.com/recastnavigation/recastnavigation/archive/refs/tags/v1.6.0.tar.gz|"
  "OPENAL|1.23.1|https://github.com/kcat/openal-soft/archive/refs/tags/1.23.1.tar.gz|"
  "FRIBIDI|1.0.13|https://github.com/fribidi/fribidi/releases/download/v1.0.13/fribidi-1.0.13.tar.xz|"
  "MBEDTLS|2.28.5|https://github.com/Mbed-TLS/mbedtls/archive/refs/tags/v2.28.5.tar.gz|"
  "CURL|7.88.1|https://curl.se/download/curl-7.88.1.tar.xz|"
  "PUGIXML|1.13|https://github.com/zeux/pugixml/releases/download/v1.13/pugixml-1.13.tar.gz|"
  "JSON|3.11.2|https://github.com/nlohmann/json/releases/download/v3.11.2/json.tar.xz|"
  "GLM|0.9.9.8|https://github.com/g-truc/glm/archive/refs/tags/0.9.9.8.tar.gz|"
  "OGG|1.3.5|https://downloads.xiph.org/releases/ogg/libogg-1.3.5.tar.xz|"
  "VORBIS|1.3.7|https://downloads.xiph.org/releases/vorbis/libvorbis-1.3.7.tar.xz|"
  "STB|5736b15|https://github.com/nothings/stb/archive/5736b15f7ea0ffb08dd38af21067c314d6a3aae9.tar.gz|"
  "TINYGLTF|2.7.0|https://github.com/syoyo/tinygltf/archive/refs/tags/v2.7.0.tar.gz|"
  "MESHOPTIMIZER|0.18|https://github.com/zeux/meshoptimizer/archive/refs/tags/v0.18.tar.gz|")

set(missing "")
foreach(entry ${VARNOK_DEPS})
  string(REPLACE "|" ";" f "${entry}")
  list(GET f 0 name)
  list(GET f 2 url)
  list(LENGTH f n)
  set(hash "")
  if(n GREATER 3)
    list(GET f 3 hash)
  endif()
  if(VARNOK_SHA256_${name})
    set(hash ${VARNOK_SHA256_${name}})
  endif()
  if(NOT hash)
    string(APPEND missing "\n  ${name}: ${url}")
    continue()
  endif()
  string(TOLOWER ${name} lname)
  FetchContent_Declare(${lname} URL ${url} URL_HASH SHA256=${hash} DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
endforeach()
if(missing)
  message(FATAL_ERROR "no SHA-256 pinned for:${missing}\nset -DVARNOK_SHA256_<NAME>=<hash> after checking each release")
endif()

# Library options: static, no tests, no programs.
set(BUILD_SHARED_LIBS OFF)
set(SDL_SHARED OFF CACHE BOOL "" FORCE)
set(SDL_STATIC ON CACHE BOOL "" FORCE)
set(SDL_STATIC_PIC ON CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(BUILD_BULLET2_DEMOS OFF CACHE BOOL "" FORCE)
set(BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BUILD_CPU_DEMOS OFF CACHE BOOL "" FORCE)
set(BUILD_EXTRAS OFF CACHE BOOL "" FORCE)
set(BUILD_OPENGL3_DEMOS OFF CACHE BOOL "" FORCE)
set(RECASTNAVIGATION_DEMO OFF CACHE BOOL "" FORCE)
set(RECASTNAVIGATION_TESTS OFF CACHE BOOL "" FORCE)
set(RECASTNAVIGATION_EXAMPLES OFF CACHE BOOL "" FORCE)
set(ALSOFT_UTILS OFF CACHE BOOL "" FORCE)
set(ALSOFT_EXAMPLES OFF CACHE BOOL "" FORCE)
set(LIBTYPE STATIC CACHE STRING "" FORCE)
set(ENABLE_TESTING OFF CACHE BOOL "" FORCE)
set(ENABLE_PROGRAMS OFF CACHE BOOL "" FORCE)
set(BUILD_CURL_EXE OFF CACHE BOOL "" FORCE)
set(CURL_USE_MBEDTLS ON CACHE BOOL "" FORCE)
set(CURL_USE_OPENSSL OFF CACHE BOOL "" FORCE)
set(JSON_BuildTests OFF CACHE BOOL "" FORCE)
set(INSTALL_DOCS OFF CACHE BOOL "" FORCE)
set(MESHOPT_BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(sdl2 bullet recast openal mbedtls pugixml json glm ogg meshoptimizer)
FetchContent_MakeAvailable(vorbis)
set(MBEDTLS_INCLUDE_DIRS ${mbedtls_SOURCE_DIR}/include)
set(MBEDTLS_LIBRARY mbedtls)
set(MBEDX509_LIBRARY mbedx509)
set(MBEDCRYPTO_LIBRARY mbedcrypto)
FetchContent_MakeAvailable(curl)
FetchContent_Populate(sqlite)
FetchContent_Populate(fribidi)
FetchContent_Populate(stb)
FetchContent_Populate(tinygltf)

add_library(varnok_sqlite STATIC ${sqlite_SOURCE_DIR}/sqlite3.c)
target_include_directories(varnok_sqlite SYSTEM PUBLIC ${sqlite_SOURCE_DIR})
# FriBidi builds with meson; its release archive carries the generated tables,
# so its library sources compile directly.
file(GLOB fribidi_sources ${fribidi_SOURCE_DIR}/lib/*.c)
add_library(varnok_fribidi STATIC ${fribidi_sources})
target_include_directories(varnok_fribidi SYSTEM PUBLIC ${fribidi_SOURCE_DIR}/lib)
target_compile_definitions(varnok_fribidi PRIVATE HAVE_STRINGIZE FRIBIDI_LIB_STATIC)
# tinygltf: its one source file; the engine decodes pictures itself, so no stb here.
add_library(varnok_tinygltf STATIC ${tinygltf_SOURCE_DIR}/tiny_gltf.cc)
target_include_directories(varnok_tinygltf SYSTEM PUBLIC ${tinygltf_SOURCE_DIR})
target_compile_definitions(varnok_tinygltf PUBLIC TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE)
add_library(TinyGLTF::TinyGLTF ALIAS varnok_tinygltf)
add_library(meshoptimizer::meshoptimizer ALIAS meshoptimizer)

# The names the project's CMake asks pkg-config and find_package for.
function(varnok_dep name)
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(PkgConfig::${name} INTERFACE ${ARGN})
  set(${name}_FOUND TRUE CACHE INTERNAL "")
endfunction()
varnok_dep(SDL2 SDL2::SDL2-static)
varnok_dep(BULLET BulletDynamics BulletCollision LinearMath)
target_include_directories(PkgConfig::BULLET INTERFACE ${bullet_SOURCE_DIR}/src)
varnok_dep(OPENAL OpenAL::OpenAL)
target_include_directories(PkgConfig::OPENAL INTERFACE ${openal_SOURCE_DIR}/include/AL)
varnok_dep(FRIBIDI varnok_fribidi)
varnok_dep(SQLITE3 varnok_sqlite)
varnok_dep(CURL CURL::libcurl)
varnok_dep(VORBISFILE vorbisfile vorbis ogg)
varnok_dep(STB)
target_include_directories(PkgConfig::STB INTERFACE ${stb_SOURCE_DIR})
add_library(recast_navigation INTERFACE IMPORTED GLOBAL)
target_link_libraries(recast_navigation INTERFACE RecastNavigation::DetourCrowd RecastNavigation::Detour
                      RecastNavigation::Recast)
set(RECAST_INCLUDE_DIR ${recast_SOURCE_DIR}/Recast/Include CACHE PATH "" FORCE)
set(RECAST_LIBRARY Recast CACHE STRING "" FORCE)
set(DETOUR_LIBRARY Detour CACHE STRING "" FORCE)
set(DETOUR_CROWD_LIBRARY DetourCrowd CACHE STRING "" FORCE)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2-static)
endif()

# pkg-config and these packages are already here as targets.
macro(pkg_check_modules prefix)
  if(NOT TARGET PkgConfig::${prefix})
    set(${prefix}_FOUND FALSE)
  endif()
endmacro()
macro(find_package name)
  if(NOT "${name}" MATCHES "^(PkgConfig|GTest|benchmark|nlohmann_json|pugixml|TinyGLTF|meshoptimizer)$")
    _find_package(${ARGV})
  endif()
endmacro()
# Header-only libraries the desktop finds in /usr/include.
include_directories(SYSTEM ${glm_SOURCE_DIR} ${stb_SOURCE_DIR} ${json_SOURCE_DIR}/include ${bullet_SOURCE_DIR}/src)

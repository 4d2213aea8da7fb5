# Shared part of the cross toolchains for the phone's processors: Debian's cross
# compiler, the target's libraries from Debian's multiarch folders, and qemu-user
# to run what the build runs (test discovery, CTest). Include from a file that sets
# VARNOK_CROSS_TRIPLE, VARNOK_CROSS_PROCESSOR and VARNOK_CROSS_QEMU.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${VARNOK_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${VARNOK_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VARNOK_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${VARNOK_CROSS_TRIPLE})

# Multiarch: the target's libraries live beside the host's under /usr, so the root
# is the host's own, searched only in the target's architecture folders.
set(CMAKE_FIND_ROOT_PATH /usr/${VARNOK_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_PREFIX_PATH /usr/lib/${VARNOK_CROSS_TRIPLE}/cmake)
# pkg-config must never answer with the host's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${VARNOK_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The target's dynamic loader is installed by multiarch under /, so qemu takes / as
# its sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNOK_CROSS_QEMU};-L;/)

# The cross compiler looks for a linker under its own triple's name; mold links for
# every target it knows, so hand it mold's own ld and keep the host's choice off.
set(VARNOK_LINKER "" CACHE STRING "Linker for -fuse-ld (empty: the cross compiler's own)")
if(EXISTS /usr/libexec/mold/ld)
  # Without read-only-after-relocation data, as the host's mold links (see the
  # top-level CMakeLists.txt).
  add_link_options(-B/usr/libexec/mold -Wl,-z,norelro)
endif()

# 32-bit ARM phones (armeabi-v7a): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
set(VARNOK_CROSS_TRIPLE arm-linux-gnueabihf)
set(VARNOK_CROSS_PROCESSOR arm)
set(VARNOK_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

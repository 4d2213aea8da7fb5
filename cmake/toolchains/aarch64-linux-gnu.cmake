# arm64 phones: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(VARNOK_CROSS_TRIPLE aarch64-linux-gnu)
set(VARNOK_CROSS_PROCESSOR aarch64)
set(VARNOK_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

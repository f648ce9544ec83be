# 32-bit Windows: the shipped build. Compile and link only: this kernel cannot run
# 32-bit code, so no emulator is set and its tests are not registered.
set(MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR X86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Shared part of the MinGW-w64 toolchain files: include after setting MINGW_TRIPLET.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

# The -posix thread model: GCC 12's -win32 libstdc++ has no std::thread or std::mutex.
set(CMAKE_C_COMPILER   ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${MINGW_TRIPLET}-windres)
# CMake cannot derive the binutils prefix from the -posix suffix.
set(CMAKE_AR           ${MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       ${MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

if(NOT MINGW_DEPS_PREFIX AND DEFINED ENV{MINGW_DEPS_PREFIX})
  set(MINGW_DEPS_PREFIX "$ENV{MINGW_DEPS_PREFIX}")
endif()
# Our dependency prefix first: /usr/<triplet>/lib holds libz.dll.a (pulled in by Wine),
# and a program linked against it needs zlib1.dll, which Windows does not have.
set(CMAKE_FIND_ROOT_PATH ${MINGW_DEPS_PREFIX} /usr/${MINGW_TRIPLET})
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program is one file: libgcc, libstdc++ and winpthread linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Our own code: warnings on, wide Windows API. Third-party builds (the dependency
# recipe) pass LUDORAX_THIRD_PARTY=ON and keep their own flags.
if(NOT LUDORAX_THIRD_PARTY)
  set(CMAKE_C_FLAGS_INIT   "-Wall -Wextra -DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0601 -DWINVER=0x0601")
  set(CMAKE_CXX_FLAGS_INIT "-Wall -Wextra -DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0601 -DWINVER=0x0601")
endif()

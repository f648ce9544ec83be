# How the source folders declare what they build.
#
# ludorax_library(<name> [SOURCES ...] [DEPS ...])
#   One static library per source folder. Without sources it is an interface
#   library, so later folders can already link it.
# ludorax_program(<name> WIN32|CONSOLE SOURCES ... [DEPS ...] [OUTPUT_NAME n])
# ludorax_dll(<name> SOURCES ... [DEPS ...] [OUTPUT_NAME n] [DEF file.def])
#   Shipped programs and DLLs: recorded in shipped.txt for the import check, and
#   written to bin/ so that they sit beside each other as they ship.
# ludorax_test(<name> SOURCES ... [DEPS ...] [LABEL area] [RESOURCE_LOCK ...] [ARGS ...])
#   One GoogleTest program, one CTest entry (each entry costs a Wine start).
#
# Shipped programs and DLLs are stripped after linking; their debug information, for
# reading crash dumps, stays in symbols/<file>.debug in the build folder, which the
# stripped file names in its .gnu_debuglink section.
#
# Every target compiles with precompiled headers, programs and DLLs in batches of sources
# (ludorax_reuse_precompiled_headers).

set(LUDORAX_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(LUDORAX_SYMBOLS_DIR ${CMAKE_BINARY_DIR}/symbols)
set_property(GLOBAL PROPERTY LUDORAX_SHIPPED "")
set_property(GLOBAL PROPERTY LUDORAX_SHIPPED_TARGETS "")

# The Windows headers and the standard library make up most of every source's compile
# time, GoogleTest and GoogleMock most of every test's. They are compiled once per build,
# by two owner targets whose flags the others share: the product headers, and the same with
# GoogleTest for the programs that link it. winsock2.h goes first: windows.h must not bring in the old
# winsock.h, which winsock2.h cannot follow.
set(LUDORAX_PCH_HEADERS
  <winsock2.h> <windows.h>
  <algorithm> <atomic> <cstdint> <functional> <map> <memory> <mutex> <optional> <string> <string_view> <vector>)
# Through a precompiled header GCC 12 no longer knows that std::string's and wchar.h's
# inlined copies come from system headers, and reports its known false bounds and string
# warnings on them: every user of the headers leaves those warnings out.
set(LUDORAX_PCH_OPTIONS -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow)
# The tests' own code is compiled for a quick build, not for speed (the product code they
# test keeps its flags): -O1, with line tables only.
set(LUDORAX_TEST_OPTIONS -O1 -g1)
add_library(ludorax_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaders.cpp)
target_compile_options(ludorax_pch PRIVATE ${LUDORAX_PCH_OPTIONS})
target_precompile_headers(ludorax_pch PRIVATE ${LUDORAX_PCH_HEADERS})
if(LUDORAX_TESTS)
  add_library(ludorax_test_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaders.cpp)
  target_link_libraries(ludorax_test_pch PRIVATE GTest::gmock GTest::gtest)  # their include folder and definitions
  target_compile_options(ludorax_test_pch PRIVATE ${LUDORAX_PCH_OPTIONS} ${LUDORAX_TEST_OPTIONS})
  target_precompile_headers(ludorax_test_pch PRIVATE ${LUDORAX_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
endif()

function(ludorax_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  if(L_SOURCES)
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# Sections start on page boundaries in the file as in memory: Wine then maps a program or
# DLL straight from the file, where with the linker's 512-byte alignment it reads every
# section into fresh memory at each start (tens of milliseconds for the program and the
# engine).
set(LUDORAX_PAGE_ALIGNED_IMAGE -Wl,--file-alignment,0x1000,--section-alignment,0x1000)

function(_ludorax_shipped name)
  target_link_options(${name} PRIVATE ${LUDORAX_PAGE_ALIGNED_IMAGE})
  set_property(GLOBAL APPEND PROPERTY LUDORAX_SHIPPED "$<TARGET_FILE:${name}>")
  set_property(GLOBAL APPEND PROPERTY LUDORAX_SHIPPED_TARGETS ${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LUDORAX_BIN_DIR})
  set(symbols ${LUDORAX_SYMBOLS_DIR}/$<TARGET_FILE_NAME:${name}>.debug)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LUDORAX_SYMBOLS_DIR}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${name}> ${symbols}
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${symbols} $<TARGET_FILE:${name}>
    VERBATIM)
endfunction()

function(ludorax_program name kind)
  cmake_parse_arguments(L "" "OUTPUT_NAME" "SOURCES;DEPS" ${ARGN})
  if(kind STREQUAL "WIN32")
    add_executable(${name} WIN32 ${L_SOURCES})
    target_link_options(${name} PRIVATE -municode)
  else()
    add_executable(${name} ${L_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${L_DEPS})
  if(L_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${L_OUTPUT_NAME})
  endif()
  _ludorax_shipped(${name})
endfunction()

function(ludorax_dll name)
  cmake_parse_arguments(L "" "OUTPUT_NAME;DEF" "SOURCES;DEPS" ${ARGN})
  add_library(${name} SHARED ${L_SOURCES} ${L_DEF})
  target_link_libraries(${name} PRIVATE ${L_DEPS})
  set_target_properties(${name} PROPERTIES PREFIX "")
  if(L_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${L_OUTPUT_NAME})
  endif()
  _ludorax_shipped(${name})
endfunction()

# Paths handed to tests as Windows paths (Wine maps Z: to the Unix root).
set(LUDORAX_TEST_DEFS
  LUDORAX_SOURCE_DIR=L"Z:${PROJECT_SOURCE_DIR}"
  LUDORAX_BINARY_DIR=L"Z:${CMAKE_BINARY_DIR}"
  LUDORAX_BIN_DIR=L"Z:${LUDORAX_BIN_DIR}")

function(ludorax_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;DEPS;RESOURCE_LOCK;ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ${LUDORAX_TEST_DEFS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    if(NOT T_TIMEOUT)
      set(T_TIMEOUT 600)
    endif()
    add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${T_TIMEOUT}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(T_RESOURCE_LOCK)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
    endif()
  endif()
endfunction()

# Written after every folder has declared its targets (called last by the top level).
function(ludorax_write_shipped_list)
  get_property(files GLOBAL PROPERTY LUDORAX_SHIPPED)
  list(JOIN files "\n" text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/shipped.txt CONTENT "${text}\n")
endfunction()

# Every property <property> of the folders from the top level down, in one list.
function(_ludorax_folder_property property out)
  set(values)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(more DIRECTORY ${folder} PROPERTY ${property})
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND values ${more})
    list(APPEND folders ${subfolders})
  endwhile()
  set(${out} ${values} PARENT_SCOPE)
endfunction()

# A test that needs the desktop to itself (the keyboard focus, an active window): it is
# declared by the top level once every other test exists, and waits for all of them.
# WORKING_DIRECTORY defaults to the tests' folder.
function(ludorax_test_run_last name)
  cmake_parse_arguments(T "" "TARGET;LABEL;WORKING_DIRECTORY" "ARGS" ${ARGN})
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endif()
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set_property(GLOBAL APPEND PROPERTY LUDORAX_TESTS_RUN_LAST ${name})
    set_property(GLOBAL PROPERTY LUDORAX_RUN_LAST_${name} "${T_TARGET};${T_LABEL};${T_WORKING_DIRECTORY};${T_ARGS}")
  endif()
endfunction()

# Called last by the top level.
function(ludorax_add_run_last_tests)
  get_property(last GLOBAL PROPERTY LUDORAX_TESTS_RUN_LAST)
  if(NOT last)
    return()
  endif()
  _ludorax_folder_property(TESTS others)
  foreach(name IN LISTS last)
    get_property(spec GLOBAL PROPERTY LUDORAX_RUN_LAST_${name})
    list(POP_FRONT spec target label folder)
    add_test(NAME ${name} COMMAND ${target} ${spec})
    set_tests_properties(${name} PROPERTIES LABELS "${label}" TIMEOUT 600
      WORKING_DIRECTORY ${folder} RUN_SERIAL TRUE DEPENDS "${others}")
  endforeach()
endfunction()

# The sources of a program or DLL compile in batches, each batch one compiler run: the
# inline code of the standard library and GoogleTest's templates is then compiled once a
# batch instead of once a file. Names at file level must therefore differ between the
# sources of one target, anonymous namespaces and static functions included; and GoogleMock
# is among the precompiled headers, so that no source's `using namespace` stands before its
# first inclusion. Static libraries keep one object per source: a program links only the
# objects of a library it uses, and a batch's object would bring every other source of the
# batch along, with its imports (ipc.dll into the installer plug-in) and its size.
set(LUDORAX_UNITY_BATCH_SIZE 16 CACHE STRING "Sources compiled together in one batch (0: all of a target's)")
# In a batch every source is an included file, where GCC reports a class of an anonymous
# namespace used by one of external linkage (a test fixture's TEST classes), which it
# accepts in the file being compiled.
set(LUDORAX_UNITY_OPTIONS -Wno-subobject-linkage)

# Gives every target that compiles sources the precompiled headers of its kind (called
# last by the top level, so that targets declared without the functions above have them
# too), and the batches of programs and DLLs: the test owner's headers, with its flags, for
# the programs that link GoogleTest, whose definitions it shares, and the product owner's
# for all others (benchmarks among them).
function(ludorax_reuse_precompiled_headers)
  _ludorax_folder_property(BUILDSYSTEM_TARGETS targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(target MATCHES "^ludorax(_test)?_pch$" OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    target_compile_options(${target} PRIVATE ${LUDORAX_PCH_OPTIONS})
    if(NOT type STREQUAL "STATIC_LIBRARY")
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUDORAX_UNITY_BATCH_SIZE})
      target_compile_options(${target} PRIVATE ${LUDORAX_UNITY_OPTIONS})
    endif()
    if(LUDORAX_TESTS AND links MATCHES "GTest::")
      target_compile_options(${target} PRIVATE ${LUDORAX_TEST_OPTIONS})
      target_precompile_headers(${target} REUSE_FROM ludorax_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM ludorax_pch)
    endif()
  endforeach()
endfunction()

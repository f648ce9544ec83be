# ludorax_delay_imports(<target> DLLS <name> ...)
#   Links <target> against system DLLs that it needs only on demand (a file chooser, a
#   sound, an image saved) so that Windows loads each one at its first call rather than
#   at the program's start. Every library of the target keeps naming the DLL as before
#   (winmm, gdiplus, ...): the target alone finds, first on its search path, a delay-import
#   library of that name, made by dlltool from the toolchain's own import library, so that
#   whatever a library calls from the DLL, now or later, is delay-loaded too.

find_program(LUDORAX_DLLTOOL ${MINGW_TRIPLET}-dlltool REQUIRED)
find_program(LUDORAX_NM ${MINGW_TRIPLET}-nm REQUIRED)

# The functions a system import library provides, as lines of a module-definition file.
function(_ludorax_import_library_exports dll out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${dll}.a
    OUTPUT_VARIABLE import_library OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS "${import_library}")
    message(FATAL_ERROR "no import library lib${dll}.a in the toolchain")
  endif()
  execute_process(COMMAND ${LUDORAX_NM} -g --defined-only ${import_library}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_result)
  if(NOT nm_result EQUAL 0)
    message(FATAL_ERROR "${LUDORAX_NM} cannot read ${import_library}")
  endif()
  # x86-64: __imp_Name; i686: __imp__Name@N (stdcall), whose @N dlltool -k drops from the
  # name it imports.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(prefix "__imp__")
  else()
    set(prefix "__imp_")
  endif()
  string(REGEX MATCHALL " I ${prefix}[^\n]+" entries "${symbols}")
  set(lines "")
  foreach(entry IN LISTS entries)
    string(REPLACE " I ${prefix}" "" name "${entry}")
    string(APPEND lines "  ${name}\n")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(ludorax_delay_imports target)
  cmake_parse_arguments(D "" "" "DLLS" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_delay_imports)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(machine -m i386 -k)
  else()
    set(machine -m i386:x86-64)
  endif()
  set(libraries)
  foreach(dll IN LISTS D_DLLS)
    _ludorax_import_library_exports(${dll} exports)
    set(def ${dir}/${dll}.def)
    set(library ${dir}/lib${dll}.a)
    file(WRITE ${def} "LIBRARY \"${dll}.dll\"\nEXPORTS\n${exports}")
    add_custom_command(OUTPUT ${library}
      COMMAND ${LUDORAX_DLLTOOL} ${machine} -d ${dll}.def -y lib${dll}.a
      WORKING_DIRECTORY ${dir}  # dlltool names the DLL's handle after the path it is given
      DEPENDS ${def}
      COMMENT "Delay-import library for ${dll}.dll")
    list(APPEND libraries ${library})
  endforeach()
  add_custom_target(${target}_delay_imports DEPENDS ${libraries})
  add_dependencies(${target} ${target}_delay_imports)
  # Searched before the toolchain's folders, so -l<dll> finds the delay-import library.
  target_link_directories(${target} PRIVATE ${dir})
  # __delayLoadHelper2, which binds each function at its first call.
  target_link_libraries(${target} PRIVATE delayimp)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${libraries})
endfunction()

# The third-party static libraries that cmake/build-deps.sh installs into
# MINGW_DEPS_PREFIX, as imported targets deps::<name>.
if(NOT MINGW_DEPS_PREFIX)
  message(FATAL_ERROR "MINGW_DEPS_PREFIX is not set: run tools/setup, or pass the prefix that cmake/build-deps.sh printed")
endif()
set(_P ${MINGW_DEPS_PREFIX})

function(_ludorax_dep name lib)
  cmake_parse_arguments(D "" "" "DEFS;LINK" ${ARGN})
  if(NOT EXISTS ${_P}/lib/${lib})
    message(FATAL_ERROR "missing ${_P}/lib/${lib}: run tools/setup")
  endif()
  add_library(deps::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(deps::${name} PROPERTIES
    IMPORTED_LOCATION ${_P}/lib/${lib}
    INTERFACE_INCLUDE_DIRECTORIES ${_P}/include
    INTERFACE_COMPILE_DEFINITIONS "${D_DEFS}"
    INTERFACE_LINK_LIBRARIES "${D_LINK}")
endfunction()

_ludorax_dep(zlib     libz.a)
_ludorax_dep(minizip  libminizip.a  LINK deps::zlib)
_ludorax_dep(sqlite3  libsqlite3.a)
_ludorax_dep(tinyxml  libtinyxml.a  DEFS TIXML_USE_STL)
_ludorax_dep(jsoncpp  libjsoncpp.a)
_ludorax_dep(crypto   libcrypto.a   DEFS OPENSSL_SUPPRESS_DEPRECATED LINK "ws2_32;crypt32;advapi32;user32;gdi32")
_ludorax_dep(png      libpng16.a    LINK deps::zlib)
_ludorax_dep(jpeg     libjpeg.a)
_ludorax_dep(duktape  libduktape.a)
_ludorax_dep(xml2     libxml2.a     DEFS LIBXML_STATIC LINK "ws2_32")
set_property(TARGET deps::xml2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${_P}/include/libxml2)

if(LUDORAX_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()

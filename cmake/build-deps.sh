#!/usr/bin/env bash
# Builds the third-party static libraries with MinGW-w64 from Debian's source
# packages, for both targets, into a cache keyed by a hash of this recipe: a second
# run on the same machine checks the stamps and rebuilds nothing.
#
#   build-deps.sh                  # both targets
#   ARCHES=x86_64 build-deps.sh    # one
#
# Prints one line per target: "<triplet> <prefix>" (prefix holds include/ and lib/).
# Needs: the MinGW-w64 -posix compilers, cmake, ninja, make, perl, tclsh, nasm,
# dpkg-dev, bc, a deb-src apt list and 'apt-get update' (tools/setup sees to it).
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ARCHES=${ARCHES:-"x86_64 i686"}
JOBS=${JOBS:-$(nproc)}
GTEST_ARCHES=${GTEST_ARCHES:-"x86_64 i686"}
CACHE_ROOT=${DEPS_CACHE:-${LUDORAX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ludorax}/deps}

# Pinned source versions: the newest version in the lists is not always served.
# A pin that can no longer be fetched falls back to the other versions apt knows.
PKGS=(
  "zlib=1:1.2.13.dfsg-1"
  "minizip=1.1-8+deb12u1"
  "sqlite3=3.40.1-2+deb12u2"
  "tinyxml=2.6.2-6+deb12u1"
  "libjsoncpp=1.9.5-4"
  "libpng1.6=1.6.39-2+deb12u5"
  "libjpeg-turbo=1:2.1.5-2"
  "openssl=3.0.20-1~deb12u2"
  "duktape=2.7.0-2"
  "libxml2=2.9.14+dfsg-1.3~deb12u4"
)
src_spec() { local p; for p in "${PKGS[@]}"; do [ "${p%%=*}" = "$1" ] && { echo "$p"; return; }; done; return 1; }

recipe_hash() {
  {
    cat "${BASH_SOURCE[0]}" "$HERE"/mingw-w64-*.cmake
    printf '%s\n' "${PKGS[@]}" "GTEST=$GTEST_ARCHES"
    dpkg-query -W -f '${Package} ${Version}\n' g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix \
      mingw-w64-common googletest cmake nasm 2>/dev/null || true
  } | sha256sum | cut -c1-16
}
HASH=$(recipe_hash)
TOP="$CACHE_ROOT/$HASH"
SRC_CACHE="$CACHE_ROOT/src"
mkdir -p "$TOP" "$SRC_CACHE"
exec 8>"$TOP/.lock"; flock 8       # one builder per recipe at a time

fail() { echo "build-deps: $*" >&2; exit 1; }

# fetch_src pkg=ver: prints the unpacked source folder (fetched and unpacked once)
fetch_src() {
  local spec=$1 pkg=${1%%=*} ver=${1#*=} dir dsc v
  dir="$SRC_CACHE/$pkg"
  mkdir -p "$dir"
  if [ ! -f "$dir/.unpacked" ]; then
    ( cd "$dir"
      rm -f ./*.dsc ./*.tar.* ./*.diff.gz
      if ! apt-get source -qq --download-only -o APT::Sandbox::User=root "$spec" >/dev/null 2>&1; then
        echo "note: $spec cannot be fetched, trying the other versions apt knows" >&2
        for v in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV -u); do
          [ "$v" = "$ver" ] && continue
          apt-get source -qq --download-only -o APT::Sandbox::User=root "$pkg=$v" >/dev/null 2>&1 && { ver=$v; break; }
        done
      fi
      dsc=$(ls -t ./*.dsc 2>/dev/null | head -1)
      [ -n "$dsc" ] || { echo "cannot fetch the source of $pkg" >&2; exit 1; }
      rm -rf src && dpkg-source -q -x "$dsc" src >/dev/null 2>&1 || { echo "cannot unpack $dsc" >&2; exit 1; }
      echo "$ver" > .version && touch .unpacked ) >&2 || return 1
  fi
  echo "$dir/src"
}
src_of() { fetch_src "$(src_spec "$1")"; }

cc_all() {  # cc_all <compiler> <flags...> -- <sources...>: objects into ./obj, in parallel
  local comp=$1; shift; local flags=()
  while [ "$1" != -- ]; do flags+=("$1"); shift; done; shift
  mkdir -p obj
  printf '%s\n' "$@" | xargs -P "$JOBS" -I{} sh -c \
    'o=obj/$(basename "$1" | sed "s/\.[^.]*$/.o/"); shift; exec "$@" -c "$0" -o "$o"' {} {} "$comp" "${flags[@]}"
}
cmake_build() {  # cmake_build <srcdir> <cmake args...>
  local s=$1; shift
  cmake -S "$s" -B cm -G Ninja -DCMAKE_TOOLCHAIN_FILE="$HERE/mingw-w64-$ARCH.cmake" -DLUDORAX_THIRD_PARTY=ON \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" -DMINGW_DEPS_PREFIX="$P" "$@" >cmake.log
  cmake --build cm -j "$JOBS" >build.log
  cmake --install cm >install.log
}

b_zlib() {
  local s; s=$(src_of zlib)
  cc_all "$CC" -O2 -- $(ls "$s"/*.c | grep -v -E '/(example|minigzip)\.c$')
  $AR rcs "$P/lib/libz.a" obj/*.o
  cp "$s/zlib.h" "$s/zconf.h" "$P/include/"
}
b_minizip() {   # headers in include/minizip
  local s; s=$(src_of minizip)
  cc_all "$CC" -O2 -I"$P/include" -- "$s"/{ioapi,iowin32,mztools,unzip,zip}.c
  $AR rcs "$P/lib/libminizip.a" obj/*.o
  mkdir -p "$P/include/minizip"; cp "$s"/{ioapi,iowin32,mztools,unzip,zip,crypt}.h "$P/include/minizip/"
}
b_sqlite3() {   # the amalgamation is made on the host with tclsh; shared cache stays compiled in
  local s; s=$(src_of sqlite3)
  make -s -f "$s/Makefile.linux-gcc" TOP="$s" sqlite3.c >amalg.log 2>&1
  $CC -O2 -DSQLITE_THREADSAFE=1 -c sqlite3.c -o sqlite3.o
  $AR rcs "$P/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$P/include/"
}
b_tinyxml() {   # Debian's header always defines TIXML_USE_STL
  local s; s=$(src_of tinyxml)
  cc_all "$CXX" -O2 -DTIXML_USE_STL -- "$s"/{tinyxml,tinystr,tinyxmlerror,tinyxmlparser}.cpp
  $AR rcs "$P/lib/libtinyxml.a" obj/*.o
  cp "$s"/tinyxml.h "$s"/tinystr.h "$P/include/"
}
b_jsoncpp() {
  local s; s=$(src_of libjsoncpp)
  cmake_build "$s" -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF \
    -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF -DJSONCPP_WITH_PKGCONFIG_SUPPORT=OFF
}
b_libpng() {    # against the zlib of this prefix
  local s; s=$(src_of libpng1.6)
  cmake_build "$s" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include"
}
b_libjpeg() {   # the version-8 interface (JPEG_LIB_VERSION 80)
  local s; s=$(src_of libjpeg-turbo)
  cmake_build "$s" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_JPEG8=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
}
b_openssl() {   # the whole static libcrypto
  local s; s=$(src_of openssl)
  local target=mingw64; [ "$ARCH" = i686 ] && target=mingw
  perl "$s/Configure" $target no-shared no-asm no-tests --cross-compile-prefix=$TRIPLET- \
    --prefix="$P" --libdir=lib >configure.log
  make -j"$JOBS" build_libs >build.log
  cp libcrypto.a "$P/lib/"
  mkdir -p "$P/include/openssl"; cp "$s"/include/openssl/*.h include/openssl/*.h "$P/include/openssl/"
}
b_duktape() {   # page scripts: recursion limits that fit well inside a 1 MiB stack, and a time-out hook
  local s; s=$(src_of duktape)
  cp "$s"/src/duktape.c "$s"/src/duktape.h .
  # A level costs up to ~300 bytes of stack in the compilers and the regular-expression
  # matcher and ~750 in a native call: each limit keeps one kind under ~300 KiB. The
  # time-out check calls the function whose pointer is the first field of the heap's
  # user data (a heap made with null user data is never timed out).
  sed -E \
    -e 's/^#define DUK_USE_COMPILER_RECLIMIT [0-9]+$/#define DUK_USE_COMPILER_RECLIMIT 1000/' \
    -e 's/^#define DUK_USE_REGEXP_COMPILER_RECLIMIT [0-9]+$/#define DUK_USE_REGEXP_COMPILER_RECLIMIT 1000/' \
    -e 's/^#define DUK_USE_REGEXP_EXECUTOR_RECLIMIT [0-9]+$/#define DUK_USE_REGEXP_EXECUTOR_RECLIMIT 1000/' \
    -e 's/^#define DUK_USE_NATIVE_CALL_RECLIMIT [0-9]+$/#define DUK_USE_NATIVE_CALL_RECLIMIT 200/' \
    -e 's/^#undef DUK_USE_INTERRUPT_COUNTER$/#define DUK_USE_INTERRUPT_COUNTER/' \
    -e 's/^#undef DUK_USE_EXEC_TIMEOUT_CHECK$/#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) ((udata) != NULL \&\& (*(duk_bool_t (**)(void *)) (udata))(udata))/' \
    "$s/src/duk_config.h" >duk_config.h
  [ "$(grep -cE '^#define DUK_USE_(COMPILER_RECLIMIT 1000|REGEXP_COMPILER_RECLIMIT 1000|REGEXP_EXECUTOR_RECLIMIT 1000|NATIVE_CALL_RECLIMIT 200|INTERRUPT_COUNTER|EXEC_TIMEOUT_CHECK\(udata\))' duk_config.h)" = 6 ] \
    || { echo "duk_config.h did not take every setting" >&2; return 1; }
  $CC -O2 -std=c99 -c duktape.c -o duktape.o
  $AR rcs "$P/lib/libduktape.a" duktape.o
  cp duktape.h duk_config.h "$P/include/"
}
b_libxml2() {   # the HTML parser for our HTML engine; nothing that needs iconv, zlib or a network
  local s; s=$(src_of libxml2)
  cmake_build "$s" -DBUILD_SHARED_LIBS=OFF -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF \
    -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF \
    -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_ICU=OFF
}
b_googletest() {
  cmake_build /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

run_lib() {  # skip when stamped, else build in a fresh work folder and log the time
  local lib=$1 w="$TOP/work/$TRIPLET/$1" t0
  [ -f "$P/.done-$lib" ] && return 0
  rm -rf "$w"; mkdir -p "$w"; t0=$(date +%s.%N)
  # not inside 'if ( ... )': bash ignores set -e in a condition
  set +e; ( set -e; cd "$w"; "b_$lib" ) >"$w.log" 2>&1; local rc=$?; set -e
  if [ $rc = 0 ]; then
    printf '%-10s %-20s %6.1f s\n' "$lib" "$TRIPLET" "$(echo "$(date +%s.%N) - $t0" | bc)" >>"$TOP/times.txt"
    touch "$P/.done-$lib"; rm -rf "$w" "$w.log"
  else
    echo "build-deps: FAILED: $lib for $TRIPLET; log: $w.log (work folder kept)" >&2; tail -20 "$w.log" >&2; return 1
  fi
}
build_arch() {
  ARCH=$1; TRIPLET=$ARCH-w64-mingw32; P="$TOP/$TRIPLET"
  CC=$TRIPLET-gcc-posix CXX=$TRIPLET-g++-posix AR=$TRIPLET-ar
  mkdir -p "$P/include" "$P/lib"
  local libs=(sqlite3 openssl duktape libxml2 tinyxml jsoncpp libjpeg zlib)
  case " $GTEST_ARCHES " in *" $ARCH "*) libs+=(googletest) ;; esac
  local pids=() rc=0 l
  for l in "${libs[@]}"; do run_lib "$l" & pids+=($!); done
  for l in "${pids[@]}"; do wait "$l" || rc=1; done
  [ $rc = 0 ] || return 1
  pids=(); run_lib minizip & pids+=($!); run_lib libpng & pids+=($!)   # these need zlib
  for l in "${pids[@]}"; do wait "$l" || rc=1; done
  return $rc
}

# sources first, one at a time (apt takes locks); then both targets in parallel
( flock 7; for spec in "${PKGS[@]}"; do fetch_src "$spec" >/dev/null || exit 1; done ) 7>"$SRC_CACHE/.lock" \
  || fail "fetching the sources failed (is there a deb-src list, and did 'apt-get update' run?)"
apids=(); for a in $ARCHES; do build_arch "$a" & apids+=($!); done
rc=0; for j in "${apids[@]}"; do wait "$j" || rc=1; done
[ $rc = 0 ] || fail "the dependency build failed"
rm -rf "$TOP/work"
for a in $ARCHES; do echo "$a-w64-mingw32 $TOP/$a-w64-mingw32"; done

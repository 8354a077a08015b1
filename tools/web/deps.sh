#!/usr/bin/env bash
# deps.sh -- the converter's libraries for the web page: Debian's own sources of zlib,
# libpng, expat and zstd, fetched with apt-get source (a private sources list and state,
# nothing of the system's apt touched) and built with Emscripten.
#
#   deps.sh DIR
#
# Sources, builds and the installed libraries stay under DIR (DIR/prefix); a second run
# finds them there and does nothing.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
mkdir -p "$1"
dir=$(realpath "$1")
prefix=$dir/prefix
[ -f "$prefix/.done" ] && exit 0
export NODE_PATH=/usr/share/nodejs

apt_dir=$dir/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/none" "$dir/src"
# The suite of the host's own Debian, for the same versions as the native converter's.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src http://deb.debian.org/debian $suite main" >"$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
packages=(zlib libpng1.6 expat libzstd)
if ! ls -d "$dir"/src/zlib-*/ "$dir"/src/libpng1.6-*/ "$dir"/src/expat-*/ "$dir"/src/libzstd-*/ >/dev/null 2>&1; then
  apt-get -q "${apt_options[@]}" update >/dev/null
  (cd "$dir/src" && apt-get -q "${apt_options[@]}" source "${packages[@]}" >/dev/null)
fi
source_of() { ls -d "$dir"/src/"$1"-*/ | head -1; }

# One CMake project built and installed into the prefix.
build() {
  local name=$1 source=$2
  shift 2
  emcmake cmake -S "$source" -B "$dir/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  # Debian's expat tests the value of XML_DTD, which its CMake project defines empty.
  [ "$name" != expat ] || sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$dir/build/$name/expat_config.h"
  cmake --build "$dir/build/$name" -j "${TILKA_WEB_JOBS:-$(nproc)}" >/dev/null
  cmake --install "$dir/build/$name" >/dev/null
}
# zlib's own CMake project wants files Debian's source leaves out: its library is its
# top folder's C files.
zlib=$(source_of zlib)
mkdir -p "$dir/build/zlib" "$prefix/lib" "$prefix/include"
[ -f "$zlib/zconf.h" ] || cp "$zlib/zconf.h.in" "$zlib/zconf.h"
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
  emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$zlib/$c.c" -o "$dir/build/zlib/$c.o"
done
emar rcs "$prefix/lib/libz.a" "$dir"/build/zlib/*.o
cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"
build png "$(source_of libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DM_LIBRARY=
build expat "$(source_of expat)/expat" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
  -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
build zstd "$(source_of libzstd)/build/cmake" -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_PROGRAMS=OFF \
  -DZSTD_BUILD_TESTS=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF
touch "$prefix/.done"

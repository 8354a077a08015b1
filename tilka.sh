#!/usr/bin/env bash
# tilka.sh -- set-up commands: "run" builds the suite and starts it in its home
# directory; "test" builds it and runs every test; "bench" runs the benchmarks;
# "format" formats every source; "fuzz [SECONDS]" builds the readers' fuzz targets with clang and runs each that long;
# "web [--build-only]" builds the web page into build-web/site/ and serves it at http://127.0.0.1:8320/.
set -euo pipefail
cd "$(dirname "$0")"
src=$(pwd)

packages=(cmake g++ ninja-build pkg-config libsdl2-dev libpng-dev libexpat1-dev zlib1g-dev libzstd-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev xvfb xdotool faketime libx11-dev libxtst-dev python3 clang-format git)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
}

# Every C++ source must be as its .clang-format gives it; lists the files that differ.
check_format() {
  (cd "$src" && git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run -Werror)
}

build() {
  cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$src/build" -j "$(nproc)"
}

# The suite's home: made once outside the build tree. Missing suite files are put back;
# nothing already there (wallpaper, saved tiles, settings) is overwritten.
make_home() {
  home="${XDG_DATA_HOME:-$HOME/.local/share}/tilka"
  mkdir -p "$home"
  (cd "$src/build/suite" && find . -type d -exec mkdir -p "$home/{}" \; &&
     find . -type f ! -name .stamp -exec sh -c '[ -e "$1/$2" ] || cp "$2" "$1/$2"' _ "$home" {} \;)
}

case "${1:-}" in
  run)
    install_missing
    build
    make_home
    cd "$home"
    exec "$src/build/tilka"
    ;;
  test)
    # The web page's check builds the page and drives it in headless Chromium and Firefox ESR;
    # the page's converter takes Debian's library sources (apt-get source, which needs dpkg-dev).
    packages+=(emscripten chromium firefox-esr node-jszip esbuild dpkg-dev)
    install_missing
    check_format
    build
    ctest --test-dir "$src/build" --output-on-failure -j "$(nproc)"
    ;;
  web)
    packages+=(emscripten node-jszip esbuild dpkg-dev)
    install_missing
    build
    bash "$src/tools/web/build.sh" "$src/build" "$src/build-web"
    [ "${2:-}" = "--build-only" ] && exit 0
    echo "Tilka's page: http://127.0.0.1:8320/ (Ctrl+C stops the server)"
    exec python3 -m http.server 8320 --bind 127.0.0.1 --directory "$src/build-web/site"
    ;;
  fuzz)
    packages+=(clang libclang-rt-dev)
    install_missing
    shift
    exec bash "$src/tests/fuzz/run.sh" "$@"
    ;;
  format)
    install_missing
    (cd "$src" && git ls-files '*.cpp' '*.h' | xargs clang-format -i)
    ;;
  bench)
    install_missing
    build
    "$src/build/tilka_bench"
    ;;
  *)
    echo "usage: $0 run|test|bench|format|fuzz [SECONDS]|web [--build-only]" >&2
    exit 2
    ;;
esac

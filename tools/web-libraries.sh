#!/bin/bash
# The libraries of the page's print module, built with emscripten from Debian's source packages:
# zlib, libpng (which cairo's PNG and SVG surfaces need), pixman, FreeType, cairo (image, PDF,
# PostScript and SVG surfaces, and FreeType fonts for captions drawn from font files, without
# fontconfig: the page names its font files itself), libspng, and libqpdf with the libjpeg it
# needs, which rewrites the PDF into DeviceGray as the desktop programs do.
#
# Usage: tools/web-libraries.sh FOLDER
#
# Everything happens in FOLDER (the web build's libraries/): apt-get fetches the sources with a
# deb-src entry of its own for the mirrors the machine's apt uses, and lists of its own, so that
# the machine's apt configuration stays as it is; each library is built once into
# FOLDER/prefix, and a stamp file per library makes a second run build nothing.
set -euo pipefail

folder=$(mkdir -p "$1" && cd "$1" && pwd)
prefix=$folder/prefix
stamps=$folder/stamps
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$stamps" "$folder/src"
export EM_FROZEN_CACHE=1 NODE_PATH=/usr/share/nodejs EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
jobs=${JOBS:-4}
[ "$jobs" -gt 4 ] && jobs=4
log=$folder/build.log

# The deb-src entries: the machine's deb entries (deb822 or one-line), their type changed.
apt_options=(-o "Dir::Etc::SourceList=$folder/apt/sources.list"
             -o "Dir::Etc::SourceParts=$folder/apt/sources.list.d"
             -o "Dir::State::Lists=$folder/apt/lists" -o "Dir::Cache=$folder/apt/cache"
             -o "APT::Get::List-Cleanup=0" -o "Debug::NoLocking=1")
fetch_sources() {
  [ -f "$stamps/sources-3" ] && return
  mkdir -p "$folder/apt/sources.list.d" "$folder/apt/lists/partial" \
    "$folder/apt/cache/archives/partial"
  : >"$folder/apt/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >"$folder/apt/sources.list.d/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n -e 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$folder/apt/sources.list"
  fi
  echo "web-libraries: the sources of zlib, libpng1.6, pixman, freetype, cairo, libspng," \
    "libjpeg-turbo and qpdf (apt-get source)"
  apt-get "${apt_options[@]}" update >>"$log" 2>&1
  (cd "$folder/src" && apt-get "${apt_options[@]}" source --download-only \
    zlib libpng1.6 pixman freetype cairo libspng libjpeg-turbo qpdf >>"$log" 2>&1) || true
  touch "$stamps/sources-3"
}

# The unpacked source of a package, its Debian patches applied; where a part of the package is
# missing from the mirror, the upstream tarball as it is.
unpacked() {
  local package=$1 dsc dir
  dsc=$(ls "$folder/src/${package}"_*.dsc 2>/dev/null | head -n 1)
  [ -n "$dsc" ] || { echo "web-libraries: apt-get source $package failed (see $log)" >&2; exit 1; }
  dir=$folder/src/$package
  if [ ! -d "$dir" ]; then
    if ! dpkg-source --no-check -x "$dsc" "$dir.tmp" >>"$log" 2>&1; then
      rm -rf "$dir.tmp"
      mkdir -p "$dir.tmp"
      tar -xf "$(ls "$folder/src/${package}"_*.orig.tar.* | head -n 1)" -C "$dir.tmp" \
        --strip-components=1
    fi
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}

# Autotools files in the order make expects them, so that it regenerates none of them.
settle_autotools() {
  touch aclocal.m4 && sleep 1 && touch configure && sleep 1
  find . -name Makefile.in -o -name config.h.in | xargs touch
}

build() {
  local name=$1
  [ -f "$stamps/$name" ] && return
  echo "web-libraries: building $name"
  "build_${name%-*}" >>"$log" 2>&1 || { echo "web-libraries: $name failed (see $log)" >&2; exit 1; }
  touch "$stamps/$name"
}

build_zlib() {
  cd "$(unpacked zlib)"
  CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix"
  emmake make -j"$jobs" libz.a
  emmake make install
}

build_libpng() {
  cd "$(unpacked libpng1.6)"
  settle_autotools
  CFLAGS=-O2 CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" emconfigure ./configure \
    --host=wasm32-unknown-emscripten --disable-shared --enable-static --prefix="$prefix"
  emmake make -j"$jobs" libpng16.la
  emmake make install-libLTLIBRARIES install-pkgincludeHEADERS install-nodist_pkgincludeHEADERS \
    install-pkgconfigDATA
  ln -sf libpng16/png.h libpng16/pngconf.h libpng16/pnglibconf.h "$prefix/include/"
  ln -sf libpng16.a "$prefix/lib/libpng.a"
  ln -sf libpng16.pc "$prefix/lib/pkgconfig/libpng.pc"
}

build_pixman() {
  cd "$(unpacked pixman)"
  settle_autotools
  CFLAGS=-O2 emconfigure ./configure --host=wasm32-unknown-emscripten --disable-shared \
    --enable-static --prefix="$prefix" --disable-openmp --disable-loongson-mmi --disable-mmx \
    --disable-sse2 --disable-ssse3 --disable-vmx --disable-arm-simd --disable-arm-neon \
    --disable-arm-a64-neon --disable-arm-iwmmxt --disable-mips-dspr2 --disable-gcc-inline-asm \
    --disable-gtk --disable-libpng --disable-timers
  emmake make -j"$jobs" -C pixman
  emmake make -C pixman install
  emmake make install-pkgconfigDATA
}

build_freetype() {
  cd "$(unpacked freetype)"
  # The zlib above, not FreeType's own copy of it, whose names would clash with it.
  rm -rf embuild
  emcmake cmake -S . -B embuild -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix"
  cmake --build embuild -j"$jobs"
  cmake --install embuild
}

build_cairo() {
  cd "$(unpacked cairo)"
  # A build of an earlier run of this script, without FreeType, is done again.
  [ -f Makefile ] && emmake make distclean
  settle_autotools
  # config.sub of cairo 1.16 does not know wasm32; the compiler is emscripten's all the same.
  ax_cv_c_float_words_bigendian=no CFLAGS=-O2 CPPFLAGS="-I$prefix/include" \
    LDFLAGS="-L$prefix/lib" emconfigure ./configure --host=i686-pc-linux-gnu --disable-shared \
    --enable-static --prefix="$prefix" --enable-xlib=no --enable-xlib-xrender=no \
    --enable-xcb=no --enable-xlib-xcb=no --enable-xcb-shm=no --enable-ft=yes --enable-fc=no \
    --enable-png=yes --enable-svg=yes --enable-pdf=yes --enable-ps=yes --enable-script=no \
    --enable-interpreter=no --enable-trace=no --enable-gobject=no --disable-valgrind \
    --enable-quartz=no --enable-win32=no --enable-egl=no --enable-glx=no --enable-wgl=no \
    --enable-gl=no --enable-glesv2=no --enable-glesv3=no --enable-tee=no --enable-xml=no \
    --enable-symbol-lookup=no --enable-full-testing=no --disable-gtk-doc
  emmake make -j"$jobs" -C src libcairo.la
  emmake make -C src install
}

# libspng is one source file; its CMake rules build no static library alone.
build_libspng() {
  local dir
  dir=$(unpacked libspng)
  emcc -O2 -DSPNG_STATIC -I"$prefix/include" -c "$dir/spng/spng.c" -o "$dir/spng.o"
  rm -f "$prefix/lib/libspng.a"
  emar rcs "$prefix/lib/libspng.a" "$dir/spng.o"
  cp "$dir/spng/spng.h" "$prefix/include/"
}

# libjpeg, which libqpdf requires (its DCT filter; the diagrams hold no image).
build_libjpeg() {
  cd "$(unpacked libjpeg-turbo)"
  rm -rf embuild
  emcmake cmake -S . -B embuild -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF \
    -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib
  # CMake's size check of size_t reads emscripten's output wrongly; wasm32's is 4 bytes.
  sed -i 's/^#define SIZEOF_SIZE_T .*/#define SIZEOF_SIZE_T 4/' embuild/jconfigint.h
  cmake --build embuild -j"$jobs" --target jpeg-static
  cp embuild/libjpeg.a "$prefix/lib/"
  cp jpeglib.h jmorecfg.h jerror.h embuild/jconfig.h "$prefix/include/"
}

# libqpdf alone (not its programs), with its own crypto and C++ exceptions, which it reports
# its failures by.
build_qpdf() {
  cd "$(unpacked qpdf)"
  rm -rf embuild
  # The zlib and libjpeg above, not the machine's that pkg-config would name.
  PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig/none emcmake cmake -S . -B embuild \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_STATIC_LIBS=ON -DREQUIRE_CRYPTO_NATIVE=ON -DUSE_IMPLICIT_CRYPTO=OFF \
    -DBUILD_DOC=OFF -DINSTALL_MANUAL=OFF -DINSTALL_EXAMPLES=OFF -DINSTALL_PKGCONFIG=OFF \
    -DZLIB_H_PATH="$prefix/include" -DZLIB_LIB_PATH="$prefix/lib/libz.a" \
    -DLIBJPEG_H_PATH="$prefix/include" -DLIBJPEG_LIB_PATH="$prefix/lib/libjpeg.a" \
    -DSKIP_OS_SECURE_RANDOM=ON -DUSE_INSECURE_RANDOM=ON \
    -DCMAKE_CXX_FLAGS=-fexceptions -DCMAKE_INSTALL_PREFIX="$prefix"
  cmake --build embuild -j"$jobs" --target libqpdf
  cp "$(find embuild -name 'libqpdf.a' | head -n 1)" "$prefix/lib/libqpdf.a"
  mkdir -p "$prefix/include/qpdf"
  cp include/qpdf/*.h include/qpdf/*.hh "$prefix/include/qpdf/"
  cp "$(find embuild -name 'DLL.h' -path '*qpdf*' | head -n 1)" "$prefix/include/qpdf/" 2>/dev/null \
    || true
}

fetch_sources
build zlib
build libpng
build pixman
build freetype
build cairo-ft
build libspng
build libjpeg
build qpdf

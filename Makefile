# Front end to the CMake build. Every target installs the Debian packages it needs first.
#
# Build trees: $(BUILD) the editor and, for make test, the tests; $(BUILD)-asan everything again
# under AddressSanitizer and UBSan; $(BUILD)-fuzz the fuzz targets (clang, libFuzzer);
# $(BUILD)-bench the optimised benchmark build; $(BUILD)-web the editor in a web page.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_CXX ?= clang++-14
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
WEB_BUILD ?= $(BUILD)-web
PORT ?= 8000

.PHONY: build run test test-suite test-sanitize test-fuzz fuzz bench data format clean \
	deps-build deps-test install uninstall package web web-run

deps-build:
	@tools/install-deps.sh build

deps-test:
	@tools/install-deps.sh build test install web browser

# Everything but the tests: the editor and the other programs.
build: deps-build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DDIAG_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

# Builds only the editor and starts it in ./diagrams, which receives the data files when they
# are missing there.
run: deps-build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DDIAG_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target diagedit
	@mkdir -p diagrams
	@for f in small.bit pieces.bit bigfont.fon pieces.vec chars.vec caption.vec caption.ttc; do \
	  [ -f diagrams/$$f ] || cp data/$$f diagrams/$$f; done
	cd diagrams && ../$(BUILD)/diagedit

# The whole suite, then the whole suite again under the sanitizers (any report fails it), then
# every fuzz target for a few seconds.
test: deps-test
	@$(MAKE) --no-print-directory test-suite
	@$(MAKE) --no-print-directory test-sanitize
	@$(MAKE) --no-print-directory test-fuzz

test-suite: deps-test web
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DDIAG_TESTS=ON -DDIAG_WEB_BUILD=$(abspath $(WEB_BUILD))
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps-test web
	cmake -S . -B $(BUILD)-asan $(CMAKE_FLAGS) -DDIAG_TESTS=ON -DDIAG_SANITIZE=ON \
	  -DDIAG_WEB_BUILD=$(abspath $(WEB_BUILD))
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ctest --output-on-failure -j $(JOBS)

test-fuzz: deps-test
	cmake -S . -B $(BUILD)-fuzz $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DDIAG_TESTS=OFF \
	  -DDIAG_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target diag_fuzz
	cd $(BUILD)-fuzz && ctest --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS, side by side; what they find is kept for the next run.
fuzz: deps-test
	cmake -S . -B $(BUILD)-fuzz $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DDIAG_TESTS=OFF \
	  -DDIAG_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target diag_fuzz
	tests/fuzz/fuzz_all.sh $(BUILD)-fuzz $(FUZZ_SECONDS) $(JOBS)

# The editor in a web page: $(WEB_BUILD)/site holds the page's files and nothing else (index.html,
# page.js, diagedit.js, diagedit.wasm, the data files, the service worker, the app manifest and
# its icons, embedded.js for a page opened from the disk), a folder for any static web server.
# Built with Debian's emscripten and its prebuilt system libraries only (a frozen cache: nothing
# is built into it or downloaded).
# The print module's libraries (cairo, pixman, libpng, zlib, libspng) are built first from
# Debian's source packages into $(WEB_BUILD)/libraries, once (tools/web-libraries.sh).
web:
	@tools/install-deps.sh web
	JOBS=$(JOBS) tools/web-libraries.sh $(WEB_BUILD)/libraries
	NODE_PATH=/usr/share/nodejs EM_FROZEN_CACHE=1 emcmake cmake -S . -B $(WEB_BUILD) \
	  -DCMAKE_BUILD_TYPE=Release -DDIAG_TESTS=OFF \
	  -DDIAG_WEB_LIBRARIES=$(abspath $(WEB_BUILD))/libraries/prefix -DDIAG_PNG=ON
	NODE_PATH=/usr/share/nodejs EM_FROZEN_CACHE=1 cmake --build $(WEB_BUILD) -j $(JOBS)

# Builds the page and serves its folder, and only that, on http://localhost:$(PORT)/ until
# interrupted.
web-run: web
	@echo "Der Diagrammeditor im Browser: http://localhost:$(PORT)/"
	/usr/bin/python3 -m http.server $(PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

bench: web
	@tools/install-deps.sh build bench browser
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DDIAG_TESTS=OFF -DDIAG_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS) --target diag_bench diagedit diagram web_redraw_probe
	WEB_BUILD=$(abspath $(WEB_BUILD)) bench/run.sh $(BUILD)-bench $(BUILD)

# Installs under PREFIX (default /usr/local), below DESTDIR when that is given. A build folder
# that exists is only brought up to date, so that "sudo make install" after "make build" does
# not configure it anew as root. What the install lays out is recorded in INSTALL_RECORD (the
# build folder unless given) by tools/install-record.sh, for make uninstall: the files, and the
# folders that the install created.
INSTALL_RECORD ?= $(BUILD)
install:
	@[ -f $(BUILD)/CMakeCache.txt ] || $(MAKE) build
	cmake --build $(BUILD) -j $(JOBS)
	tools/install-record.sh $(BUILD) "$(DESTDIR)" "$(PREFIX)" "$(INSTALL_RECORD)"
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	mv "$(INSTALL_RECORD)/installed_files.new" "$(INSTALL_RECORD)/installed_files.txt"
	mv "$(INSTALL_RECORD)/installed_folders.new" "$(INSTALL_RECORD)/installed_folders.txt"

# Removes what the last "make install" recorded in INSTALL_RECORD installed (give the same
# DESTDIR), then the folders that install created, deepest first, each only when it is empty:
# a folder that was there before, or that holds anything else now, stays. (An install recorded
# before the folders were: only share/diagedit and share/doc/diagedit, when empty.)
uninstall:
	@[ -f "$(INSTALL_RECORD)/installed_files.txt" ] || \
	  { echo "nothing installed from $(INSTALL_RECORD)"; exit 1; }
	sed 's|^|$(DESTDIR)|' "$(INSTALL_RECORD)/installed_files.txt" | xargs -d '\n' rm -f
	@if [ -f "$(INSTALL_RECORD)/installed_folders.txt" ]; then \
	  while IFS= read -r d; do \
	    [ ! -d "$(DESTDIR)$$d" ] || rmdir --ignore-fail-on-non-empty "$(DESTDIR)$$d" || exit 1; \
	  done <"$(INSTALL_RECORD)/installed_folders.txt"; \
	else \
	  sed -n 's|/share/diagedit/small.bit$$||p' "$(INSTALL_RECORD)/installed_files.txt" | \
	  while read -r p; do \
	    rmdir "$(DESTDIR)$$p/share/diagedit" "$(DESTDIR)$$p/share/doc/diagedit" 2>/dev/null || true; \
	  done; \
	fi
	rm -f "$(INSTALL_RECORD)/installed_files.txt" "$(INSTALL_RECORD)/installed_folders.txt"

# The Debian package diagedit_VERSION_ARCH.deb, built with Debian's hardening flags in a build
# folder of its own, then checked by lintian.
PACKAGE_BUILD ?= $(BUILD)-package
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package:
	@tools/install-deps.sh build package
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIAG_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f $(PACKAGE_BUILD)/diagedit_*.deb diagedit_*.deb
	cd $(PACKAGE_BUILD) && cpack -G DEB
	cp $(PACKAGE_BUILD)/diagedit_*.deb .
	lintian --info diagedit_*.deb || true

# Rebuilds data/ and the built-in character tables from the freely licensed fonts.
data:
	@tools/install-deps.sh data
	/usr/bin/python3 tools/make_rom_fonts.py
	/usr/bin/python3 tools/make_data.py
	/usr/bin/python3 tools/make_vector_data.py
	/usr/bin/python3 tools/make_icon.py

# Formats every C++ file under src/, tests/ and bench/ (found with find, git or not); the test
# format_check of make test fails on a file that is not formatted.
format:
	@tools/install-deps.sh format
	tools/format.sh

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz $(BUILD)-bench $(PACKAGE_BUILD) $(WEB_BUILD)

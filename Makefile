# Front end to the CMake build. Every target installs the Debian packages it needs first.
#
# Build trees: $(BUILD) the editor and, for make test, the tests; $(BUILD)-asan everything again
# under AddressSanitizer and UBSan; $(BUILD)-fuzz the fuzz targets (clang, libFuzzer);
# $(BUILD)-bench the optimised benchmark build.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_CXX ?= clang++-14
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

.PHONY: build run test test-suite test-sanitize test-fuzz fuzz bench data format clean \
	deps-build deps-test install uninstall package

deps-build:
	@tools/install-deps.sh build

deps-test:
	@tools/install-deps.sh build test install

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
	@for f in small.bit pieces.bit bigfont.fon pieces.vec chars.vec caption.vec; do \
	  [ -f diagrams/$$f ] || cp data/$$f diagrams/$$f; done
	cd diagrams && ../$(BUILD)/diagedit

# The whole suite, then the whole suite again under the sanitizers (any report fails it), then
# every fuzz target for a few seconds.
test: deps-test
	@$(MAKE) --no-print-directory test-suite
	@$(MAKE) --no-print-directory test-sanitize
	@$(MAKE) --no-print-directory test-fuzz

test-suite: deps-test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DDIAG_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps-test
	cmake -S . -B $(BUILD)-asan $(CMAKE_FLAGS) -DDIAG_TESTS=ON -DDIAG_SANITIZE=ON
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

bench:
	@tools/install-deps.sh build bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DDIAG_TESTS=OFF -DDIAG_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS) --target diag_bench diagedit diagram
	bench/run.sh $(BUILD)-bench $(BUILD)

# Installs under PREFIX (default /usr/local), below DESTDIR when that is given. A build folder
# that exists is only brought up to date, so that "sudo make install" after "make build" does
# not configure it anew as root. The list of installed files is kept apart from CMake's own,
# which every install from this build folder (the tests' too) overwrites.
install:
	@[ -f $(BUILD)/CMakeCache.txt ] || $(MAKE) build
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed_files.txt

# Removes what the last "make install" from this build folder installed (give the same DESTDIR).
uninstall:
	@[ -f $(BUILD)/installed_files.txt ] || { echo "nothing installed from $(BUILD)"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(BUILD)/installed_files.txt | xargs -d '\n' rm -f
	@sed -n 's|/share/diagedit/small.bit$$||p' $(BUILD)/installed_files.txt | while read -r p; do \
	  rmdir "$(DESTDIR)$$p/share/diagedit" "$(DESTDIR)$$p/share/doc/diagedit" 2>/dev/null || true; \
	done
	rm -f $(BUILD)/installed_files.txt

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

format:
	@tools/install-deps.sh format
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz $(BUILD)-bench $(PACKAGE_BUILD)

# Front end to the CMake build. Every target installs the Debian packages it needs first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: build run test bench data format clean deps-build deps-test

deps-build:
	@tools/install-deps.sh build

deps-test:
	@tools/install-deps.sh build test

build: deps-build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Starts the editor in ./diagrams, which receives the data files when they are missing there.
run: build
	@mkdir -p diagrams
	@for f in small.bit pieces.bit bigfont.fon; do \
	  [ -f diagrams/$$f ] || cp data/$$f diagrams/$$f; done
	cd diagrams && ../$(BUILD)/diagedit

test: deps-test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@tools/install-deps.sh build bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DDIAG_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS) --target diag_bench diagedit
	bench/run.sh $(BUILD)-bench $(BUILD)

# Rebuilds data/ and the built-in character tables from the freely licensed fonts.
data:
	@tools/install-deps.sh data
	/usr/bin/python3 tools/make_rom_fonts.py
	/usr/bin/python3 tools/make_data.py
	/usr/bin/python3 tools/make_icon.py

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD)-bench

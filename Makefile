# The two commands of the README. Both install what is missing, configure and build.
BUILD_TEST    ?= build/test
BUILD_RELEASE ?= build/release
SANITIZE      ?= ON
JOBS          ?= $(shell nproc)

PREFIX        ?= /usr/local

.PHONY: run test deps build-test build-release bench gallery fuzz tsan soak clean install \
	package package-check

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake -S . -B $(BUILD_RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DPELORN_TESTS=OFF -DPELORN_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_RELEASE) -j $(JOBS)

run: build-release
	@$(BUILD_RELEASE)/src/pelorn

# Installs under PREFIX (and DESTDIR, when set, as staging root).
install: build-release
	@cmake --install $(BUILD_RELEASE) --prefix $(PREFIX)

# The Debian package, built the Debian way (debian/rules: dpkg-buildflags, hardened, the
# debug symbols in pelorn-dbgsym) in build/deb; the packages land in $(BUILD_RELEASE).
DEB_OUT  = $(abspath $(BUILD_RELEASE))
DEB_NAME = $(DEB_OUT)/pelorn_$(shell dpkg-parsechangelog -S Version)_$(shell dpkg --print-architecture)
package: deps
	@bash scripts/install-deps.sh debhelper
	@mkdir -p $(DEB_OUT)
	@PELORN_DEB_DIR=$(DEB_OUT) dpkg-buildpackage -us -uc -b -j$(JOBS) \
		--buildinfo-option=-u$(DEB_OUT) --changes-option=-u$(DEB_OUT) \
		--buildinfo-file=$(DEB_NAME).buildinfo --changes-file=$(DEB_NAME).changes
	@ls -l $(DEB_OUT)/pelorn*.deb

# What a distribution would check of the package (after `make package`): lintian with no
# error or warning, the hardening of both the packaged program and the release build's, and
# the installed tree's validators. Not part of `make test`: it needs both release builds.
package-check: build-release
	@bash scripts/install-deps.sh lintian devscripts
	@bash tests/install/package_check.sh $(BUILD_RELEASE)

build-test: deps
	@cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DPELORN_SANITIZE=$(SANITIZE) -DPELORN_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_TEST) -j $(JOBS)

test: build-test
	@cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)

# Every view in its states, light and dark, as PNG files in $(BUILD_TEST)/gallery.
gallery: deps
	@cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DPELORN_SANITIZE=$(SANITIZE) -DPELORN_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_TEST) -j $(JOBS) --target pelorn_gallery
	@bash tests/hermetic.sh $(BUILD_TEST)/gallery-home \
		$(BUILD_TEST)/tests/views/pelorn_gallery $(abspath $(BUILD_TEST))/gallery

# Benchmarks build optimised, apart from the sanitised test build.
bench: deps
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELORN_TESTS=OFF >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@bash bench/run.sh build/bench

# The long runs, outside `make test`. Fuzzing: each target for FUZZ_TIME seconds, at low
# priority; FUZZ_TARGETS picks some (fuzz_message fuzz_manifest ...).
FUZZ_TIME    ?= 60
FUZZ_TARGETS ?=
fuzz:
	@bash scripts/install-deps.sh clang libclang-rt-14-dev
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DPELORN_FUZZ=ON -DPELORN_TESTS=OFF -DPELORN_BENCH=OFF >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzzers
	@nice -n 19 bash fuzz/run.sh build/fuzz $(FUZZ_TIME) $(FUZZ_TARGETS)

# Every test, and the pelorn and pelorn-phone processes they start, under ThreadSanitizer.
tsan: deps
	@cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELORN_SANITIZE=OFF \
		-DPELORN_TSAN=ON -DPELORN_BENCH=OFF >/dev/null
	@cmake --build build/tsan -j $(JOBS)
	@bash tsan/run.sh build/tsan $(JOBS)

# The real pelorn under hours' worth of phone traffic in minutes (optimised build), alone in a
# network namespace. SOAK_ARGS are pelorn-phone load options, e.g. --connections 1000.
SOAK_ARGS ?=
soak: build-release
	@bash tools/pelorn-phone/soak.sh $(BUILD_RELEASE) $(SOAK_ARGS)

clean:
	rm -rf build

# The two commands of the README. Both install what is missing, configure and build.
BUILD_TEST    ?= build/test
BUILD_RELEASE ?= build/release
SANITIZE      ?= ON
JOBS          ?= $(shell nproc)

PREFIX        ?= /usr/local

.PHONY: run test deps build-test build-release bench clean install package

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

# A Debian package of the release build, in build/release.
package: build-release
	@cd $(BUILD_RELEASE) && cpack -G DEB

build-test: deps
	@cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DPELORN_SANITIZE=$(SANITIZE) -DPELORN_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_TEST) -j $(JOBS)

test: build-test
	@cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)

# Benchmarks build optimised, apart from the sanitised test build.
bench: deps
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELORN_TESTS=OFF >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@bash bench/run.sh build/bench

clean:
	rm -rf build

# Every target sets up what it needs: Debian packages, configure, build, then act.
BUILD      ?= build
BUILD_SAN  ?= build-san
WEB_BUILD  ?= build-web
WEB_HOST   ?= 127.0.0.1
WEB_PORT   ?= 8080
JOBS       ?= $(shell nproc)
# Optimised without debug information: the first build is quicker and build/ stays small.
# BUILD_TYPE=RelWithDebInfo for a build to debug.
BUILD_TYPE ?= Release
GAME_ARGS  ?=

.PHONY: all deps configure build play test test-fast test-san test-web web web-deps web-serve bench clean deb test-deb

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) > /dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds the game alone (the tests are built by `make test`) and starts it in a window.
play: configure
	cmake --build $(BUILD) -j $(JOBS) --target deadtown
	./$(BUILD)/app/deadtown $(GAME_ARGS)

# Builds and runs the whole suite: the browser build in headless Chromium, a normal build,
# then the same tests under ASan + UBSan, then the Debian package and Debian's checks of it.
test: build test-web test-fast test-san test-deb

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-san: deps
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DDEADTOWN_SANITIZE=ON > /dev/null
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

web-deps: deps
	@bash scripts/install-web-deps.sh

# The game for a phone's browser in $(WEB_BUILD)/site/: the libraries are built from Debian's
# sources once (kept in $(WEB_BUILD)/deps), then the game with Debian's emscripten.
web: web-deps
	JOBS=$(JOBS) bash scripts/build-web-deps.sh $(WEB_BUILD)/deps
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DDEADTOWN_TESTS=OFF \
	  -DCMAKE_PREFIX_PATH=$(abspath $(WEB_BUILD))/deps/prefix \
	  -DCMAKE_FIND_ROOT_PATH=$(abspath $(WEB_BUILD))/deps/prefix > /dev/null
	cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the site; WEB_HOST=0.0.0.0 lets a phone on the same network open it.
web-serve: web
	node web/test/serve.mjs $(WEB_BUILD)/site $(WEB_HOST) $(WEB_PORT)

test-web: web build
	bash scripts/test-web.sh $(BUILD) $(WEB_BUILD)

# The Debian package deadtown_<version>_<arch>.deb at the top of the tree, made by Debian's
# own tools in the project's build folder: debian/rules builds the installed program there
# (one link after `make build`), draws the icons and writes the man page.
DEB_VERSION = $(shell dpkg-parsechangelog -S Version)
DEB_NAME = deadtown_$(DEB_VERSION)_$(shell dpkg --print-architecture)
deb: configure
	DEADTOWN_BUILD=$(abspath $(BUILD)) DEB_BUILD_OPTIONS="noautodbgsym parallel=$(JOBS)" \
	  dpkg-buildpackage -b --no-sign
	mv ../$(DEB_NAME).deb ../$(DEB_NAME).buildinfo ../$(DEB_NAME).changes .

test-deb: deb
	bash scripts/test-deb.sh $(DEB_NAME).deb

# Every figure of the benchmarks in one run: the native programs, instruction counts, the
# start, the browser build's frame rate in headless Chromium and the first build's time.
bench: deps web
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDEADTOWN_BENCH=ON -DDEADTOWN_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b"; done
	@bash bench/instructions.sh build-bench
	@bash bench/startup.sh build-bench
	@[ -d web/test/node_modules/playwright-core ] || (cd web/test && npm ci --no-audit --no-fund --loglevel=error)
	@node bench/web_fps.mjs $(WEB_BUILD)/site
	@bash bench/first_build.sh

# Keeps the browser build's libraries ($(WEB_BUILD)/deps): they change only with Debian's.
clean:
	rm -rf $(BUILD) $(BUILD_SAN) build-bench
	[ ! -d $(WEB_BUILD) ] || find $(WEB_BUILD) -mindepth 1 -maxdepth 1 ! -name deps -exec rm -rf {} +

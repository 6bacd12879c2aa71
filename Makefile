# Starhaul: the everyday commands. Each one installs what a fresh machine lacks first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
ARGS ?=
CMAKE_ARGS ?=
SECONDS ?= 60
N ?= 200
FRAMES ?= 36000

.PHONY: all deps build play test web web-serve web-test web-bench test-clang bench balance demo fuzz soak crash-test clean cloud-up cloud-down cloud-bench

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/CMakeCache.txt:
	@CC=$(CC) CXX=$(CXX) cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null

build: deps $(BUILD_DIR)/CMakeCache.txt
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the game itself, quietly: its build's output is shown when the build fails.
play: deps $(BUILD_DIR)/CMakeCache.txt
	@echo "Building the game (output in $(BUILD_DIR)/play-build.log)..."
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target starhaul >$(BUILD_DIR)/play-build.log 2>&1 || \
		{ cat $(BUILD_DIR)/play-build.log; exit 1; }
	@$(BUILD_DIR)/starhaul $(ARGS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The same build and tests with clang, the compiler of the phone toolchain, in its own folder.
test-clang:
	@$(MAKE) --no-print-directory test CC=clang CXX=clang++ BUILD_DIR=build-clang

bench: build
	$(BUILD_DIR)/starhaul_bench $(ARGS)
	$(BUILD_DIR)/starhaul_step_bench
	bench/checks/budgets.sh $(BUILD_DIR)
	bench/checks/step-instructions.sh $(BUILD_DIR)
	bench/checks/frame-times.sh $(BUILD_DIR)
	bench/checks/quit-time.sh $(BUILD_DIR)
	bench/checks/login-frames.sh $(BUILD_DIR)
	bench/checks/window-login.sh $(BUILD_DIR)
	bench/checks/verify-runs.sh $(BUILD_DIR)

# The difficulty curve: the autopilot plays the first level of every difficulty over
# SEEDS seeds (30 unless given), in parallel; the table and chart go to build/balance/.
SEEDS ?= 30
balance: build
	/usr/bin/python3 scripts/balance.py $(BUILD_DIR) $(BUILD_DIR)/balance --seeds $(SEEDS) --jobs $(JOBS)

demo: build
	$(BUILD_DIR)/starhaul --headless --scene stress --objects 10000 --frames 600

# The reliability runs (see README.md): long, so never part of `make test`.
fuzz:
	@scripts/fuzz $(SECONDS) $(JOBS)

soak: build
	@scripts/soak $(FRAMES) $(JOBS) $(BUILD_DIR)

crash-test: build
	@scripts/crash-test $(BUILD_DIR) $(N)

# A local starhaul-cloud with its PostgreSQL in DIR: `make cloud-up DIR=/tmp/cloud`, then
# `build/starhaul --data-dir /tmp/cloud`; `make cloud-down DIR=/tmp/cloud` stops them. Beside the
# service runs the identity provider (starhaul-id) on PORT+1.
# REPLICAS=1: a primary, a synchronous standby and their failover monitor instead of one PostgreSQL.
DIR ?=
PORT ?= 8780
REPLICAS ?= 0

cloud-up: build
	@test -n "$(DIR)" || { echo "usage: make cloud-up DIR=folder [PORT=8780]"; exit 2; }
	@REPLICAS=$(REPLICAS) scripts/cloud-up "$(DIR)" $(PORT)

cloud-down:
	@test -n "$(DIR)" || { echo "usage: make cloud-down DIR=folder"; exit 2; }
	@scripts/cloud-down "$(DIR)"

# The service's load benchmark: 1, 2 and 4 instances behind haproxy, loopback only.
cloud-bench: build
	bench/cloud/run.sh $(BUILD_DIR) $(ARGS)

# The web edition (README.md): the page in build-web/, built with Debian's emscripten; its
# libraries are built once from Debian's source packages into build-web/deps/.
WEB_DIR ?= build-web
WEB_PORT ?= 8790

web:
	@scripts/web-build $(WEB_DIR) $(JOBS)

web-serve: web
	@scripts/web-serve $(WEB_DIR) $(WEB_PORT)

# The page played in Debian's chromium at a phone's size, by touch (tests/web/).
web-test: web
	@scripts/web-test $(WEB_DIR)

# The page's figures (README.md): transfer size, first frame, frames at level 179, memory.
web-bench: web
	@cd tests/web && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --silent; }
	node bench/web/measure.mjs $(WEB_DIR)

clean:
	rm -rf $(BUILD_DIR)

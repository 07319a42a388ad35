#!/bin/bash
# Builds setup86 three times (plain, with AddressSanitizer and UndefinedBehaviorSanitizer, and
# optimised as a Release), runs the freestanding guard that proves the portable code builds for
# DOS, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
cmake --build build --target freestanding_guard
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSETUP86_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# The Release build's own warnings and code; the DOS programs do not depend on the build type,
# so their runs in DOSBox are not repeated.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j "$jobs"
ctest --test-dir build-release --output-on-failure -j "$jobs" -E '^(dosbox|dos)\.'

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Pimarok developers
# SPDX-License-Identifier: MIT
#
# Builds the source and binary packages twice with dpkg-buildpackage -us -uc,
# each from a clean copy of the source tree, at the same time and under a low
# priority, so that the tests beside them keep the processor:
#   first/   the usual build, with the build-time tests;
#   second/  a deeper directory, the clock 400 days ahead (faketime), the
#            build under umask 0002 instead of 0022, a Bulgarian UTF-8
#            locale instead of C.UTF-8, the time zone UTC+14 instead of UTC,
#            another HOME, fewer jobs, and no build-time tests (nocheck);
#   arm64/   beside them, the binary packages cross-built for arm64
#            (-aarm64, profiles cross and nocheck).
# The package tests check the second build's packages (the same bytes as the
# first's, as the reproducibility test shows, and ready sooner) and the arm64
# ones; the reproducibility test compares the first two. Each build is a test
# of its own, so that each check starts when its build is done.
#
#   build_packages.sh SOURCE_DIR OUTPUT_DIR [BUILD...]
#
# BUILD is first, second or arm64; all three by default.
set -euo pipefail

source_dir=$(cd "$1" && pwd)
out=$2
shift 2
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(first second arm64)
wanted() { [[ " ${builds[*]} " == *" $1 "* ]]; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
for name in "${builds[@]}"; do rm -rf "${out:?}/$name" "$out/$name.log"; done

# The files of the tree as git sees them (committed or new, not ignored), so
# that no build tree or editor file comes along; without git, all but the
# build trees.
copy_tree() {
    local target=$1
    mkdir -p "$target"
    if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard \
            | xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh \
            | tar --null --no-recursion -T - -cf - | tar -xf - -C "$target")
    else
        (cd "$source_dir" && find . \( -path './build*' -o -path './.git' -o -path './obj-*' \) -prune -o \
            \( -type f -o -type l \) -print0 | tar --null --no-recursion -T - -cf - | tar -xf - -C "$target")
    fi
}

# The second build's locale, compiled from the sources of `locales` into a
# folder of its own (LOCPATH), so that the machine's locales stay as they are.
locales=$out/locales
if wanted second; then
    mkdir -p "$locales"
    localedef -i bg_BG -f UTF-8 "$locales/bg_BG.UTF-8" || { echo "FAIL: no bg_BG.UTF-8 locale"; exit 1; }
fi

build() {
    local name=$1 tree=$2 options=$3
    shift 3
    # All start from the same checkout; the umask differs for the build.
    (umask 0022 && copy_tree "$tree")
    mkdir -p "$out/$name/home"
    local started=$SECONDS
    (
        cd "$tree"
        umask "$UMASK_OF_BUILD"
        local arguments
        read -ra arguments <<<"$options"
        env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$out/$name/home" "$@" \
            nice -n 15 dpkg-buildpackage -us -uc "${arguments[@]}"
    ) >"$out/$name.log" 2>&1
    echo "the $name build took $((SECONDS - started)) s" >>"$out/$name.log"
    # dpkg-buildpackage writes beside the tree.
    find "$(dirname "$tree")" -maxdepth 1 -type f -name 'pimarok*' -exec mv -t "$out/$name" {} +
}

# The first and the arm64 build compile through the compiler cache where the
# test tools brought one, as the other builds of `make test` do: on two cores
# the three builds would otherwise cost more than all the tests beside them.
# The second build compiles everything itself, so that the byte-for-byte
# comparison still sets two real builds side by side.
compiler_cache=()
if command -v ccache >/dev/null 2>&1; then
    compiler_cache=(CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
        "CCACHE_DIR=$(ccache -k cache_dir)")
fi

declare -A pids
if wanted first; then
    UMASK_OF_BUILD=0022 build first "$out/first/tree/pimarok-1.0.0" "" "${compiler_cache[@]}" \
        LC_ALL=C.UTF-8 TZ=UTC DEB_BUILD_OPTIONS=parallel="$(nproc)" &
    pids[first]=$!
fi
if wanted second; then
    UMASK_OF_BUILD=0002 build second "$out/second/tree/a/deeper/place/for/pimarok-1.0.0" "" \
        LOCPATH="$locales" LC_ALL=bg_BG.UTF-8 LANG=bg_BG.UTF-8 TZ=Pacific/Kiritimati \
        DEB_BUILD_OPTIONS="parallel=$(( ($(nproc) + 1) / 2 )) nocheck" faketime -f +400d &
    pids[second]=$!
fi
if wanted arm64; then
    UMASK_OF_BUILD=0022 build arm64 "$out/arm64/tree/pimarok-1.0.0" "-aarm64 -Pcross,nocheck -B" "${compiler_cache[@]}" \
        LC_ALL=C.UTF-8 TZ=UTC DEB_BUILD_OPTIONS="parallel=$(( ($(nproc) + 1) / 2 )) nocheck" &
    pids[arm64]=$!
fi

status=0
for name in "${builds[@]}"; do
    wait "${pids[$name]}" || { echo "FAIL: the $name package build failed:"; tail -40 "$out/$name.log"; status=1; }
done
[ $status -eq 0 ] || { echo "0 passed, 1 failed"; exit 1; }

# The build-time tests of the first build.
grep -E "tests passed|tests failed" "$out/first.log" 2>/dev/null || true
for name in "${builds[@]}"; do
    echo "== $(tail -1 "$out/$name.log")"
    (cd "$out/$name" && find . -maxdepth 1 -type f -printf '%f %s\n' | sort)
done
# The copies are built; the packages stay.
for name in "${builds[@]}"; do rm -rf "${out:?}/$name/tree" "${out:?}/$name/home"; done
echo "1 passed, 0 failed"

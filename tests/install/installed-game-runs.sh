#!/usr/bin/env bash
# Installs the built game into a fresh prefix, as a packager would, and plays the first
# level with the installed program, headless: it must find its own installed resources
# (not the source tree's), in any language it ships.
#
# usage: tests/install/installed-game-runs.sh BUILD_DIR
set -euo pipefail

build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

for file in bin/starhaul share/starhaul/localisation/localisation_en.json \
    share/starhaul/localisation/localisation_fr.json share/starhaul/art/ui/panel.svg \
    share/starhaul/scene/Settings.json share/starhaul/desktop/starhaul.svg \
    share/applications/starhaul.desktop share/icons/hicolor/scalable/apps/starhaul.svg; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
grep -qx 'Exec=starhaul' "$prefix/share/applications/starhaul.desktop" || { echo "desktop entry: no Exec=starhaul" >&2; exit 1; }
grep -qx 'Icon=starhaul' "$prefix/share/applications/starhaul.desktop" || { echo "desktop entry: no Icon=starhaul" >&2; exit 1; }

line=$(SDL_AUDIODRIVER=dummy "$prefix/bin/starhaul" --headless --level 0 --autopilot --seed 1 \
    --language de --data-dir "$prefix/data" 2>"$prefix/stderr.txt") || {
    cat "$prefix/stderr.txt" >&2
    echo "the installed game failed" >&2
    exit 1
}
case "$line" in
    "level 0: "*won*) ;;
    *) echo "the installed game did not win the first level: '$line'" >&2; exit 1 ;;
esac
grep -q "Reading the game's resources from $prefix/share/starhaul" "$prefix/stderr.txt" || {
    grep "Reading the game's resources" "$prefix/stderr.txt" >&2 || true
    echo "the installed game did not read its installed resources" >&2
    exit 1
}
grep -q "Changed the language to de" "$prefix/stderr.txt" || { echo "no German texts" >&2; exit 1; }
if grep -q "^\[error\]" "$prefix/stderr.txt"; then
    grep "^\[error\]" "$prefix/stderr.txt" >&2
    echo "the installed game logged errors" >&2
    exit 1
fi
echo "installed and played: $line"

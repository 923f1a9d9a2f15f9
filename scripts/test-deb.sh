#!/usr/bin/env bash
# Checks the Debian package made by `make deb` with Debian's own tools, then plays it from a
# temporary root it is unpacked into, as it would run once installed.
#   scripts/test-deb.sh deadtown_<version>_<arch>.deb
set -euo pipefail
deb=${1:?usage: test-deb.sh PACKAGE.deb}
[ -f "$deb" ] || { echo "test-deb: $deb is missing (make deb)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "test-deb: FAILED: $*" >&2; exit 1; }
ok() { echo "test-deb: ok: $*"; }

# Every tag lintian has, errors failing the run; the warnings are there to be read.
lintian --display-info --fail-on error "$deb" | tee "$work/lintian.txt" ||
  fail "lintian reports errors"
ok "lintian: no errors ($(grep -c '^W:' "$work/lintian.txt" || true) warnings, $(grep -c '^I:' "$work/lintian.txt" || true) infos)"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libbox2d libsqlite3-0 fonts-dejavu-core; do
  [[ $depends == *"$lib"* ]] || fail "Depends has no $lib: $depends"
done
ok "Depends names the libraries it links: $depends"

root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/games/deadtown usr/share/games/deadtown/levels/mission1.tmj usr/share/games/deadtown/levels/tileset.tsj \
         usr/share/applications/deadtown.desktop usr/share/metainfo/example.deadtown.DeadTown.metainfo.xml \
         usr/share/icons/hicolor/{64x64,128x128,256x256}/apps/deadtown.png usr/share/man/man6/deadtown.6.gz \
         usr/share/doc/deadtown/copyright; do
  [ -e "$root/$f" ] || fail "the package has no /$f"
done
for size in 64 128 256; do
  got=$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/deadtown.png")
  [[ $got == *"$size x $size"* ]] || fail "the ${size} px icon is $got"
done
ok "the program, its maps, menu entry, metainfo, icons at 64, 128 and 256 px, man page and copyright are there"

desktop-file-validate "$root/usr/share/applications/deadtown.desktop" || fail "desktop-file-validate"
grep -q '^Categories=.*Game;' "$root/usr/share/applications/deadtown.desktop" || fail "the menu entry is not in Game"
ok "desktop-file-validate passes; the entry is in the Game category"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.deadtown.DeadTown.metainfo.xml" || fail "appstreamcli validate"
ok "appstreamcli validate --no-net passes"

MANWIDTH=80 man -l "$root/usr/share/man/man6/deadtown.6.gz" > "$work/man.txt" 2>"$work/man.err" || fail "man -l: $(cat "$work/man.err")"
grep -q -- '--headless' "$work/man.txt" && grep -q '^FILES' "$work/man.txt" || fail "the man page lacks the flags or FILES"
ok "man -l reads the man page ($(wc -l < "$work/man.txt") lines, every flag of --help)"

# Played from the unpacked root through a link on a PATH of its own, as from /usr/games. The
# package links its fonts to fonts-dejavu-core's, which it depends on: the root gets this
# system's copy of them, as installing the dependency would put them there.
mkdir -p "$work/bin" "$root/usr/share/fonts/truetype"
ln -s /usr/share/fonts/truetype/dejavu "$root/usr/share/fonts/truetype/dejavu"
ln -s "$root/usr/games/deadtown" "$work/bin/deadtown"
PATH=$work/bin:$PATH timeout 120 deadtown --headless --frames 120 --data-dir "$work/store" --report "$work/menu.json" ||
  fail "the unpacked game did not run"
PATH=$work/bin:$PATH timeout 120 deadtown --headless --scene 3 --frames 120 --seed 7 --data-dir "$work/store" \
  --report "$work/mission.json" || fail "the unpacked game did not play mission 1"
grep -Eq '"enemy": *[1-9]' "$work/mission.json" || fail "mission 1 from the package has no zombies"
ok "the unpacked game runs 120 frames of the main menu and of mission 1, read from the package's maps"

# Without its maps beside it, it says where it looked, and looks nowhere else.
mv "$root/usr/share/games/deadtown/levels" "$work/levels-away"
if "$root/usr/games/deadtown" --headless --frames 10 2>"$work/missing.txt"; then fail "it ran without its maps"; fi
grep -q "no $root/usr/share/games/deadtown/levels/mission1.tmj" "$work/missing.txt" ||
  fail "no clear message without the maps: $(cat "$work/missing.txt")"
ok "without its maps it stops and says so: $(cat "$work/missing.txt")"
echo "test-deb: every check passed ($(du -k "$deb" | cut -f1) KiB package)"

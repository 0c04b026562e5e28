#!/usr/bin/env bash
# Installs dist/velmora_*.deb on this machine with apt-get, as a user would,
# tries the installed programs from a folder without media, then removes the
# package and checks that nothing of it is left behind. A velmora package
# already installed is left alone: the script refuses to replace it.
# Usage: scripts/package-test.sh   (after scripts/package.sh; root or sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/deps.sh package

fail() {
    echo "package-test.sh: FAIL: $*" >&2
    exit 1
}

debs=(dist/velmora_*.deb)
[ -e "${debs[0]}" ] || fail "no dist/velmora_*.deb: run scripts/package.sh first"
[ ${#debs[@]} -eq 1 ] || fail "more than one package in dist/: ${debs[*]}"
deb="$root/${debs[0]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
else
    as_root=(sudo)
fi
if dpkg-query -W -f='${Status}' velmora 2>/dev/null | grep -q "ok installed"; then
    fail "a velmora package is installed already; remove it (apt-get purge velmora) to run this test"
fi

scratch=$(mktemp -d)
installed=false
cleanup() {
    if $installed; then
        "${as_root[@]}" apt-get purge -y -qq velmora >/dev/null 2>&1 || true
    fi
    if [ -n "${xvfb_pid:-}" ]; then
        e2e_stop_xvfb || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

echo "== apt-get install ./$(basename "$deb") =="
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "$deb" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; fail "apt-get could not install $deb"; }
installed=true
dpkg-query -L velmora | sort >"$scratch/files"
version=$(dpkg-query -W -f='${Version}' velmora)

# A user's PATH holds /usr/games, where Debian puts games.
export PATH="/usr/games:$PATH"
[ "$(command -v velmora)" = /usr/games/velmora ] || fail "velmora is not found as /usr/games/velmora"
elsewhere="$scratch/elsewhere"
mkdir "$elsewhere"
cd "$elsewhere"

[ "$(velmora-headless --version)" = "velmora-headless $version" ] || fail "velmora-headless --version: $(velmora-headless --version)"
timeout 300 velmora-headless --seed 1 --generations 2 --population 4 >run.csv 2>run.err ||
    fail "the two-generation run failed: $(cat run.err)"
[ "$(wc -l <run.csv)" -eq 3 ] || fail "the two-generation run wrote: $(cat run.csv)"
echo "velmora-headless ran two generations from $elsewhere"
[ "$(velmora --version)" = "velmora $version" ] || fail "velmora --version: $(velmora --version)"
[ "$(man -w velmora)" = /usr/share/man/man6/velmora.6.gz ] || fail "man -w velmora: $(man -w velmora 2>&1)"
man -w velmora-headless >/dev/null || fail "no manual page for velmora-headless"

echo "== the window under Xvfb =="
E2E_ARTIFACTS="$scratch/artifacts"
source "$root/tests/e2e/lib/xvfb.bash"
source "$root/tests/e2e/lib/layout.bash"
e2e_start_xvfb 1280x720x24
velmora >"$scratch/velmora.out" 2>"$scratch/velmora.err" &
pid=$!
window=$(e2e_wait_for_window 60) || { kill "$pid"; fail "no Velmora window appeared: $(cat "$scratch/velmora.err")"; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# The parameter window is where the installed layout puts it, drawn with its
# boxes and labels; its Quit button ends the program.
(cd /usr/share/velmora && layout_positions "$WIDTH" "$HEIGHT") >"$scratch/layout"
declare -A area
while read -r id x1 y1 x2 y2; do area[$id]="$x1 $y1 $x2 $y2"; done <"$scratch/layout"
read -r x1 y1 x2 y2 <<<"${area[100]:?the installed layout has no parameter window}"
shown=false
for _ in $(seq 60); do
    e2e_screenshot panel
    deviation=$(convert "$e2e_artifacts/panel.png" -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" \
        -colorspace Gray -format "%[fx:standard_deviation]" info: 2>/dev/null || echo 0)
    if awk -v d="$deviation" 'BEGIN { exit !(d > 0.05) }'; then
        shown=true
        break
    fi
    sleep 0.5
done
$shown || { kill "$pid"; fail "the parameter window did not show (deviation $deviation)"; }
echo "the parameter window shows (deviation $deviation)"
layout_click 112
e2e_wait_exit "$pid" 10 || { kill -9 "$pid"; fail "Quit did not end the program within 10 s"; }
[ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status: $(cat "$scratch/velmora.err")"
e2e_stop_xvfb || true
cd "$root"

echo "== apt-get purge velmora =="
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get purge -y -qq velmora >"$scratch/purge.log" 2>&1 ||
    { cat "$scratch/purge.log" >&2; fail "apt-get could not remove velmora"; }
installed=false
dpkg-query -W -f='${Status}' velmora 2>/dev/null | grep -q "installed" && fail "velmora is still installed"
left=()
while read -r file; do
    # Folders such as /usr/share/icons/hicolor belong to other packages too.
    [ -d "$file" ] && [ "$file" != /usr/share/velmora ] && continue
    [ -e "$file" ] && left+=("$file")
done <"$scratch/files"
[ ${#left[@]} -eq 0 ] || fail "left behind after removal: ${left[*]}"
echo "installed, run and removed $(basename "$deb") without a trace ($(wc -l <"$scratch/files") paths)"

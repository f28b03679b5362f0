#!/usr/bin/env bash
# Takes screenshots of the five windows: starts the real program under Xvfb in
# a temporary working folder, drives it with xdotool like a user (typing,
# clicking, opening menus) and writes docs/screenshots/main.png, error.png,
# about.png, help.png and systems.png.
#
# The program is KESTOR_PROGRAM if set, otherwise it is built in
# build/screenshots. Needs xvfb, xdotool and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out="$root/docs/screenshots"
mkdir -p "$out"

program=${KESTOR_PROGRAM:-}
if [ -z "$program" ]; then
    cmake -S . -B build/screenshots -DCMAKE_BUILD_TYPE=Release -DKESTOR_TESTS=OFF -DKESTOR_BENCH=OFF >/dev/null
    cmake --build build/screenshots -j 2 --target kestor
    program="$root/build/screenshots/ui/kestor"
fi

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cp data/Empty.txt data/Help.txt "$workdir/"

cat >"$workdir/drive.sh" <<'DRIVE'
set -euo pipefail
program=$1 out=$2
"$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(xdotool search --sync --onlyvisible --name "^Генератор случайных комбинаций")
settle() { sleep 0.5; }
settle
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 274))  # the client area (712 x 274) lies below the menu bar

# Clicks at a point of the main window's client area.
click() { xdotool mousemove --window "$main" "$1" $(($2 + menu)) click 1; }
type_into() {  # field x, y, text
    click "$1" "$2"
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 20 "$3"
}
# Opens a menu of the menu bar at x and picks its n-th item by keyboard.
menu_item() {
    xdotool mousemove --window "$main" "$1" $((menu / 2)) click 1
    settle
    for _ in $(seq "$2"); do xdotool key Down; done
    xdotool key Return
    settle
}
shot() {  # window id, file
    import -window "$1" "$out/$2"
}

# A sorted run of 6 numbers from 1..49, ten times.
click 15 128                      # CheckBox1
type_into 296 19 1
type_into 296 45 49
type_into 296 73 6
type_into 296 103 10
click 384 22                      # Button1 "Генерация"
settle
shot "$main" main.png

# Invalid input: the error window.
type_into 296 19 0
type_into 296 45 49
type_into 296 73 6
type_into 296 103 10
click 384 22
error=$(xdotool search --sync --onlyvisible --name "^Ошибка!$")
settle
shot "$error" error.png
xdotool mousemove --window "$error" 182 88 click 1   # "Вернуться"
settle

# Help > About and Help > Help (the menu bar runs right to left: File, then Help).
menu_item $((WIDTH - 62)) 1
about=$(xdotool search --sync --onlyvisible --name "^О программе$")
settle
shot "$about" about.png
xdotool mousemove --window "$about" 160 199 click 1  # "Back"
menu_item $((WIDTH - 62)) 2
help=$(xdotool search --sync --onlyvisible --name "^Help!!!$")
settle
shot "$help" help.png
xdotool mousemove --window "$help" 184 264 click 1   # "Back"

# "Системы": the systems window.
click 384 84                      # Button4
systems=$(xdotool search --sync --onlyvisible --name "^Системы$")
settle
# "9 - 7" with the player's own numbers.
xdotool mousemove --window "$systems" 80 84 click 1     # Button3
settle
xdotool mousemove --window "$systems" 264 48 click 1    # CheckBox1
xdotool mousemove --window "$systems" 430 74 click 1    # Edit1
xdotool type --delay 20 "040913212630384145"
xdotool mousemove --window "$systems" 540 44 click 1    # Button5
settle
shot "$systems" systems.png
DRIVE

(cd "$workdir" && xvfb-run -a -s "-screen 0 1280x1024x24" bash "$workdir/drive.sh" "$program" "$out")
echo "Screenshots in $out:"
ls "$out"

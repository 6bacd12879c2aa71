#!/usr/bin/env bash
# Measured check: how long the game takes to end after the player quits, in a real X
# window (Xvfb). Three runs each of Esc and of the window's close button (the window
# manager's WM_DELETE_WINDOW message, which SDL turns into SDL_QUIT); each run starts
# in a fresh data folder, waits for the window and for the login to finish, then times
# from the key press or the close message to the process's end. Fails when a run takes
# more than 0.2 s or does not end cleanly.
#
# usage: bench/checks/quit-time.sh [BUILD_DIR]
# The run has sound through SDL's dummy audio driver unless SDL_AUDIODRIVER says
# otherwise: closing the audio device is part of a player's quit.
set -euo pipefail

build_dir=${1:-build}
game="$build_dir/starhaul"
limit_s=0.2
settle_s=2 # after the window shows: the login signs in and opens the home screen

for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "quit-time: needs $tool" >&2; exit 1; }
done
[ -x "$game" ] || { echo "quit-time: no $game (run make build)" >&2; exit 1; }

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 540x960x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
work=$(mktemp -d)
cleanup() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=":$display"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

# Asks the window to close as a window manager does: a WM_PROTOCOLS client message
# carrying WM_DELETE_WINDOW (Xvfb runs no window manager, and xdotool's windowclose
# destroys the window instead, which the game sees as a lost X connection). Prints the
# moment it sends, in nanoseconds since the epoch.
send_close() {
    python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("quit-time: cannot open the display")
event = Event()
event.client.type = 33  # ClientMessage
event.client.window = int(sys.argv[1])
event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.client.format = 32
event.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
import time
print(time.time_ns())  # the moment of the close: python's own start-up is not the game's
x.XSendEvent(display, event.client.window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY
}

failed=0
for how in escape close; do
    for run in 1 2 3; do
        data="$work/$how-$run"
        mkdir -p "$data"
        "$game" --data-dir "$data" >"$data/output.txt" 2>&1 &
        game_pid=$!
        window=$(timeout 20 xdotool search --sync --name '^Starhaul$' | head -n 1) || true
        if [ -z "$window" ]; then
            echo "quit-time: $how run $run: no window" >&2
            kill "$game_pid" 2>/dev/null || true
            exit 1
        fi
        # The pointer over the window gives it the keyboard (Xvfb focuses what is under it).
        xdotool mousemove --window "$window" 270 480
        sleep "$settle_s"
        if [ "$how" = escape ]; then
            start=$(date +%s%N)
            xdotool key Escape
        else
            start=$(send_close "$window")
        fi
        status=0
        wait "$game_pid" || status=$?
        end=$(date +%s%N)
        seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
        verdict=ok
        if [ "$status" -ne 0 ]; then
            verdict="FAILED: exit status $status"
            failed=1
        elif awk -v s="$seconds" -v limit="$limit_s" 'BEGIN { exit !(s > limit) }'; then
            verdict="FAILED: over $limit_s s"
            failed=1
        fi
        echo "quit-time: $how run $run: $seconds s ($verdict)"
    done
done
echo "quit-time: audio driver $SDL_AUDIODRIVER, limit $limit_s s"
exit "$failed"

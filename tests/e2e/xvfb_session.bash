# Sourced by the e2e scripts: starts a private Xvfb display and stops it with
# everything the script started when the script ends.
set -euo pipefail
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
for n in $(seq 90 140); do
  if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=:$n; break; fi
done
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null || sleep 1

# wait_window NAME: the id of the first visible window with that name.
wait_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window named $1" >&2
  return 1
}

# click WINDOW X Y: a left click at a point of the window.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.2
}

# Shared by the window-level tests and the screenshot script: a throwaway X
# desktop (Xvfb with openbox) and helpers to wait for windows on it.

desktop_start() {
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  DESKTOP_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR="$DESKTOP_DIR/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # Xvfb picks a free display itself, so desktops started at once never meet.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$DESKTOP_DIR/display" \
    >"$DESKTOP_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 200); do [ -s "$DESKTOP_DIR/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$DESKTOP_DIR/display")"
  openbox >"$DESKTOP_DIR/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
}

desktop_stop() {
  kill "$WM_PID" "$XVFB_PID" 2>/dev/null || true
  wait "$WM_PID" "$XVFB_PID" 2>/dev/null || true
  rm -rf "$DESKTOP_DIR"
}

# wait_for_window PID [NAME]: prints the id of a visible window of the process
# (with that exact title, when given).
wait_for_window() {
  local pid=$1 name=${2-} id
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      if [ -z "$name" ] || [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$name" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.05
  done
  return 1
}

# wait_for_exit PID SECONDS: the process's exit code, or 124 on time-out.
wait_for_exit() {
  local pid=$1 limit=$2
  for _ in $(seq $((limit * 20))); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; return $?; }
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  return 124
}

# Installs the Debian packages Meridan needs to build and test, when missing.
# Sourced by run.sh and test.sh; uses sudo when not run as root. The package
# tools' progress is kept in a log that is shown only when they fail.
# libcups2-dev builds the system printer; cups-daemon, cups-client and
# poppler-utils are for the printing test's own CUPS server and its check
# of the printed page.
meridan_packages="cmake g++ make pkg-config libsdl2-dev libx11-dev libgtest-dev xfonts-terminus-dos xfonts-base zlib1g-dev libcups2-dev cups-daemon cups-client poppler-utils"

meridan_install_missing() {
  local missing=""
  for package in $meridan_packages "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing="$missing $package"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  local log
  log="$(mktemp)"
  if ! { $sudo apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Installing$missing failed (the package tools' output is above)" >&2
    return 1
  fi
  rm -f "$log"
}

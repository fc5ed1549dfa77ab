# Shared by the install checks.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"
      exit 77
    }
  done
}

# Fails when FILE holds the path of the source or build folder (debug info, __FILE__, a
# compiled-in default): a game that names them would read from the tree it was built in.
no_machine_paths() {  # description file source build
  local hits
  hits=$( { strings -a "$2" | grep -F -e "$3/" -e "$4/"; strings -a "$2" | grep -Fx -e "$3" -e "$4"; } | head -5 || true)
  [ -z "$hits" ] || fail "$1 names the build machine's folders:
$hits"
}

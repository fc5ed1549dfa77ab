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
# A sanitizer build keeps the names of its source files for its reports; with SANITIZED=1
# those alone are allowed, so a compiled-in folder is still caught there.
no_machine_paths() {  # description file source build
  local found hits
  found=$(mktemp)
  strings -a "$2" >"$found"
  hits=$( {
    grep -F -e "$3/" -e "$4/" "$found" |
      awk -v s="$3/" -v ok="${SANITIZED:-0}" 'ok != 1 || index($0, s) != 1 || $0 !~ /\.(cpp|h)$/'
    grep -Fx -e "$3" -e "$4" "$found"
  } | head -5 || true)
  rm -f "$found"
  [ -z "$hits" ] || fail "$1 names the build machine's folders:
$hits"
}

# Read by ./run and tools/build-web.sh (sourced): the programs of programs.txt
# and each one's launch description, NAME/launch.txt (its fields are described
# in cmake/launch.cmake). Needs $here, the top of the tree.

# The programs, one a line.
launch_programs() { grep -E '^[a-z][a-z0-9_]*$' "$here/programs.txt"; }

# launch_field PROGRAM FIELD: the field's value, empty when it is left out.
launch_field() {
  local description="$here/$1/launch.txt"
  [ -f "$description" ] || return 0
  sed -n -E "s/^$2[[:space:]]+//p" "$description" | head -n 1
}

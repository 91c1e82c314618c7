#!/usr/bin/env bash
# The layering of the tree: only host/sdl (and its tests) talks to SDL and only host/web to
# Emscripten; neither the machine (platform/) nor the programs read the
# environment or the system clock (the host is the only way to time, and the
# programs take no configuration; the system's temporary folder, which the
# environment names, comes from the host too); the machine includes nothing of the hosts,
# and a program only in its main.cpp; the programs change the machine only
# through its operations, never through the hosts' or the tests' access to its
# state; a host includes no other host's folder (what they share is in
# host/common, which includes none), nothing under host/ includes tools/, and
# mason's files include one another one way only.
set -u
cd "$1" || exit 2
status=0

sdl=$(grep -rlE '#include *[<"]SDL' --include='*.cpp' --include='*.h' . \
      | grep -vE '^\./(host/sdl|build[^/]*)/' || true)
if [ -n "$sdl" ]; then
  echo "SDL is included outside host/sdl:"; echo "$sdl"; status=1
fi

web=$(grep -rlE '#include *[<"]emscripten' --include='*.cpp' --include='*.h' . \
      | grep -vE '^\./(host/web|build[^/]*)/' || true)
if [ -n "$web" ]; then
  echo "Emscripten is included outside host/web:"; echo "$web"; status=1
fi

reads=$(grep -rnE 'getenv|environ\b|temp_directory_path|tempnam|tmpnam|std::chrono|<chrono>|<ctime>|<time\.h>|<sys/time\.h>|\btime\(|clock_gettime|gettimeofday|localtime' \
        --include='*.cpp' --include='*.h' platform fief limner rove mason 2>/dev/null || true)
if [ -n "$reads" ]; then
  echo "The machine or a program reads the clock or the environment directly:"; echo "$reads"; status=1
fi

hosts=$(grep -rnE '#include *[<"]host/' --include='*.cpp' --include='*.h' platform fief limner rove mason 2>/dev/null \
        | grep -vE '^(fief|limner|rove|mason)/main\.cpp:' || true)
if [ -n "$hosts" ]; then
  echo "The machine, or a program outside its main.cpp, includes a host header:"; echo "$hosts"; status=1
fi

# Each host folder of host/ may include its own headers and host/common's;
# host/common only its own.
for dir in host/*/; do
  own=$(basename "$dir")
  allowed="common|$own"
  [ "$own" = common ] && allowed=common
  across=$(grep -rnE '#include *"host/' --include='*.cpp' --include='*.h' "$dir" \
           | grep -vE "#include *\"host/($allowed)/" || true)
  if [ -n "$across" ]; then
    echo "host/$own includes another host's folder:"; echo "$across"; status=1
  fi
done

up=$(grep -rnE '#include *"tools/' --include='*.cpp' --include='*.h' host 2>/dev/null || true)
if [ -n "$up" ]; then
  echo "A host includes the tools:"; echo "$up"; status=1
fi

access=$(grep -rnE 'HostAccess|MachineInternals|host_access\.h|machine_internals\.h' \
         --include='*.cpp' --include='*.h' fief limner rove mason 2>/dev/null || true)
if [ -n "$access" ]; then
  echo "A program reaches the machine's state past its operations:"; echo "$access"; status=1
fi

internals=$(grep -rlE 'MachineInternals|machine_internals\.h' --include='*.cpp' --include='*.h' . \
            | grep -vE '^\./(tests|build[^/]*)/' | grep -v '^\./platform/machine\.h$' || true)
if [ -n "$internals" ]; then
  echo "The tests' access to the machine's state is used outside tests/:"; echo "$internals"; status=1
fi

# mason's files include one another one way only: a header and its .cpp are
# one unit, and no unit reaches itself through the units it includes (tsort
# names each circle it meets).
edges=$(grep -rHoE '^#include "mason/[^"]+\.h"' --include='*.cpp' --include='*.h' mason 2>/dev/null \
        | sed -E 's/^([^:]+)\.(cpp|h):#include "([^"]+)\.h"$/\1 \3/' | awk '$1 != $2')
circles=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null \
          | awk '/input contains a loop/ { if (line) print line; line = ""; next }
                 { sub(/^tsort: /, ""); line = line ? line " -> " $0 : $0 }
                 END { if (line) print line }')
if [ -n "$circles" ]; then
  echo "mason's files include one another in a circle (a unit is a header with its .cpp):"; echo "$circles"; status=1
fi

[ $status -eq 0 ] && echo "layering: ok"
exit $status

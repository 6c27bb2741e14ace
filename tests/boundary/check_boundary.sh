#!/usr/bin/env bash
# Fails when a game module includes anything but the C++ standard library
# and the project's own public headers, or when the layer includes a game
# module: only layer/ may know Qt or the system, its prive/ headers are its
# own, and it knows the game only through the hooks it declares.
set -u
root=${1:-.}
std='algorithm|any|array|atomic|bit|bitset|cassert|cctype|cerrno|cfloat|charconv|chrono|cinttypes|climits|clocale|cmath|compare|concepts|condition_variable|csetjmp|csignal|cstdarg|cstddef|cstdint|cstdio|cstdlib|cstring|ctime|cuchar|cwchar|cwctype|deque|exception|execution|filesystem|format|forward_list|fstream|functional|initializer_list|iomanip|ios|iosfwd|iostream|istream|iterator|limits|list|locale|map|memory|memory_resource|mutex|new|numbers|numeric|optional|ostream|queue|random|ranges|ratio|regex|set|shared_mutex|source_location|span|sstream|stack|stdexcept|streambuf|string|string_view|system_error|thread|tuple|type_traits|typeindex|typeinfo|unordered_map|unordered_set|utility|valarray|variant|vector|version'
game='engine|game|playfield|score|mainwin|dialogs'
files=$(find "$root"/engine "$root"/game "$root"/playfield "$root"/score \
             "$root"/mainwin "$root"/dialogs \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null)
layer=$(find "$root"/layer \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null)
inc='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
status=0
bad=$(grep -n -H -E "$inc<" $files /dev/null | grep -v -E "#[[:space:]]*include[[:space:]]*<($std)>")
if [ -n "$bad" ]; then
  echo "Game modules include headers outside the C++ standard library:"
  echo "$bad"
  status=1
fi
bad=$(grep -n -H -E "$inc\"layer/prive/" $files /dev/null)
if [ -n "$bad" ]; then
  echo "Game modules include the layer's own headers:"
  echo "$bad"
  status=1
fi
bad=$(grep -n -H -E "$inc\"($game)/" $layer /dev/null)
if [ -n "$bad" ]; then
  echo "The layer includes game modules:"
  echo "$bad"
  status=1
fi
[ $status -eq 0 ] && echo "boundary holds: $(echo "$files $layer" | wc -w) files checked"
exit $status

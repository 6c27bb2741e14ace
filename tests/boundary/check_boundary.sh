#!/usr/bin/env bash
# Fails when a game module includes anything but the C++ standard library
# and the project's own headers: only layer/ may know Qt or the system.
set -u
root=${1:-.}
std='algorithm|any|array|atomic|bit|bitset|cassert|cctype|cerrno|cfloat|charconv|chrono|cinttypes|climits|clocale|cmath|compare|concepts|condition_variable|csetjmp|csignal|cstdarg|cstddef|cstdint|cstdio|cstdlib|cstring|ctime|cuchar|cwchar|cwctype|deque|exception|execution|filesystem|format|forward_list|fstream|functional|initializer_list|iomanip|ios|iosfwd|iostream|istream|iterator|limits|list|locale|map|memory|memory_resource|mutex|new|numbers|numeric|optional|ostream|queue|random|ranges|ratio|regex|set|shared_mutex|source_location|span|sstream|stack|stdexcept|streambuf|string|string_view|system_error|thread|tuple|type_traits|typeindex|typeinfo|unordered_map|unordered_set|utility|valarray|variant|vector|version'
files=$(find "$root"/engine "$root"/game "$root"/playfield "$root"/score \
             "$root"/mainwin "$root"/dialogs \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null)
bad=$(grep -n -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' $files /dev/null |
      grep -v -E "#[[:space:]]*include[[:space:]]*<($std)>")
if [ -n "$bad" ]; then
  echo "Game modules include headers outside the C++ standard library:"
  echo "$bad"
  exit 1
fi
echo "boundary holds: $(echo "$files" | wc -w) files checked"

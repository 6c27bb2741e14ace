#!/usr/bin/env bash
# The manual pages at 80 columns: groff never breaks a file or program name
# across two lines with a hyphen (as in "TU-ILROND.ini"), only words of the
# text.
# Usage: check_man.sh PAGE...
set -uo pipefail
status=0
for page in "$@"; do
  # Each hyphenated line end joined with the word that goes on below it.
  coupes=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | LC_ALL=C awk '
    coupe != "" { sub(/^ +/, ""); split($0, w, " "); print coupe w[1]; coupe = "" }
    /\xe2\x80\x90$/ { n = split($0, w, " "); coupe = substr(w[n], 1, length(w[n]) - 3) }')
  names=$(printf '%s\n' "$coupes" | grep -E '[./~$]|tuilerondo|TUILROND')
  if [ -n "$names" ]; then
    echo "FAIL: $(basename "$page") breaks these names: $names"
    status=1
  fi
done
exit $status

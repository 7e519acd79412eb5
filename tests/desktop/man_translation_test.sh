#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The translated manual pages are up to date with the English ones: po4a
# brings each PO file of desktop/po/ up to date with the English pages in a
# scratch folder, and every message must then be translated, none fuzzy.
# Then the same check on a copy whose English page has a new paragraph must
# fail, so that the check is known to see a change. And the PO files keep
# the wrapping scripts/update-man-translations gives them, which after a new
# sentence changes only that sentence's entry.
#
# usage: man_translation_test.sh SOURCE_DIR
#
# Needs po4a and gettext's msgfmt and msgattrib (Debian packages po4a,
# gettext). After a change to an English page, scripts/update-man-translations
# updates the PO files; translate what it marks, then run this again.
set -u

if [ $# -ne 1 ]; then
  echo "usage: man_translation_test.sh SOURCE_DIR" >&2
  exit 2
fi
readonly source_dir=$1

fail() {
  echo "man_translation_test: $*" >&2
  exit 1
}
for tool in po4a msgfmt msgattrib; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages po4a, gettext)"
done
work=$(mktemp -d "${TMPDIR:-/tmp}/lokatrix-man-translation.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# Brings the PO files of SOURCE up to date in OUT and prints what is not
# translated, or not for sure, in each; succeeds when there is nothing.
check_translations() {  # SOURCE OUT
  local source=$1 out=$2 po statistics status=0
  mkdir -p "$out/desktop/po"
  # --force: po4a would otherwise go by the files' times, which a fresh
  # checkout or a copy made within the same second leaves equal.
  po4a --no-translations --force --quiet --srcdir "$source" --destdir "$out" \
    "$source/desktop/po4a.cfg" >"$out.log" 2>&1 || {
    cat "$out.log"
    return 1
  }
  for po in "$out"/desktop/po/*.po; do
    statistics=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) || {
      echo "$po: $statistics"
      status=1
      continue
    }
    if [[ $statistics == *fuzzy* || $statistics == *untranslated* ]]; then
      echo "desktop/po/$(basename "$po") is out of date with the English pages: $statistics"
      msgattrib --untranslated --no-obsolete --no-wrap "$po" | grep '^msgid "[^"]'
      msgattrib --only-fuzzy --no-obsolete --no-wrap "$po" | grep '^msgid "[^"]'
      status=1
    fi
  done
  return "$status"
}


check_translations "$source_dir" "$work/now" ||
  fail "run scripts/update-man-translations and translate what it marks"

# A copy with one English paragraph more.
mkdir -p "$work/changed-source/desktop"
cp -r "$source_dir/desktop/po4a.cfg" "$source_dir/desktop/po" "$source_dir"/desktop/*.1.in \
  "$work/changed-source/desktop/"
printf '.PP\nA paragraph no translator has seen.\n' >>"$work/changed-source/desktop/lokatrix.1.in"

check_translations "$work/changed-source" "$work/changed" >"$work/changed.txt" &&
  fail "a new English paragraph went unnoticed"
grep -q "A paragraph no translator has seen." "$work/changed.txt" ||
  fail "the new English paragraph is not named: $(cat "$work/changed.txt")"
# The PO files are wrapped as the translation step leaves them, and that
# step, after one new English sentence, changes nothing in them but the new
# entry and the template's date.
"$source_dir/scripts/update-man-translations" --check-wrapping "$source_dir" ||
  fail "run scripts/update-man-translations to wrap the PO files as msgmerge does"
mkdir -p "$work/stable/desktop"
cp -r "$source_dir/desktop/po4a.cfg" "$source_dir/desktop/po" "$source_dir"/desktop/*.1.in \
  "$work/stable/desktop/"
# The PO files older than the pages, as after a page has been edited.
touch -d '2000-01-01' "$work/stable/desktop/po/"*
printf '.PP\nA sentence no translator has seen.\n' >>"$work/stable/desktop/lokatrix.1.in"
"$source_dir/scripts/update-man-translations" "$work/stable" >"$work/stable.log" 2>&1 ||
  fail "scripts/update-man-translations failed: $(cat "$work/stable.log")"
for po in "$source_dir"/desktop/po/*.po; do
  # Blank lines aside: which of the blank lines around the new entry diff
  # names as added depends on the rest of the file.
  changed=$(diff "$po" "$work/stable/desktop/po/$(basename "$po")" | grep '^[<>]' |
    grep -v -e '^[<>] "POT-Creation-Date: ' -e '^[<>] $')
  expected=$(printf '> %s\n' '#. type: Plain text' '#: desktop/lokatrix.1.in' \
    'msgid "A sentence no translator has seen."' 'msgstr ""')
  [ "$changed" = "$expected" ] ||
    fail "one new sentence changed more of $(basename "$po") than its entry: $changed"
done

echo "every manual page's translation is up to date:" \
  "$(msgfmt --statistics -o /dev/null "$work"/now/desktop/po/*.po 2>&1)"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every message the programs can print has a translation in each catalogue
# of desktop/po/messages/: the messages are collected from the code afresh,
# as scripts/update-message-translations collects them, and each catalogue
# must translate every one, none fuzzy, its formats matching the English
# ones. Then the same check on a copy of the code with one new message must
# fail and name it, so that the check is known to see a new message.
#
# usage: message_catalogue_test.sh SOURCE_DIR
#
# Needs gettext's xgettext, msgmerge, msgattrib and msgfmt (Debian package gettext).
# After a message changed, scripts/update-message-translations updates the
# catalogues; translate what it marks, then run this again.
set -u

if [ $# -ne 1 ]; then
  echo "usage: message_catalogue_test.sh SOURCE_DIR" >&2
  exit 2
fi
readonly source_dir=$1

fail() {
  echo "message_catalogue_test: $*" >&2
  exit 1
}
for tool in xgettext msgmerge msgattrib msgfmt; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian package gettext)"
done
work=$(mktemp -d "${TMPDIR:-/tmp}/lokatrix-message-catalogue.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# Prints what the catalogues of SOURCE lack for the messages of its code;
# succeeds when they lack nothing.
check_catalogues() {  # SOURCE OUT
  local source=$1 out=$2 po statistics status=0
  mkdir -p "$out"
  "$source_dir/scripts/update-message-translations" --template "$out/lokatrix.pot" "$source" ||
    return 1
  for po in "$source"/desktop/po/messages/*.po; do
    # The catalogue as it would be for the code: a message it lacks is
    # untranslated there, one whose English changed is fuzzy.
    msgmerge --quiet --no-location -o "$out/merged.po" "$po" "$out/lokatrix.pot" || return 1
    statistics=$(msgfmt --check --statistics -o /dev/null "$out/merged.po" 2>&1) || {
      echo "$po: $statistics"
      status=1
    }
    if [[ $statistics == *fuzzy* || $statistics == *untranslated* ]]; then
      echo "$po lacks translations: $statistics"
      msgattrib --untranslated --no-obsolete --no-wrap "$out/merged.po" | grep '^msgid "[^"]'
      msgattrib --only-fuzzy --no-obsolete --no-wrap "$out/merged.po" | grep '^msgid "[^"]'
      status=1
    fi
  done
  return "$status"
}

ls "$source_dir"/desktop/po/messages/*.po >/dev/null 2>&1 || fail "no catalogue in desktop/po/messages"
check_catalogues "$source_dir" "$work/now" ||
  fail "run scripts/update-message-translations and translate what it marks"

# A copy of the code with one message more.
mkdir -p "$work/changed-source/desktop/po"
cp -r "$source_dir/platform" "$work/changed-source/"
cp -r "$source_dir/desktop/po/messages" "$work/changed-source/desktop/po/"
cat >>"$work/changed-source/platform/messages/translation.cpp" <<'CODE'
const char* NewMessage() { return lokatrix::Tr("a message no translator has seen"); }
CODE
check_catalogues "$work/changed-source" "$work/changed" >"$work/changed.txt" 2>&1 &&
  fail "a new message went unnoticed"
grep -q "a message no translator has seen" "$work/changed.txt" ||
  fail "the new message is not named: $(cat "$work/changed.txt")"

echo "every message has a translation:" \
  "$(msgfmt --statistics -o /dev/null "$source_dir"/desktop/po/messages/*.po 2>&1)"

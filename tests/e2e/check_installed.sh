#!/usr/bin/env bash
# Checks the files `cmake --install` put under PREFIX: the desktop entry and
# the AppStream metainfo validate, and the entry's program and icon are there.
set -euo pipefail
prefix="$1"
id="$2"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
for tool in desktop-file-validate appstreamcli identify; do
    # 77: skipped (scripts/test installs these).
    command -v "$tool" > /dev/null || { echo "no $tool: skipped" >&2; exit 77; }
done
status=0
desktop-file-validate "$desktop" || status=1
appstreamcli validate --no-net --explain "$metainfo" || status=1
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
[ -x "$prefix/bin/$exec_name" ] || { echo "Exec=$exec_name is not in $prefix/bin" >&2; status=1; }
icon="$(sed -n 's/^Icon=//p' "$desktop")"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "no scalable icon $icon" >&2; status=1; }
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || { echo "no ${size}x${size} icon: $png" >&2; status=1; }
done
[ -f "$prefix/share/man/man1/ellipse-rotation.1.gz" ] || { echo "no manual page" >&2; status=1; }
# Every MIME type the entry opens is defined by the installed shared-mime-info
# package, which update-mime-database takes.
mime="$prefix/share/mime/packages/$id.xml"
[ -f "$mime" ] || { echo "no MIME package $mime" >&2; status=1; }
for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
    grep -q "<mime-type type=\"$type\">" "$mime" || { echo "MimeType=$type is not defined in $mime" >&2; status=1; }
done
if command -v update-mime-database > /dev/null; then
    mime_copy="$(mktemp -d)"
    mkdir -p "$mime_copy/packages"
    cp "$mime" "$mime_copy/packages/"
    # (It also notes that the folder is not searched by the desktop.)
    update-mime-database "$mime_copy" 2> /dev/null || { echo "update-mime-database refuses $mime" >&2; status=1; }
    grep -q ':application/x-ellipse-rotation-session:\*\.ellipse-session$' "$mime_copy/globs2" \
        || { echo "$mime gives no glob *.ellipse-session" >&2; status=1; }
    rm -rf "$mime_copy"
fi
exit $status

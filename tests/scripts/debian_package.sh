#!/usr/bin/env bash
# The Debian package made by CPack from this build folder (no second build):
# its control fields (the runtime libraries found by shlibdeps, FFmpeg's
# named by hand, the Java runtime suggested unless linked), and its contents: the
# program, every asset, the desktop entry and the icon in every hicolor size,
# with the jar when built. The unpacked program then runs on its own assets.
set -euo pipefail
build=$1
src=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/mirabelt_*.deb)
dpkg-deb -f "$deb" >"$out/control.txt"
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|' >"$out/contents.txt"
dpkg-deb -x "$deb" "$out/root"
jar=0
if [ -f "$build/mirabelt_host.jar" ]; then jar=1; fi
linked=0
# grep -q would end the pipe early and pipefail would count objdump's SIGPIPE.
if objdump -p "$out/root/usr/bin/mirabelt" | grep -c 'NEEDED *libjvm' >/dev/null; then linked=1; fi

python3 - "$out" "$src" "$jar" "$linked" <<'PY'
import os, re, struct, sys
out, src, jar, linked = sys.argv[1], sys.argv[2], sys.argv[3] == "1", sys.argv[4] == "1"
fields = {}
for line in open(f"{out}/control.txt"):
    if line[:1] not in " \t" and ":" in line:
        key, _, value = line.partition(":")
        fields[key] = value.strip()
assert fields["Package"] == "mirabelt", fields
assert re.fullmatch(r"\d+\.\d+\.\d+", fields["Version"]), fields["Version"]
assert re.fullmatch(r".+ <[^@ ]+@[^@ ]+>", fields["Maintainer"]), fields["Maintainer"]
assert fields["Description"] and len(open(f"{out}/control.txt").read().split("Description:")[1].splitlines()) > 2
depends = [d.split()[0] for d in fields["Depends"].split(", ")]
for needed in ("libc6", "libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libcurl4", "fonts-dejavu-core"):
    assert needed in depends, (needed, depends)
for lib in ("libavformat", "libavcodec", "libavutil", "libswscale", "libswresample"):
    assert [d for d in depends if re.fullmatch(lib + r"\d+", d)], (lib, depends)
# A program linked with libjvm needs the Java runtime; otherwise it is opened
# only for --host jvm, and so only suggested.
java = [d for d in depends if "jdk" in d or "jre" in d]
assert java if linked else not java, (linked, depends)
assert "openjdk" in fields.get("Suggests", ""), fields

contents = set(l.strip().rstrip("/") for l in open(f"{out}/contents.txt"))
want = {"/usr/bin/mirabelt", "/usr/share/applications/mirabelt.desktop", "/usr/share/doc/mirabelt/copyright"}
want |= {"/usr/share/mirabelt/assets/" + f for f in os.listdir(f"{src}/assets")}
sizes = (16, 22, 24, 32, 48, 64, 128, 256)
icons = ["/usr/share/icons/hicolor/%dx%d/apps/mirabelt.png" % (s, s) for s in sizes]
want |= set(icons)
if jar:
    want.add("/usr/share/mirabelt/mirabelt_host.jar")
missing = sorted(want - contents)
assert not missing, missing

entry = dict(l.strip().split("=", 1) for l in open(f"{out}/root/usr/share/applications/mirabelt.desktop") if "=" in l)
assert entry["Name"] == "Mirabelt" and entry["Type"] == "Application", entry
assert entry["Exec"].split()[0] == "mirabelt" and entry["Icon"] == "mirabelt", entry
categories = entry["Categories"].split(";")
assert "Education" in categories and "Game" in categories, categories
for size, icon in zip(sizes, icons):
    head = open(out + "/root" + icon, "rb").read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", icon
    assert struct.unpack(">II", head[16:24]) == (size, size), (icon, struct.unpack(">II", head[16:24]))
print("ok:", len(contents), "paths")
PY

# The unpacked program finds the package's assets beside it.
echo 'wait 2' >"$out/short.txt"
"$out/root/usr/bin/mirabelt" --headless --script "$out/short.txt" --trace "$out/trace.jsonl" --data-dir "$out/data" 2>/dev/null
grep -q '"scene","name":"MainScreen_Bird"' "$out/trace.jsonl"
if grep -q '"log","text":"[a-z]*: cannot' "$out/trace.jsonl"; then
  grep '"log"' "$out/trace.jsonl" >&2
  exit 1
fi
echo "ok"

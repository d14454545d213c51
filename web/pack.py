#!/usr/bin/python3
"""Packs the page's files into one gzip-compressed package the page unpacks
into the program's file system before it starts (page.js), and compresses
the program's WebAssembly the same way: a static server sends them as they
are, so the bytes on the wire are these.

Usage: pack.py SITE WASM NAME=FOLDER [NAME=FOLDER ...] [--exclude PATTERN ...]

Writes SITE/assets.pack.gz, SITE/mirabelt.wasm.gz and SITE/load.json: the
package's index (file, offset, size) and the sizes to show progress with.
"""
import fnmatch
import gzip
import json
import os
import sys


def main():
    args = sys.argv[1:]
    site, wasm = args[0], args[1]
    mounts, excludes = [], []
    rest = iter(args[2:])
    for a in rest:
        if a == "--exclude":
            excludes.append(next(rest))
        else:
            mount, folder = a.split("=", 1)
            mounts.append((mount, folder))
    index, blobs, offset = [], [], 0
    for mount, folder in mounts:
        for dirpath, _, names in sorted(os.walk(folder)):
            for name in sorted(names):
                if any(fnmatch.fnmatch(name, p) for p in excludes):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, folder)
                with open(path, "rb") as f:
                    data = f.read()
                index.append({"file": f"{mount}/{rel}", "offset": offset, "size": len(data)})
                blobs.append(data)
                offset += len(data)
    pack = os.path.join(site, "assets.pack.gz")
    with gzip.GzipFile(pack, "wb", compresslevel=9, mtime=0) as f:
        for b in blobs:
            f.write(b)
    with open(wasm, "rb") as src, gzip.GzipFile(os.path.join(site, "mirabelt.wasm.gz"), "wb", compresslevel=9,
                                                 mtime=0) as dst:
        dst.write(src.read())
    load = {
        "pack": {"url": "assets.pack.gz", "bytes": os.path.getsize(pack), "size": offset, "files": index},
        "wasm": {"url": "mirabelt.wasm.gz", "bytes": os.path.getsize(os.path.join(site, "mirabelt.wasm.gz"))},
    }
    with open(os.path.join(site, "load.json"), "w") as f:
        json.dump(load, f, separators=(",", ":"))


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""A static file server for the web build, on loopback: sends .wasm as
application/wasm (which WebAssembly's streaming compile needs) and nothing
else of its own; the page needs no special headers.

Usage: serve.py FOLDER [--port N] [--host 127.0.0.1]
"""
import argparse
import functools
import http.server


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".mp4": "video/mp4",
    }

    def log_message(self, fmt, *args):
        pass


def main():
    p = argparse.ArgumentParser()
    p.add_argument("folder")
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--host", default="127.0.0.1")
    a = p.parse_args()
    handler = functools.partial(Handler, directory=a.folder)
    with http.server.ThreadingHTTPServer((a.host, a.port), handler) as server:
        print(f"serving {a.folder} on http://{a.host}:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()

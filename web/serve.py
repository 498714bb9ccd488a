#!/usr/bin/env python3
"""Serves the built web site (build-web/site or the single file) to a browser or a phone.

Standard library only. Only files inside --dir are served: no directory listings, and a request
that would leave the folder (dot-dot segments, or a symbolic link pointing out) is refused. Every
answer says Cache-Control: no-cache, so the browser revalidates and the service worker's cache
version alone decides when a new build replaces the old one.
"""

import argparse
import http.server
import os
import posixpath
import socket
import subprocess
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
}


def resolve(root, raw_path, index):
    """Maps a request path onto a file below root; None when it must not be served.

    root must already be a real path (symbolic links resolved)."""
    path = urllib.parse.unquote(raw_path.split("?", 1)[0].split("#", 1)[0])
    if "\0" in path or "\\" in path:
        return None
    parts = [p for p in path.split("/") if p not in ("", ".")]
    if any(p == ".." for p in parts):
        return None
    candidate = os.path.join(root, *parts) if parts else root
    real = os.path.realpath(candidate)
    if real != root and not real.startswith(root + os.sep):
        return None
    if os.path.isdir(real):
        real = os.path.join(real, index)
    if not os.path.isfile(real):
        return None
    return real


class SiteHandler(http.server.BaseHTTPRequestHandler):
    server_version = "FeatherfallServe"
    root = ""
    index = "index.html"
    quiet = False

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def answer(self, send_body):
        target = urllib.parse.urlsplit(self.path).path
        if ".." in urllib.parse.unquote(target).split("/"):
            self.refuse(403, "Forbidden")
            return
        file = resolve(self.root, target, self.index)
        if file is None:
            self.refuse(404, "Not found")
            return
        ext = posixpath.splitext(file)[1].lower()
        try:
            with open(file, "rb") as f:
                body = f.read()
        except OSError:
            self.refuse(404, "Not found")
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def refuse(self, code, text):
        body = (text + "\n").encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def log_message(self, format, *args):
        if not self.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), format % args))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A phone that drops a half-read response is normal; it must not fill the terminal.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def lan_addresses():
    """The machine's own IPv4 addresses other than loopback, read locally (no packet is sent)."""
    found = []
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=2).stdout
        found = [a for a in out.split() if "." in a]
    except (OSError, subprocess.SubprocessError):
        pass
    if not found:
        try:
            found = socket.gethostbyname_ex(socket.gethostname())[2]
        except OSError:
            pass
    return [a for a in dict.fromkeys(found) if not a.startswith("127.")]


def main(argv=None):
    parser = argparse.ArgumentParser(description="Serve the Featherfall web site.")
    parser.add_argument("--dir", default="build-web/site", help="folder to serve (default build-web/site)")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (0.0.0.0: every network)")
    parser.add_argument("--port", type=int, default=8080, help="port (0 picks a free one)")
    parser.add_argument("--index", default="index.html", help="file served for a folder")
    parser.add_argument("--quiet", action="store_true", help="no request log")
    args = parser.parse_args(argv)

    root = os.path.realpath(args.dir)
    if not os.path.isfile(os.path.join(root, args.index)):
        print("serve.py: %s has no %s - build the site first (scripts/build-web.sh)" % (root, args.index),
              file=sys.stderr)
        return 1

    SiteHandler.root = root
    SiteHandler.index = args.index
    SiteHandler.quiet = args.quiet
    try:
        server = Server((args.host, args.port), SiteHandler)
    except OSError as e:
        print("serve.py: cannot listen on %s:%d: %s" % (args.host, args.port, e.strerror), file=sys.stderr)
        return 1
    port = server.server_address[1]
    shown = "127.0.0.1" if args.host in ("0.0.0.0", "") else args.host
    print("Serving %s at http://%s:%d/" % (root, shown, port), flush=True)
    if args.host in ("0.0.0.0", ""):
        addresses = lan_addresses()
        for a in addresses:
            print("  from a phone on the same network: http://%s:%d/" % (a, port))
        if not addresses:
            print("  from a phone on the same network: http://<this machine's LAN address>:%d/" % port)
    else:
        print("  to open it from a phone on the same network, serve on every address:"
              " ./run --web --host 0.0.0.0, then open http://<this machine's LAN address>:%d/" % port)
    print("  Ctrl+C stops the server.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())

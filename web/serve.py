#!/usr/bin/env python3
"""Serves the built web site (build-web/site or the single file) to a browser or a phone.

Standard library only. Only files inside --dir are served: no directory listings, and a request
that would leave the folder (dot-dot segments, or a symbolic link pointing out) is refused.

What goes over the wire: a file's precompressed sibling (NAME.br, NAME.gz, written by
scripts/build-web.sh) where the client accepts that encoding and the sibling is not older than the
file; every answer has an ETag, and a matching If-None-Match gets 304 without a body. A content-hashed
name (featherfall.0123abcd.wasm) never changes its bytes, so it may be kept a year without asking
again; everything else says no-cache (revalidate each time, cheap with the ETag), so a new build's
page and worker are seen at once.
"""

import argparse
import hashlib
import http.server
import os
import posixpath
import re
import socket
import subprocess
import sys
import threading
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


# featherfall.<8 or more hex digits>.<ext>: the name changes whenever the bytes do.
HASHED = re.compile(r"\.[0-9a-f]{8,}\.[A-Za-z0-9]+$")
IMMUTABLE = "public, max-age=31536000, immutable"
# Preferred first; the client's Accept-Encoding decides which it may have.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (a zero q-value refuses one)."""
    allowed = set()
    for item in (header or "").split(","):
        name, _, params = item.strip().partition(";")
        name = name.strip().lower()
        q = 1.0
        for p in params.split(";"):
            key, _, value = p.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            allowed.add(name)
    return allowed


_etags = {}
_etags_lock = threading.Lock()


def etag(path):
    """A strong validator from the file's bytes, remembered while its size and mtime stay."""
    st = os.stat(path)
    key = (path, st.st_size, st.st_mtime_ns)
    with _etags_lock:
        if key in _etags:
            return _etags[key]
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    tag = '"%s"' % digest.hexdigest()[:20]
    with _etags_lock:
        _etags[key] = tag
    return tag


def matches(if_none_match, tag):
    if not if_none_match:
        return False
    if if_none_match.strip() == "*":
        return True
    return tag in [t.strip().removeprefix("W/") for t in if_none_match.split(",")]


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
    access_log = None  # a file: one line per answer, "METHOD PATH STATUS ENCODING BYTES"
    access_lock = threading.Lock()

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
        encoding, sent = self.pick_encoding(file)
        try:
            tag = etag(sent)
            with open(sent, "rb") as f:
                body = f.read()
        except OSError:
            self.refuse(404, "Not found")
            return
        if encoding:
            tag = tag[:-1] + "-" + encoding + '"'
        cache = IMMUTABLE if HASHED.search(file) else "no-cache"
        if matches(self.headers.get("If-None-Match"), tag):
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", cache)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            self.record(304, encoding, 0)
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", cache)
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if send_body:
            self.wfile.write(body)
        self.record(200, encoding, len(body) if send_body else 0)

    def pick_encoding(self, file):
        """(encoding, path to send): a precompressed sibling the client accepts, or the file itself.
        A sibling older than the file is left over from an earlier build and never sent."""
        allowed = accepted(self.headers.get("Accept-Encoding"))
        try:
            mtime = os.stat(file).st_mtime_ns
        except OSError:
            return None, file
        for name, suffix in ENCODINGS:
            sibling = file + suffix
            if name in allowed and os.path.isfile(sibling) and not os.path.islink(sibling):
                if os.stat(sibling).st_mtime_ns >= mtime:
                    return name, sibling
        return None, file

    def record(self, status, encoding, size):
        if self.access_log is None:
            return
        line = "%s %s %d %s %d\n" % (self.command, self.path, status, encoding or "identity", size)
        with self.access_lock:
            with open(self.access_log, "a", encoding="utf-8") as f:
                f.write(line)

    def refuse(self, code, text):
        body = (text + "\n").encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
        self.record(code, None, len(body) if self.command != "HEAD" else 0)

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
    parser.add_argument("--access-log", help="append one line per answer to this file: METHOD PATH STATUS ENCODING BYTES")
    args = parser.parse_args(argv)

    root = os.path.realpath(args.dir)
    if not os.path.isfile(os.path.join(root, args.index)):
        print("serve.py: %s has no %s - build the site first (scripts/build-web.sh)" % (root, args.index),
              file=sys.stderr)
        return 1

    SiteHandler.root = root
    SiteHandler.index = args.index
    SiteHandler.quiet = args.quiet
    SiteHandler.access_log = os.path.abspath(args.access_log) if args.access_log else None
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

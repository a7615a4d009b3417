#!/usr/bin/python3
"""A static web server as a well-set-up host runs one for the page: .wasm as
application/wasm, and a file's precompressed twin (NAME.br, NAME.gz) sent with its
Content-Encoding where the browser accepts it. Serves 127.0.0.1 only.

Usage: serve.py PORT SITE_DIR [--plain] [--no-cache]
  --plain: never the twins, as a bare host
  --no-cache: every file to be checked with the host before a browser's cache may answer,
    as some hosts have it, so that only the service worker can answer without the host
"""
import functools
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".ttf": "font/ttf",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    plain = False
    no_cache = False

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = self.headers.get("Accept-Encoding", "")
        if not self.plain and os.path.isfile(path):
            for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
                if encoding in accepted and os.path.isfile(path + suffix):
                    return self.send_twin(path, path + suffix, encoding)
        return super().send_head()

    def send_twin(self, path, twin, encoding):
        f = open(twin, "rb")
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(size))
        self.send_header("Last-Modified", self.date_time_string(os.stat(path).st_mtime))
        self.end_headers()
        return f

    def end_headers(self):
        # What is sent depends on what the browser accepts, which caches must know.
        self.send_header("Vary", "Accept-Encoding")
        if self.no_cache:
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    port = int(sys.argv[1])
    Handler.plain = "--plain" in sys.argv[3:]
    Handler.no_cache = "--no-cache" in sys.argv[3:]
    handler = functools.partial(Handler, directory=sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.serve_forever()


if __name__ == "__main__":
    main()

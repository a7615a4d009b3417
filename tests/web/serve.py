#!/usr/bin/python3
"""A static web server as a well-set-up host runs one for the page: .wasm as
application/wasm, a file's precompressed twin (NAME.br, NAME.gz) sent with its
Content-Encoding where the browser accepts it, and a revalidation (If-None-Match,
If-Modified-Since) of an unchanged file or twin answered with 304 Not Modified, an ETag
for each representation. Serves 127.0.0.1 only.

Usage: serve.py PORT SITE_DIR [--plain] [--no-cache]
  --plain: never the twins, as a bare host
  --no-cache: every file to be checked with the host before a browser's cache may answer,
    as some hosts have it, so that only the service worker can answer without the host
"""
import email.utils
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
                    return self.send_file(path, path + suffix, encoding)
        if os.path.isfile(path):
            return self.send_file(path, path, None)
        return super().send_head()

    # The file's representation (itself or a twin), or 304 where the browser's copy is
    # still this one.
    def send_file(self, path, served, encoding):
        stat = os.stat(served)
        modified = int(os.stat(path).st_mtime)
        tag = '"%x-%x%s"' % (stat.st_size, stat.st_mtime_ns, "-" + encoding if encoding else "")
        if self.unchanged(tag, modified):
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Last-Modified", self.date_time_string(modified))
            self.end_headers()
            return None
        f = open(served, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", self.date_time_string(modified))
        self.end_headers()
        return f

    # If-None-Match decides where it is sent; If-Modified-Since only without it.
    def unchanged(self, tag, modified):
        matches = self.headers.get("If-None-Match")
        if matches is not None:
            return any(t.strip().removeprefix("W/") in (tag, "*") for t in matches.split(","))
        since = self.headers.get("If-Modified-Since")
        if since is None:
            return False
        try:
            return modified <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError):
            return False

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

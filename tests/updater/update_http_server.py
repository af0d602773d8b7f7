#!/usr/bin/python3
"""A small web source for the update tool's tests and benchmark.

Serves ROOT on 127.0.0.1 at a free port and prints the port as its first line. Paths are matched
after decoding and folding repeated slashes, so <root>//name finds <root>/name. Knobs, each for
one such path (e.g. /update/jxc/LiraSoft), may be given several times:

  --status PATH=CODE      answer CODE with a short error page
  --short PATH            announce the whole length, send half the body, then close
  --page PATH             answer 200 with an HTML error page instead of the file
  --redirect PATH=TARGET  answer 302 with Location TARGET
  --log FILE              append each request's path, as sent, to FILE
"""

import argparse
import http.server
import os
import re
import sys
import urllib.parse

ERROR_PAGE = b"<html><head><title>Error</title></head><body><h1>Not here</h1></body></html>\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--status", action="append", default=[])
    parser.add_argument("--short", action="append", default=[])
    parser.add_argument("--page", action="append", default=[])
    parser.add_argument("--redirect", action="append", default=[])
    parser.add_argument("--log")
    args = parser.parse_args()

    root = os.path.realpath(args.root)
    statuses = dict((p, int(c)) for p, c in (s.rsplit("=", 1) for s in args.status))
    redirects = dict(s.split("=", 1) for s in args.redirect)
    shorts = set(args.short)
    pages = set(args.page)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *values):
            pass

        def do_GET(self):
            raw = self.path
            if args.log:
                # the request line as sent: the server folds a leading "//" in self.path
                parts = self.requestline.split(" ")
                with open(args.log, "a", encoding="utf-8") as log:
                    log.write((parts[1] if len(parts) > 1 else raw) + "\n")
            path = re.sub("/+", "/", urllib.parse.unquote(raw.split("?", 1)[0], encoding="utf-8"))
            if path in statuses:
                self.send_error(statuses[path])
                return
            if path in redirects:
                self.send_response(302)
                self.send_header("Location", redirects[path])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if path in pages:
                self.answer(200, ERROR_PAGE, "text/html")
                return
            local = os.path.realpath(os.path.join(root, path.lstrip("/")))
            if not local.startswith(root + os.sep) or not os.path.isfile(local):
                self.send_error(404)
                return
            size = os.path.getsize(local)
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            with open(local, "rb") as body:
                if path in shorts:
                    self.wfile.write(body.read(size // 2))
                    self.wfile.flush()
                    self.close_connection = True
                    return
                self.connection.sendfile(body)

        def answer(self, code, body, kind):
            self.send_response(code)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

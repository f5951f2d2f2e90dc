#!/usr/bin/env python3
"""A stand-in for the web services the monitor talks to (radiation maps, ntfy).

fake_services.py LOG REPLIES PORTFILE [CERT KEY]: every request is appended to LOG as one
JSON line (method, path, title, body). REPLIES is read at each request: a JSON object from a
path's first part ("/radmon.php") to a list of [status, body] or [status, body, seconds to
wait before replying]; the first is used and dropped unless it is the last. A status of
"endless" sends headers without end, as a hostile server would. Without an entry the reply is 200 "OK" (201 for Safecast). The port
is written to PORTFILE once it listens.
"""
import json
import os
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

log_path, replies_path, port_path = sys.argv[1:4]
lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    def answer(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode("utf-8", "replace")
        path = self.path.split("?")[0]
        first = "/" + path.rstrip("/").split("/")[-1]
        with lock:
            with open(log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps({"method": self.command, "path": self.path, "title": self.headers.get("Title"),
                                      "body": body}) + "\n")
            try:
                with open(replies_path, encoding="utf-8") as f:
                    replies = json.load(f)
            except (OSError, ValueError):
                replies = {}
            queue = replies.get(first, [])
            status, text, *wait = queue[0] if queue else (201 if first == "/measurements.json" else 200, "OK")
            if len(queue) > 1:
                replies[first] = queue[1:]
                with open(replies_path, "w", encoding="utf-8") as f:
                    json.dump(replies, f)
        time.sleep(wait[0] if wait else 0)
        if status == "endless":
            try:
                self.wfile.write(b"HTTP/1.1 200 OK\r\n")
                while True:
                    self.wfile.write(b"X-More: headers\r\n" * 64)
            except OSError:
                return
        data = text.encode()
        self.send_response(status)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_POST = answer

    def log_message(self, *args):
        pass


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
if len(sys.argv) > 5:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[4], sys.argv[5])
    server.socket = context.wrap_socket(server.socket, server_side=True)
with open(port_path + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_path + ".tmp", port_path)
server.serve_forever()

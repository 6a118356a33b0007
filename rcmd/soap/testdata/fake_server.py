#!/usr/bin/env python3
"""A scriptable stand-in for the management server's SOAP services, for tests.

It listens on a loopback port of its own choosing and prints that port as the first line
of its standard output. Each connection carries one HTTP request: the server keeps the
request's raw bytes (request line, headers and body, exactly as received) in the record
directory as request-001.http, request-002.http, ..., answers with the next response of
the script and closes the connection. When the script is used up it answers 500.

The script is a JSON list; each response is an object with these members, all optional:
  "status"       HTTP status code (200)
  "reason"       reason phrase (the standard one for the status)
  "headers"      list of [name, value] pairs (Content-Type text/xml; charset=utf-8);
                 Content-Length and "Connection: close" are added unless given
  "body"         body bytes: each character of the text is one byte (U+0000 to U+00FF)
  "drop"         true: close the connection after reading the request, sending nothing

With --cert and --key every connection is TLS. A failed handshake (a client that refuses
the certificate) is reported on standard error and uses up no response.

The server ends when its standard input reaches end of file, so it never outlives the test
that started it with a pipe there, or on SIGTERM.

It knows nothing of SOAP: tests write the responses and judge the requests themselves.
"""

import argparse
import http
import json
import os
import socket
import ssl
import sys
import threading


def read_request(conn):
    """Returns the raw bytes of one request: the head up to the blank line and
    Content-Length bytes of body. A peer that closes early leaves what it sent (None for
    nothing at all)."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return data or None
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(body) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        body += chunk
    return head + b"\r\n\r\n" + body


def response_bytes(entry):
    status = int(entry.get("status", 200))
    try:
        default_reason = http.HTTPStatus(status).phrase
    except ValueError:
        default_reason = "Status"
    reason = entry.get("reason", default_reason)
    body = entry.get("body", "").encode("latin-1")
    default_headers = [["Content-Type", "text/xml; charset=utf-8"]]
    headers = [tuple(h) for h in entry.get("headers", default_headers)]
    names = {name.lower() for name, _ in headers}
    if "content-length" not in names:
        headers.append(("Content-Length", str(len(body))))
    if "connection" not in names:
        headers.append(("Connection", "close"))
    head = "HTTP/1.1 %d %s\r\n" % (status, reason)
    head += "".join("%s: %s\r\n" % (name, value) for name, value in headers)
    return head.encode("latin-1") + b"\r\n" + body


def exit_at_end_of_input():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--script", required=True, help="JSON list of responses")
    parser.add_argument("--record", required=True, help="directory for the received requests")
    parser.add_argument("--cert", help="server certificate (PEM); with --key: serve TLS")
    parser.add_argument("--key", help="private key of the certificate (PEM)")
    args = parser.parse_args()

    with open(args.script, encoding="utf-8") as f:
        script = json.load(f)
    os.makedirs(args.record, exist_ok=True)

    tls = None
    if args.cert or args.key:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(args.cert, args.key)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)
    threading.Thread(target=exit_at_end_of_input, daemon=True).start()

    served = 0
    while True:
        conn, _ = listener.accept()
        try:
            if tls is not None:
                try:
                    conn = tls.wrap_socket(conn, server_side=True)
                except (ssl.SSLError, OSError) as e:
                    print("fake_server: TLS handshake failed: %s" % e, file=sys.stderr, flush=True)
                    continue
            request = read_request(conn)
            if request is None:
                continue
            served += 1
            with open(os.path.join(args.record, "request-%03d.http" % served), "wb") as f:
                f.write(request)
            if served <= len(script):
                entry = script[served - 1]
            else:
                entry = {"status": 500, "headers": [["Content-Type", "text/plain"]],
                         "body": "fake_server: no scripted response left\n"}
            if not entry.get("drop"):
                conn.sendall(response_bytes(entry))
        except OSError as e:
            print("fake_server: connection failed: %s" % e, file=sys.stderr, flush=True)
        finally:
            conn.close()


if __name__ == "__main__":
    main()

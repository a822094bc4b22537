#!/usr/bin/env python3
"""A loopback stand-in for SQL Server's login exchange (TDS 7.x).

It answers the pre-login, reads the LOGIN7 record, decodes what the client
sent (user, password, database, server name) and prints it as one JSON line
on standard output, then answers as --login says:

  failed    error 18456 (login failed for the user)
  nodb      error 4060 (the database asked for cannot be opened)
  ok        a login acknowledgement; any later request gets an empty
            "done" (no rows): it never answers a query
  silent    nothing: the connection stays open and unanswered

--browser also answers SQL Server Browser requests (UDP) for the instance
INSTANCE=PORT (the port of this stand-in when PORT is 0); --browser-silent
binds a UDP port that never answers. The first line printed is
"tcp PORT udp PORT" (udp 0 without a browser). Standard library only.
"""

import argparse
import json
import socket
import struct
import sys
import threading

TDS_REPLY = 0x04
TDS_PRELOGIN = 0x12
TDS_LOGIN7 = 0x10


def out(obj):
    sys.stdout.write(json.dumps(obj, ensure_ascii=False) + "\n")
    sys.stdout.flush()


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def read_message(conn):
    """One TDS message (its packets joined): (type, payload)."""
    payload = b""
    while True:
        header = read_exact(conn, 8)
        kind, status, length = header[0], header[1], struct.unpack(">H", header[2:4])[0]
        payload += read_exact(conn, length - 8)
        if status & 0x01:
            return kind, payload


def send_message(conn, payload, kind=TDS_REPLY):
    conn.sendall(struct.pack(">BBHHBB", kind, 0x01, len(payload) + 8, 0, 1, 0) + payload)


def prelogin_reply():
    options = [(0x00, bytes([15, 0, 0x07, 0xD0, 0, 0])),  # version 15.0.2000
               (0x01, bytes([0x02])),  # encryption not supported
               (0x02, bytes([0])),  # instance: valid
               (0x03, b""),  # thread id
               (0x04, bytes([0]))]  # MARS off
    offset = len(options) * 5 + 1
    head, body = b"", b""
    for token, value in options:
        head += struct.pack(">BHH", token, offset + len(body), len(value))
        body += value
    return head + b"\xff" + body


def ucs2(text):
    return text.encode("utf-16-le")


def b_varchar(text):
    return bytes([len(text)]) + ucs2(text)


def us_varchar(text):
    return struct.pack("<H", len(text)) + ucs2(text)


def done(status):
    return struct.pack("<BHHQ", 0xFD, status, 0, 0)


def error_token(number, state, severity, text):
    body = struct.pack("<iBB", number, state, severity) + us_varchar(text) + b_varchar("STANDIN") \
        + b_varchar("") + struct.pack("<i", 1)
    return struct.pack("<BH", 0xAA, len(body)) + body


def loginack():
    body = bytes([1]) + bytes([0x74, 0, 0, 0x04]) + b_varchar("Microsoft SQL Server") + bytes([15, 0, 7, 0xD0])
    return struct.pack("<BH", 0xAD, len(body)) + body


def envchange_database(name):
    body = bytes([1]) + b_varchar(name) + b_varchar("master")
    return struct.pack("<BH", 0xE3, len(body)) + body


def decode_password(raw):
    clear = bytearray()
    for b in raw:
        b ^= 0xA5
        clear.append(((b << 4) & 0xF0) | (b >> 4))
    return clear.decode("utf-16-le")


def decode_login7(payload):
    def field(index):
        offset, chars = struct.unpack_from("<HH", payload, 36 + index * 4)
        return payload[offset:offset + chars * 2]
    # HostName, UserName, Password, AppName, ServerName, Extension, CltIntName, Language, Database
    return {
        "user": field(1).decode("utf-16-le"),
        "password": decode_password(field(2)),
        "app": field(3).decode("utf-16-le"),
        "server": field(4).decode("utf-16-le"),
        "database": field(8).decode("utf-16-le"),
    }


def serve(conn, mode):
    try:
        kind, _ = read_message(conn)
        if kind == TDS_PRELOGIN:
            send_message(conn, prelogin_reply())
            kind, payload = read_message(conn)
        if kind != TDS_LOGIN7:
            out({"event": "unexpected", "type": kind})
            return
        login = decode_login7(payload)
        out(dict(event="login", **login))
        if mode == "silent":
            while conn.recv(4096):
                pass
            return
        if mode == "failed":
            send_message(conn, error_token(18456, 1, 14, "Login failed for user '%s'." % login["user"]) + done(2))
            return
        if mode == "nodb":
            send_message(conn, error_token(4060, 1, 11, 'Cannot open database "%s" requested by the login. '
                                           "The login failed." % login["database"]) + done(2))
            return
        send_message(conn, envchange_database(login["database"] or "master") + loginack() + done(0))
        while True:
            kind, _ = read_message(conn)
            out({"event": "request", "type": kind})
            send_message(conn, done(0))
    except (EOFError, ConnectionError, OSError):
        pass
    finally:
        conn.close()


def browser(sock, instances, silent):
    while True:
        data, peer = sock.recvfrom(4096)
        if silent or not data:
            continue
        name = data[1:].split(b"\0")[0].decode("latin-1") if data[0] in (3, 4) else ""
        out({"event": "browser", "instance": name})
        port = instances.get(name.upper())
        if port is None:
            continue  # an unknown instance gets no answer, as from SQL Server Browser
        text = "ServerName;STANDIN;InstanceName;%s;IsClustered;No;Version;15.0.2000.5;tcp;%d;;" % (name, port)
        reply = text.encode("latin-1")
        sock.sendto(bytes([0x05]) + struct.pack("<H", len(reply)) + reply, peer)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--login", choices=["failed", "nodb", "ok", "silent"], default="failed")
    parser.add_argument("--browser", action="append", default=[], metavar="INSTANCE=PORT")
    parser.add_argument("--browser-silent", action="store_true")
    args = parser.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    tcp_port = listener.getsockname()[1]

    udp_port = 0
    if args.browser or args.browser_silent:
        instances = {}
        for spec in args.browser:
            name, _, port = spec.partition("=")
            instances[name.upper()] = int(port or 0) or tcp_port
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        udp.bind(("127.0.0.1", 0))
        udp_port = udp.getsockname()[1]
        threading.Thread(target=browser, args=(udp, instances, args.browser_silent), daemon=True).start()

    sys.stdout.write("tcp %d udp %d\n" % (tcp_port, udp_port))
    sys.stdout.flush()
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, args.login), daemon=True).start()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        pass

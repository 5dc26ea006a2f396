#!/usr/bin/env python3
"""Sends 50 packages of 1 MiB of one file, then a one-byte file, to a file
server (or to the plain server, which answers once it has every byte), and
prints the seconds until the last reply.

    client.py fileserver|plain PORT
"""

import socket
import struct
import sys
import time

PACKAGES = 50
PACKAGE_SIZE = 1 << 20


def varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def message(path, index, total, body_size):
    path_bytes = path.encode()
    return (b"\x0a" + varint(len(path_bytes)) + path_bytes + b"\x10" + varint(index) + b"\x18" + varint(total)
            + b"\x20" + varint(body_size) + b"\x28\x00" + b"\x30" + varint(1700000000))


def frame(path, index, total, content):
    body = message(path, index, total, len(content))
    return b"RuntimeSend:" + struct.pack("<HH", 1, len(body)) + body + content


def stream():
    content = bytes(range(256)) * (PACKAGE_SIZE // 256)
    parts = [frame("big.bin", i + 1, PACKAGES, content) for i in range(PACKAGES)]
    parts.append(frame("end.txt", 1, 1, b"e"))
    return b"".join(parts)


def read_exactly(sock, count):
    data = b""
    while len(data) < count:
        piece = sock.recv(count - len(data))
        if not piece:
            raise RuntimeError("connection closed")
        data += piece
    return data


def read_reply(sock):
    header = read_exactly(sock, 18)
    length = struct.unpack("<H", header[16:18])[0]
    body = read_exactly(sock, length)
    path_length = body[1]
    return body[2:2 + path_length].decode()


def main():
    kind, port = sys.argv[1], int(sys.argv[2])
    data = stream()
    sock = socket.create_connection(("127.0.0.1", port))
    start = time.perf_counter()
    sock.sendall(data)
    if kind == "plain":
        read_exactly(sock, 1)
    else:
        while read_reply(sock) != "end.txt":
            pass
    elapsed = time.perf_counter() - start
    sock.close()
    print("%s %.4f" % (kind, elapsed))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""A plain socket server: reads BYTES bytes of each connection into a file,
then answers one byte. Prints its port, serves until killed.

    plain_server.py BYTES FOLDER
"""

import os
import socket
import sys


def main():
    total, folder = int(sys.argv[1]), sys.argv[2]
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print("port %d" % listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        received = 0
        with open(os.path.join(folder, "received.bin"), "wb") as out:
            while received < total:
                piece = conn.recv(1 << 20)
                if not piece:
                    break
                out.write(piece)
                received += len(piece)
        conn.sendall(b"\x01")
        conn.close()


if __name__ == "__main__":
    main()

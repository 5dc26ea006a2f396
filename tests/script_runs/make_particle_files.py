"""Writes the particle files that particles.lua loads into a folder: one
with an embedded gzip PNG, one that names a texture beside it through a
path of another machine, and hostile ones (a bomb, bad base64, a huge
count, no texture, malformed XML)."""
import base64
import gzip
import struct
import sys
import zlib


def png(width, height, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes(rgba) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def plist(entries):
    body = "".join(f"<key>{k}</key>{v}" for k, v in entries)
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>{body}</dict></plist>\n'


def real(value):
    return f"<real>{value}</real>"


def string(value):
    return f"<string>{value}</string>"


def emitter(extra):
    return [("maxParticles", real(100)), ("duration", real(-1)), ("particleLifespan", real(10)),
            ("emissionRate", real(30)), ("angle", real(90)), ("speed", real(40)),
            ("startParticleSize", real(8)), ("finishParticleSize", real(8)),
            ("startColorRed", real(1)), ("startColorGreen", real(1)), ("startColorBlue", real(1)),
            ("startColorAlpha", real(1)), ("finishColorAlpha", real(1))] + extra


def main(folder):
    red = base64.b64encode(gzip.compress(png(4, 4, (255, 0, 0, 255)))).decode()
    files = {
        "embedded.plist": plist(emitter([("textureFileName", string("red.png")), ("textureImageData", string(red))])),
        "named.plist": plist(emitter([("textureFileName", string("/Users/artist/Desktop/spark.png"))])),
        "hostile-bomb.plist": plist(emitter([("textureImageData",
                                              string(base64.b64encode(zlib.compress(bytes(40 << 20))).decode()))])),
        "hostile-base64.plist": plist(emitter([("textureImageData", string("not*base64"))])),
        "hostile-count.plist": plist([("maxParticles", real(5000000))]),
        "hostile-missing.plist": plist(emitter([("textureFileName", string("gone.png"))])),
        "hostile-xml.plist": "<plist><dict><key>maxParticles",
    }
    for name, text in files.items():
        with open(f"{folder}/{name}", "w") as out:
            out.write(text)
    with open(f"{folder}/spark.png", "wb") as out:
        out.write(png(4, 4, (255, 255, 255, 255)))


if __name__ == "__main__":
    main(sys.argv[1])

"""Runs the Lua examples of README.md headless, as a game developer would
run them, and every sample project beside them.

    readme_examples.py README.md SAMPLES_DIR DUROZ_APP LOOPBACK_SERVE

How the README marks its examples:

- Every fenced block that opens with ```lua is a runnable example: the
  whole src/engine.lua of a project of 480 x 320 points whose res/ folder
  holds the files the examples name (made below; none is committed).
  It runs through duroz-app for 180 frames and must end with status 0 and
  log no error line: none that begins with "error:" (a failed argument
  conversion) and none with "[LUA ERROR]".
- HTML comment lines right above the fence change that for one block:
    <!-- logs: TEXT -->
        the run must log a line holding TEXT; such a line may be an error
        line (the block shows an error on purpose), and then status 1
        (a script error was logged) is accepted too.
    <!-- network, until it logs: TEXT -->
        the block talks to servers: it runs beside the tests' loopback
        HTTP and WebSocket servers, "http://127.0.0.1:8080" and
        "ws://127.0.0.1:8080" in its text stand for them, and the run is
        stopped once it logged TEXT (a failure when it never does; the
        servers' helper ends a run after 60 s).
- The first example must be the one under "## A first game": the game a
  new developer copies first.

Every folder of samples/ must be named in the README, and must run as
silently as the examples.
"""
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

FRAMES = 180
NETWORK_FRAMES = 1000000
PLACEHOLDERS = {"http://127.0.0.1:8080": "DUROZ_HTTP_URL", "ws://127.0.0.1:8080": "DUROZ_WS_URL"}


class Example:
    def __init__(self, line, code, logs, until):
        self.line = line
        self.code = code
        self.logs = logs
        self.until = until

    def name(self):
        return f"README.md:{self.line}"


def examples_of(text):
    """The lua blocks of the text, each with the directives above it, and
    the heading each one stands under."""
    lines = text.split("\n")
    found = []
    heading = None
    index = 0
    while index < len(lines):
        line = lines[index]
        if line.startswith("## "):
            heading = line[3:].strip()
        if line.strip() == "```lua":
            logs, until = [], []
            back = index - 1
            while back >= 0 and lines[back].startswith("<!--"):
                directive = re.fullmatch(r"<!-- (logs|network, until it logs): (.*) -->", lines[back].strip())
                if not directive:
                    raise SystemExit(f"README.md:{back + 1}: an unknown directive: {lines[back]}")
                (logs if directive.group(1) == "logs" else until).append(directive.group(2))
                back -= 1
            end = index + 1
            while end < len(lines) and lines[end].strip() != "```":
                end += 1
            if end == len(lines):
                raise SystemExit(f"README.md:{index + 1}: a lua block that never closes")
            found.append((heading, Example(index + 1, "\n".join(lines[index + 1:end]) + "\n", logs, until)))
            index = end
        index += 1
    return found


# ---- the resources the examples name ------------------------------------

def png(width, height, pixel):
    """An RGBA PNG whose pixel(x, y) gives each pixel, top row first."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def plist(body):
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>{body}</dict></plist>\n'


def sprite_sheet():
    """Two 16 x 16 frames side by side, "hero-1.png" and "hero-2.png"."""
    frames = "".join(
        f"<key>hero-{i + 1}.png</key><dict><key>frame</key><string>{{{{{16 * i},0}},{{16,16}}}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
        "<key>sourceSize</key><string>{16,16}</string></dict>" for i in range(2))
    return plist(f"<key>frames</key><dict>{frames}</dict><key>metadata</key><dict>"
                 "<key>format</key><integer>2</integer><key>textureFileName</key><string>hero.png</string></dict>")


def bitmap_font():
    """The digits 0 to 9, each a 10 x 16 cell of score.png."""
    chars = "".join(f"char id={48 + i} x={10 * i} y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=11 page=0\n"
                    for i in range(10))
    return ('info face="score" size=16\ncommon lineHeight=16 base=16 scaleW=100 scaleH=16 pages=1\n'
            'page id=0 file="score.png"\nchars count=10\n' + chars)


def particle_plist():
    reals = {"maxParticles": 60, "duration": -1, "particleLifespan": 1, "emissionRate": 40, "angle": 90,
             "angleVariance": 20, "speed": 60, "startParticleSize": 8, "finishParticleSize": 2,
             "startColorRed": 1, "startColorGreen": 0.5, "startColorBlue": 0.1, "startColorAlpha": 1,
             "finishColorAlpha": 0, "blendFuncSource": 770, "blendFuncDestination": 1}
    body = "".join(f"<key>{key}</key><real>{value}</real>" for key, value in reals.items())
    return plist(body + "<key>textureFileName</key><string>player.png</string>")


def particle_json():
    return ('{"img": "player.png", "max": 40, "d": -1, "mode": 0, "l": 1, "rate": 30, "a": 90, "av": 30,'
            ' "as": 50, "ss": 8, "es": 2, "scr": 1, "scg": 1, "scb": 1, "sca": 1, "eca": 0,'
            ' "bfs": 770, "bfd": 771}\n')


def tile_map():
    """An orthogonal map of 8 x 4 cells of 16 pixels, in CSV, of the two
    tiles of tiles.png, with one object."""
    cells = ",".join("1" if row == 3 else ("2" if (row + col) % 5 == 0 else "0") for row in range(4) for col in range(8))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.10" orientation="orthogonal" width="8" height="4" tilewidth="16" tileheight="16">\n'
            ' <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16">\n'
            '  <image source="tiles.png" width="32" height="16"/>\n'
            '  <tile id="0"><properties><property name="solid" value="true"/></properties></tile>\n'
            ' </tileset>\n'
            f' <layer name="ground" width="8" height="4"><data encoding="csv">{cells}</data></layer>\n'
            ' <objectgroup name="spawns"><object id="1" name="hero" x="16" y="32" width="16" height="16"/>'
            '</objectgroup>\n'
            '</map>\n')


def tone(path, seconds, hertz):
    rate = 22050
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * hertz * i / rate)))
                                 for i in range(int(rate * seconds))))


def cube():
    corners = [(x, y, z) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)]
    faces = ["1 2 4 3", "5 7 8 6", "1 5 6 2", "3 4 8 7", "1 3 7 5", "2 6 8 4"]
    return ("mtllib box.mtl\n" + "".join(f"v {x} {y} {z}\n" for x, y, z in corners) +
            "usemtl paint\n" + "".join(f"f {face}\n" for face in faces))


def write_resources(res, samples):
    os.makedirs(res)
    shutil.copy(os.path.join(samples, "hello", "res", "DejaVuSans.ttf"), res)
    shutil.copy(os.path.join(samples, "hello", "res", "square.png"), os.path.join(res, "player.png"))
    # The editor runtime's scene file of samples/studio, with its image.
    for name in ("walk.json", "square.png"):
        shutil.copy(os.path.join(samples, "studio", "res", name), res)
    two_tiles = png(32, 16, lambda x, y: (200, 80, 40, 255) if x < 16 else (40, 160, 80, 255))
    files = {
        "hero.png": two_tiles, "tiles.png": two_tiles, "hero.plist": sprite_sheet(),
        "score.png": png(100, 16, lambda x, y: (255, 255, 255, 255 if x % 10 < 8 else 0)),
        "score.fnt": bitmap_font(), "fire.plist": particle_plist(), "spark.json": particle_json(),
        "level.tmx": tile_map(), "box.obj": cube(), "box.mtl": "newmtl paint\nKd 0.9 0.5 0.2\n",
    }
    for name, content in files.items():
        with open(os.path.join(res, name), "wb" if isinstance(content, bytes) else "w") as out:
            out.write(content)
    tone(os.path.join(res, "jump.wav"), 0.2, 660)
    tone(os.path.join(res, "theme.wav"), 1.0, 220)


# ---- runs ---------------------------------------------------------------

def error_lines(output, allowed):
    return [line for line in output.split("\n")
            if (line.startswith("error:") or "[LUA ERROR]" in line) and not any(text in line for text in allowed)]


def run_project(app, project, home):
    env = dict(os.environ, XDG_DATA_HOME=home)
    done = subprocess.run([app, "--frames", str(FRAMES), project], env=env, capture_output=True, text=True,
                          timeout=120)
    return done.returncode, done.stdout + done.stderr


def run_beside_servers(serve, app, project, home, until):
    """The block beside the loopback servers, until it logged every text
    of `until`: the servers' addresses are known only inside serve's run,
    so this script is what it starts, to put them into the block and then
    become duroz-app."""
    env = dict(os.environ, XDG_DATA_HOME=home)
    command = [serve, sys.executable, os.path.abspath(__file__), "--with-servers", project,
               app, "--frames", str(NETWORK_FRAMES), project]
    # A session of its own, so that stopping it stops duroz-app too.
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               start_new_session=True)
    output = []
    waiting = set(until)
    try:
        for line in process.stdout:
            output.append(line)
            waiting = {text for text in waiting if text not in line}
            if not waiting:
                break
    finally:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()
        process.stdout.close()
    return (0 if not waiting else 1), "".join(output)


def with_servers(project, command):
    engine = os.path.join(project, "src", "engine.lua")
    with open(engine) as source:
        code = source.read()
    for placeholder, variable in PLACEHOLDERS.items():
        code = code.replace(placeholder, os.environ[variable])
    with open(engine, "w") as out:
        out.write(code)
    sys.stdout.flush()
    os.execv(command[0], command)


def check(what, status, output, logs, allowed_status=(0,)):
    faults = []
    if status not in allowed_status:
        faults.append(f"ended with status {status}")
    faults += [f"logged an error line: {line}" for line in error_lines(output, logs)]
    faults += [f"never logged {text!r}" for text in logs if text not in output]
    if faults:
        print(f"{what}:\n  " + "\n  ".join(faults) + "\n--- its log ---\n" + output)
    return not faults


def main(readme, samples, app, serve):
    with open(readme) as text:
        found = examples_of(text.read())
    failures = []
    if not found or found[0][0] != "A first game":
        failures.append("the first lua block of the README is not under \"## A first game\"")
    with open(readme) as text:
        readme_text = text.read()
    for sample in sorted(os.listdir(samples)):
        if f"samples/{sample}" not in readme_text:
            failures.append(f"samples/{sample} is not named in the README")

    scratch = tempfile.mkdtemp(prefix="readme-examples-")
    try:
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        for index, (_, example) in enumerate(found):
            project = os.path.join(scratch, f"example-{index}")
            os.makedirs(os.path.join(project, "src"))
            write_resources(os.path.join(project, "res"), samples)
            with open(os.path.join(project, "config.json"), "w") as out:
                out.write('{"init_cfg": {"name": "mygame", "width": 480, "height": 320, "isLandscape": true}}\n')
            with open(os.path.join(project, "src", "engine.lua"), "w") as out:
                out.write(example.code)
            if example.until:
                status, output = run_beside_servers(serve, app, project, home, example.until)
                ok = check(example.name(), status, output, example.until + example.logs)
            else:
                status, output = run_project(app, project, home)
                ok = check(example.name(), status, output, example.logs,
                           (0, 1) if error_lines(output, []) and example.logs else (0,))
            if not ok:
                failures.append(example.name())
        for sample in sorted(os.listdir(samples)):
            status, output = run_project(app, os.path.join(samples, sample), home)
            if not check(f"samples/{sample}", status, output, []):
                failures.append(f"samples/{sample}")
    finally:
        shutil.rmtree(scratch)
    print(f"{len(found)} examples and {len(os.listdir(samples))} samples run")
    if failures:
        print("failed: " + ", ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) > 3 and sys.argv[1] == "--with-servers":
        with_servers(sys.argv[2], sys.argv[3:])
    if len(sys.argv) != 5:
        raise SystemExit("usage: readme_examples.py README.md SAMPLES_DIR DUROZ_APP LOOPBACK_SERVE")
    sys.exit(main(*sys.argv[1:]))

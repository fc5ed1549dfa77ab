#!/usr/bin/env python3
"""Peak memory of a headless game whose promotion server names huge pictures.

Method: a local HTTP server serves the three promotion documents, each of N records, every
record naming a picture of its own address; the pictures are one PNG of W x H pixels (a
solid colour: a few kilobytes on the wire, W * H * 4 bytes decoded). Each binary runs
`--headless --scene MainMenu --script WAIT --config SETTINGS --data-dir FRESH`, long enough
for every document and picture to arrive, and its peak resident memory (ru_maxrss of the
child) is printed in MB, with a run naming no documents as the base. Pass the binary before
a change first; each must sit in its build or install tree (it finds its data beside itself).
Keep N small for a binary that keeps whole pictures: it needs about N * 3 * W * H * 4 bytes.

  bench/promo-memory.py [--records N] [--size WxH] [--wait SECONDS] BINARY [BINARY...]
"""
import argparse
import http.server
import json
import os
import struct
import subprocess
import sys
import tempfile
import threading
import zlib


def solid_png(w, h):
    row = b"\x00" + b"\x40\x80\x20\xff" * w
    packed = zlib.compressobj(9)
    data = b"".join(packed.compress(row) for _ in range(h)) + packed.flush()

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", data) + chunk(b"IEND", b""))


def documents(base, n):
    icons, banners, offers = [], [], []
    for i in range(n):
        pic = lambda kind: f"{base}/{kind}/{i}.png"
        icons.append({"packageName": f"com.maker.icon{i}", "priority": i, "imageAdress": pic("icon"), "refreshTime": 3})
        banners.append({"packageName": f"com.maker.banner{i}", "priority": i, "PortraitBANimageAdress": pic("banner"),
                        "LandscapeBANimageAdress": pic("banner"), "refreshTime": 3})
        offers.append({"packageName": f"com.maker.offer{i}", "priority": i, "skipTime": 3,
                       "PortraitCPimageAdress": pic("offer"), "LandscapeCPimageAdress": pic("offer"),
                       "description": f"offer {i}"})
    return {"/CustomMoreGames.json": json.dumps(icons), "/CustomBanner.json": json.dumps(banners),
            "/CustomCP.json": json.dumps(offers)}


def serve(docs, picture):
    """Serves `docs` (filled in once the address is known) and `picture` for any .png."""
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if self.path in docs:
                body = docs[self.path].encode()
            elif self.path.endswith(".png"):
                body = picture
            else:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def run(binary, script, settings, data):
    """Exit code, peak resident MB and the trace of one headless run."""
    proc = subprocess.Popen([binary, "--headless", "--scene", "MainMenu", "--script", script, "--config", settings,
                             "--data-dir", data], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    proc.stdout.close()
    return proc.returncode, usage.ru_maxrss / 1024, out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--records", type=int, default=100)
    ap.add_argument("--size", default="4096x4096")
    ap.add_argument("--wait", type=float, default=300)
    ap.add_argument("binaries", nargs="+")
    args = ap.parse_args()
    w, h = (int(v) for v in args.size.split("x"))
    picture = solid_png(w, h)
    docs = {}
    server = serve(docs, picture)
    base = f"http://127.0.0.1:{server.server_address[1]}"
    docs.update(documents(base, args.records))
    with tempfile.TemporaryDirectory(prefix="sunnyward-promo-memory-") as tmp:
        script = os.path.join(tmp, "wait.txt")
        with open(script, "w") as f:
            f.write(f"wait {args.wait}\n")

        def settings_file(name, promo):
            path = os.path.join(tmp, name)
            cross = {"customCp": base + "/CustomCP.json", "customBanner": base + "/CustomBanner.json",
                     "customMoreGames": base + "/CustomMoreGames.json"} if promo else {}
            with open(path, "w") as f:
                json.dump({"ads": {"bannerId": "promo-memory-banner", "simulation": {"banner": {"fill": False}}},
                           "crossPromo": cross}, f)
            return path

        runs = (("no promotion", settings_file("none.json", False)), ("promotion", settings_file("promo.json", True)))
        print(f"{args.records} records of {w} x {h} in each document ({len(picture)} bytes a picture), "
              f"{os.cpu_count()} cores", file=sys.stderr)
        for n, binary in enumerate(args.binaries):
            figures = []
            for label, settings in runs:
                code, mb, trace = run(binary, script, settings, os.path.join(tmp, f"data-{n}-{len(figures)}"))
                shown = sum(1 for line in trace.splitlines() if "RemoteAds: picture of" in line)
                figures.append(f"{label} {mb:.1f} MB (exit {code}, {shown} pictures refused)")
            print(f"{binary}: " + "; ".join(figures))
    server.shutdown()


if __name__ == "__main__":
    main()

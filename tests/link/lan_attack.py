#!/usr/bin/python3
"""Measures a running Pelorn against other devices on the network (not run by ctest).

Usage, as root, in a network namespace of its own with a private session bus:
    unshare -n sh -c 'ip link set lo up && dbus-run-session -- \
        python3 tests/link/lan_attack.py path/to/pelorn [ATTACK...]'

Starts PELORN with an empty home (approval on, as by default), approves 127.0.0.1 as the phone
over D-Bus, runs each attack from other loopback addresses and prints one line per attack with
what it measured: RSS of Pelorn, the phone's ping->pong times, log bytes, what the phone saw.
"""
import asyncio
import os
import shutil
import socket
import ssl
import statistics
import subprocess
import sys
import tempfile
import time

import websockets

URL = "wss://127.0.0.1:9876"


def context():
    c = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    c.check_hostname = False
    c.verify_mode = ssl.CERT_NONE
    return c


async def connect(source="127.0.0.1", rcvbuf=None, **kwargs):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if rcvbuf:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, rcvbuf)
    sock.bind((source, 0))
    sock.setblocking(False)
    await asyncio.wait_for(asyncio.get_running_loop().sock_connect(sock, ("127.0.0.1", 9876)), 10)
    return await asyncio.wait_for(
        websockets.connect(URL, sock=sock, ssl=context(), server_hostname="pelorn",
                           compression=None, ping_interval=None, max_size=None, close_timeout=2,
                           **kwargs), 15)


class Pelorn:
    def __init__(self, binary):
        self.home = tempfile.mkdtemp(prefix="pelorn-attack-")
        env = dict(os.environ, HOME=self.home, QT_QPA_PLATFORM="offscreen",
                   XDG_CONFIG_HOME=self.home + "/config", XDG_DATA_HOME=self.home + "/data",
                   XDG_CACHE_HOME=self.home + "/cache", XDG_PICTURES_DIR=self.home + "/pics",
                   # Freed memory is given back at once: RSS shows what is held.
                   ASAN_OPTIONS="detect_leaks=0:quarantine_size_mb=0:"
                                "thread_local_quarantine_size_kb=0")
        self.log = open(self.home + "/log", "wb")
        self.process = subprocess.Popen([binary], env=env, stdout=self.log,
                                        stderr=subprocess.DEVNULL)

    def rss_mb(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return 0

    def cpu_seconds(self):
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def log_bytes(self):
        self.log.flush()
        return os.path.getsize(self.home + "/log")

    def log_text(self):
        with open(self.home + "/log", "rb") as f:
            return f.read()

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.home, ignore_errors=True)


async def phone_pings(seconds, interval=0.1):
    """The approved phone pings for a while: its ping->pong times in ms, or the failure."""
    try:
        ws = await connect()
    except Exception as error:  # noqa: BLE001
        return f"phone could not connect: {type(error).__name__} {getattr(error, 'code', '')}"
    times = []
    end = time.monotonic() + seconds
    try:
        while time.monotonic() < end:
            start = time.monotonic()
            await ws.send('{"type":"ping"}')
            while (await asyncio.wait_for(ws.recv(), 30)) != '{"type":"pong"}':
                pass
            times.append((time.monotonic() - start) * 1000)
            await asyncio.sleep(interval)
    except websockets.ConnectionClosed as closed:
        return f"phone closed with {closed.code} after {len(times)} pongs"
    except asyncio.TimeoutError:
        return f"phone: no pong in 30 s after {len(times)} pongs"
    await ws.close()
    times.sort()
    return (f"phone pong ms median {statistics.median(times):.1f} "
            f"p99 {times[int(len(times) * 0.99) - 1]:.1f} max {times[-1]:.1f} (n={len(times)})")


async def hold(source, count):
    held = []
    for _ in range(count):
        try:
            held.append(await connect(source))
        except Exception:  # noqa: BLE001
            pass
    return held


async def unfinished(ws, size):
    async def pieces():
        piece = 1024 * 1024
        for _ in range(size // piece - 1):
            yield "x" * piece
        await asyncio.Future()
    try:
        await ws.send(pieces())
    except websockets.ConnectionClosed:
        pass


async def attack_slots(p):
    held = await hold("127.0.0.2", 16)
    await asyncio.sleep(1)
    result = await phone_pings(2)
    for ws in held:
        await ws.close()
    return f"16 waiting from one address: {result}"


async def attack_handshakes(p):
    idle = []
    for a in range(16):
        for _ in range(4):
            s = socket.socket()
            s.bind((f"127.0.0.{2 + a}", 0))
            s.connect(("127.0.0.1", 9876))
            idle.append(s)
    await asyncio.sleep(1)
    result = await phone_pings(2)
    for s in idle:
        s.close()
    return f"16 addresses x 4 idle sockets: {result}"


async def attack_memory(p):
    before = p.rss_mb()
    streams = []
    peak = before

    async def one(a):
        try:
            ws = await connect(f"127.0.0.{2 + a}")
            streams.append(ws)
            await unfinished(ws, 32 * 1024 * 1024)
        except Exception:  # noqa: BLE001
            pass
    tasks = [asyncio.ensure_future(one(a)) for a in range(15)]
    end = time.monotonic() + 20
    while time.monotonic() < end:
        await asyncio.sleep(0.5)
        peak = max(peak, p.rss_mb())
    for t in tasks:
        t.cancel()
    for ws in streams:
        ws.transport.abort()
    return f"15 waiting, unfinished 32 MiB each: RSS {before:.0f} -> peak {peak:.0f} MB"


async def attack_pingflood(p):
    before = p.rss_mb()
    ws = await connect("127.0.0.2", rcvbuf=4096, max_queue=1, read_limit=4096)
    peak = before
    sent = 0
    t0 = time.monotonic()
    seconds = int(os.environ.get("FLOOD_SECONDS", "60"))
    end = t0 + seconds
    closed = f"still open after {seconds} s"
    # Masked with a zero key, many pings per write: as fast as the desktop takes them.
    frame = b"\x81\x8f\x00\x00\x00\x00" + b'{"type":"ping"}'
    batch = frame * 1000
    while time.monotonic() < end:
        if ws.transport.is_closing() or ws.closed:
            closed = f"cut off after {time.monotonic() - t0:.0f} s"
            break
        if ws.transport.get_write_buffer_size() < 256 * 1024:
            ws.transport.write(batch)
            sent += 1000
        await asyncio.sleep(0.001)
        peak = max(peak, p.rss_mb())
    peak = max(peak, p.rss_mb())
    ws.transport.abort()
    return (f"ping flood, pongs never read: RSS {before:.0f} -> peak {peak:.0f} MB, "
            f"{sent} pings written, {closed}")


async def attack_cpu(p):
    stop = asyncio.get_running_loop().create_future()

    async def streamer(a):
        while not stop.done():
            try:
                ws = await connect(f"127.0.0.{2 + a}")
                await asyncio.wait([asyncio.ensure_future(unfinished(ws, 32 * 1024 * 1024)),
                                    stop], return_when=asyncio.FIRST_COMPLETED)
                ws.transport.abort()
            except Exception:  # noqa: BLE001
                await asyncio.sleep(0.05)
    tasks = [asyncio.ensure_future(streamer(a)) for a in range(4)]
    await asyncio.sleep(2)
    cpu0 = p.cpu_seconds()
    t0 = time.monotonic()
    result = await phone_pings(20)
    cpu = (p.cpu_seconds() - cpu0) / (time.monotonic() - t0) * 100
    stop.set_result(None)
    await asyncio.gather(*tasks, return_exceptions=True)
    return f"4 waiting streaming 32 MiB: Pelorn CPU {cpu:.0f} %, {result}"


async def attack_cpu_small(p):
    stop = asyncio.get_running_loop().create_future()
    message = ('{"type":"notification_posted","id":"x","appName":"A","appPackage":"a",'
               '"title":"T","timestamp":1,"text":"' + "s" * (60 * 1024) + '"}')

    async def streamer(a):
        while not stop.done():
            try:
                ws = await connect(f"127.0.0.{2 + a}")
                while not stop.done():
                    await ws.send(message)
                    # The phone shares this event loop: it must get its turn.
                    await asyncio.sleep(0)
            except Exception:  # noqa: BLE001
                await asyncio.sleep(0.05)
    tasks = [asyncio.ensure_future(streamer(a)) for a in range(4)]
    await asyncio.sleep(2)
    cpu0 = p.cpu_seconds()
    t0 = time.monotonic()
    result = await phone_pings(20)
    cpu = (p.cpu_seconds() - cpu0) / (time.monotonic() - t0) * 100
    stop.set_result(None)
    for t in tasks:
        t.cancel()
    return f"4 waiting streaming 60 KiB messages: Pelorn CPU {cpu:.0f} %, {result}"


async def attack_quiet(p):
    cpu0 = p.cpu_seconds()
    t0 = time.monotonic()
    result = await phone_pings(10)
    cpu = (p.cpu_seconds() - cpu0) / (time.monotonic() - t0) * 100
    return f"no attack: Pelorn CPU {cpu:.0f} %, {result}"


async def attack_log(p):
    before = p.log_bytes()
    ws = await connect("127.0.0.2")
    message = ('{"type":"notification_posted","id":"x","appName":"A","appPackage":"a",'
               '"title":"T","timestamp":1,"text":"' + "s" * 900 + '"}')
    end = time.monotonic() + 15
    sent = 0
    try:
        while time.monotonic() < end:
            await ws.send(message)
            sent += 1
    except websockets.ConnectionClosed:
        pass
    await ws.close()
    await asyncio.sleep(1)
    return f"waiting device, 1 KiB messages for 15 s ({sent} sent): log +{p.log_bytes() - before} bytes"


async def attack_origin(p):
    raw = socket.create_connection(("127.0.0.1", 9876))
    tls = context().wrap_socket(raw, server_hostname="pelorn")
    tls.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                b"Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                b"Sec-WebSocket-Version: 13\r\nOrigin: http://evil.example\r\n\r\n")
    tls.settimeout(10)
    head = b""
    try:
        while b"\r\n\r\n" not in head:
            chunk = tls.recv(4096)
            if not chunk:
                break
            head += chunk
    except OSError:
        pass
    tls.close()
    status = head.split(b"\r\n", 1)[0].decode(errors="replace")
    cors = [line.decode() for line in head.split(b"\r\n") if line.lower().startswith(b"access-control-allow-origin")]
    return f"handshake with Origin: {status!r}, CORS: {cors}"


async def attack_close_reason(p):
    ws = await connect()
    await ws.close(code=1002, reason="\x1b[2J\nFAKE: Device at 10.0.0.9 approved")
    await asyncio.sleep(1)
    lines = [line for line in p.log_text().split(b"\n") if b"FAKE" in line]
    return f"close reason with ESC and newline: log lines {lines!r}"


ATTACKS = {
    "quiet": attack_quiet, "slots": attack_slots, "handshakes": attack_handshakes,
    "memory": attack_memory, "pingflood": attack_pingflood, "cpu": attack_cpu, "cpu64": attack_cpu_small,
    "log": attack_log, "origin": attack_origin, "close": attack_close_reason,
}


async def main():
    binary = sys.argv[1]
    names = sys.argv[2:] or list(ATTACKS)
    for name in names:
        p = Pelorn(binary)
        try:
            for _ in range(300):
                await asyncio.sleep(0.1)
                if b"listening on port" in p.log_text():
                    break
            subprocess.run(["dbus-send", "--session", "--dest=app.pelorn.Pelorn",
                            "--type=method_call", "--print-reply", "/app/pelorn/Pelorn",
                            "app.pelorn.Pelorn.ApprovePeer", "string:127.0.0.1"],
                           stdout=subprocess.DEVNULL, check=False)
            await asyncio.sleep(1)
            print(f"{name}: {await ATTACKS[name](p)}", flush=True)
        finally:
            p.stop()


if __name__ == "__main__":
    asyncio.run(main())

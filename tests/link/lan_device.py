#!/usr/bin/python3
"""Another device on the local network, with an independent WebSocket client: opens COUNT
connections from the source address SOURCE and does one thing on each.

Usage: lan_device.py URL SOURCE COUNT ACTION [ARGUMENT...]

Actions:
  hold              keeps the connection open and says nothing
  ping              sends one ping, prints "pong K" when the answer comes
  send SIZE         sends one message of SIZE bytes (a notification with a long text)
  sendmany SIZE N   sends N such messages
  unfinished SIZE   starts a message of SIZE bytes, sends all but its last byte and waits
  deaf              never reads what the desktop sends (a tiny receive buffer, no queue)
  pingflood COUNT   sends COUNT pings as fast as it can and never reads the pongs
  close CODE REASON closes with that code and reason (\\n and \\e in REASON are expanded)

Prints "open K" as connection K (from 0) is open, "refused K" when it never opens, and
"closed K CODE" when it ends (1006: without a close frame). Runs until its standard input
ends, then closes what is left and exits.
"""
import asyncio
import socket
import ssl
import sys
from urllib.parse import urlparse

import websockets


def say(*words):
    print(*words, flush=True)


async def connect(url, source, deaf):
    parsed = urlparse(url)
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if deaf:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    sock.bind((source, 0))
    sock.setblocking(False)
    await asyncio.get_running_loop().sock_connect(sock, (parsed.hostname, parsed.port))
    context = None
    hostname = None
    if parsed.scheme == "wss":
        # The desktop's identity is self-signed.
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
        hostname = "pelorn"
    return await websockets.connect(url, sock=sock, ssl=context, server_hostname=hostname,
                                    compression=None, ping_interval=None, max_size=None,
                                    close_timeout=5, max_queue=1 if deaf else 32,
                                    read_limit=4096 if deaf else 2 ** 16)


def notification(size):
    head = '{"type":"notification_posted","id":"big","appName":"A","appPackage":"a",' \
           '"title":"T","timestamp":1,"text":"'
    tail = '"}'
    return head + "x" * max(0, size - len(head) - len(tail)) + tail


async def unfinished(ws, size):
    async def pieces():
        sent = 0
        piece = 1024 * 1024
        while sent < size - 1:
            n = min(piece, size - 1 - sent)
            yield "x" * n
            sent += n
        await asyncio.Future()  # the last byte never comes
    try:
        await ws.send(pieces())
    except websockets.ConnectionClosed:
        pass


async def pingflood(ws, count):
    # As fast as it can: the desktop's answers pile up unread.
    try:
        for _ in range(count):
            await ws.send('{"type":"ping"}')
    except websockets.ConnectionClosed:
        pass


async def one(k, url, source, action, args, stop, opened):
    deaf = action in ("deaf", "pingflood")
    try:
        ws = await connect(url, source, deaf)
    except Exception as error:  # noqa: BLE001 - any failure to open counts as refused
        say("refused", k, type(error).__name__)
        opened.set_result(None)
        return
    say("open", k)
    opened.set_result(None)
    try:
        if action == "ping":
            await ws.send('{"type":"ping"}')
            if await ws.recv() == '{"type":"pong"}':
                say("pong", k)
        elif action == "send":
            await ws.send(notification(int(args[0])))
        elif action == "sendmany":
            message = notification(int(args[0]))
            for _ in range(int(args[1])):
                await ws.send(message)
        elif action == "unfinished":
            asyncio.ensure_future(unfinished(ws, int(args[0])))
        elif action == "pingflood":
            asyncio.ensure_future(pingflood(ws, int(args[0])))
        elif action == "close":
            reason = args[1].replace("\\n", "\n").replace("\\e", "\x1b")
            await ws.close(code=int(args[0]), reason=reason)
        if not deaf:
            # Reading lets the client see the desktop's close frame.
            async def drain():
                try:
                    async for _ in ws:
                        pass
                except websockets.ConnectionClosed:
                    pass
            asyncio.ensure_future(drain())
        done, _ = await asyncio.wait([asyncio.ensure_future(ws.wait_closed()), stop],
                                     return_when=asyncio.FIRST_COMPLETED)
        if ws.closed:
            say("closed", k, ws.close_code)
        else:
            await ws.close()
    except websockets.ConnectionClosed:
        say("closed", k, ws.close_code)


async def main():
    url, source, count, action = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    args = sys.argv[5:]
    loop = asyncio.get_running_loop()
    stop = loop.create_future()
    # The harness closes our standard input when we are to go.
    reader = asyncio.StreamReader()
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)

    async def watch_input():
        await reader.read()
        if not stop.done():
            stop.set_result(None)
    asyncio.ensure_future(watch_input())
    # One after another: the desktop sees them in this order.
    tasks = []
    for k in range(count):
        opened = loop.create_future()
        tasks.append(asyncio.ensure_future(one(k, url, source, action, args, stop, opened)))
        await opened
    await asyncio.gather(*tasks)
    say("done")


if __name__ == "__main__":
    asyncio.run(main())

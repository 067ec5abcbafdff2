#!/usr/bin/python3
"""Plays one or two phones against the desktop with an independent WebSocket client.

Usage: phone_client.py URL CASE. Prints "SEND <type>" when the harness is to send a message of
that type to every phone, "OK" at the end; exits non-zero with the reason on a failure.
"""
import asyncio
import ssl
import sys

import websockets

MAX_MESSAGE = 32 * 1024 * 1024


def check(condition, what):
    if not condition:
        raise AssertionError(what)


async def connect(url):
    context = None
    if url.startswith("wss:"):
        # The desktop's identity is self-signed.
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
    return await websockets.connect(url, ssl=context, compression=None, ping_interval=None,
                                    max_size=None, close_timeout=10)


async def receive(ws):
    return await asyncio.wait_for(ws.recv(), 20)


def ask_send(kind):
    print("SEND " + kind, flush=True)


async def ping_and_broadcast(url):
    a = await connect(url)
    b = await connect(url)
    await a.send('{"type":"ping"}')
    check(await receive(a) == '{"type":"pong"}', "pong on the asking connection")
    ask_send("find_phone")
    # Were the pong broadcast, it would be b's first message.
    check(await receive(b) == '{"type":"find_phone"}', "b: broadcast, and no foreign pong")
    check(await receive(a) == '{"type":"find_phone"}', "a: broadcast")
    await b.send('{"type":"ping"}')
    check(await receive(b) == '{"type":"pong"}', "pong on b")
    await a.close()
    await b.close()


async def binary(url):
    a = await connect(url)
    await a.send(b'{"type":"battery_status","batteryLevel":42,"isCharging":true}')
    await a.send(b"\xff\xfe{}")
    await a.send(b'{"type":"ping"}')
    check(await receive(a) == '{"type":"pong"}', "binary ping answered")
    ask_send("find_phone")
    check(await receive(a) == '{"type":"find_phone"}', "broadcast")
    await a.close()


async def close(url):
    a = await connect(url)
    await a.send('{"type":"ping"}')
    check(await receive(a) == '{"type":"pong"}', "connection works")
    await a.close()
    # 1006 would mean that the desktop never answered our close frame.
    check(a.close_code == 1000, "close frame answered, got %s" % a.close_code)


async def too_big(url):
    a = await connect(url)
    try:
        await a.send("x" * (MAX_MESSAGE + 1))
    except websockets.ConnectionClosed:
        pass
    await asyncio.wait_for(a.wait_closed(), 30)
    check(a.close_code == 1009, "message too big, got %s" % a.close_code)


CASES = {
    "ping-and-broadcast": ping_and_broadcast,
    "binary": binary,
    "close": close,
    "too-big": too_big,
}


def main():
    url, case = sys.argv[1], sys.argv[2]
    try:
        asyncio.run(CASES[case](url))
    except Exception as error:  # the harness shows the reason
        print("FAIL %s: %r" % (case, error), flush=True)
        return 1
    print("OK", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

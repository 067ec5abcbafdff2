#!/usr/bin/python3
"""A stand-in for bluetoothd on a private system bus.

It owns org.bluez and exposes one adapter (/org/bluez/hci0) with a GATT manager and an
advertising manager, two connected phones bonded with it (A and B) and a stranger in range
that is not (C, connected only with --mode=stranger). Like bluetoothd it reads the application's
objects with GetManagedObjects while RegisterApplication is still pending, and reads the
advertisement's properties while RegisterAdvertisement is pending.

With --mode=quiet it only accepts the registrations. With --mode=full, once the application
and the advertisement are registered it plays two phones: it enables notifications on RX,
reads the device id, writes a "ping" and a "notification_posted" frame in small chunks from
both phones at once, expects a framed {"type":"pong"} back as RX notifications, and checks
that a phone that disconnects in the middle of a frame does not spoil its next frame. It then
prints "scenario-done" and takes commands on standard input: power-off, power-on, restart
(leave the bus and come back), disconnect A|B and connect A|B (the phone's Connected
property; like bluetoothd with a bonded phone, no StopNotify or StartNotify follows),
ping A|B|C (prints "pong N" once the N-th pong has arrived), bond C (C pairs and bonds),
quit.

With --mode=stranger only C is connected. Once the application and the advertisement are
registered, C enables notifications on RX, reads the device id (anyone may) and writes a
"notification_posted" frame, which must be refused with NotAuthorized; it then prints
"stranger-refused" and takes commands as above.

Progress goes to standard output one line at a time; every failed check prints a line that
starts with "FAIL" and makes the exit status 1.
"""

import argparse
import json
import os
import struct
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

SERVICE_UUID = "7b2c8e5a-9f1d-4a3b-b6c7-d8e9f0a1b2c3"
TX_UUID = "7b2c8e5b-9f1d-4a3b-b6c7-d8e9f0a1b2c3"
RX_UUID = "7b2c8e5c-9f1d-4a3b-b6c7-d8e9f0a1b2c3"
DEVICE_ID_UUID = "7b2c8e5d-9f1d-4a3b-b6c7-d8e9f0a1b2c3"

OBJECT_MANAGER = "org.freedesktop.DBus.ObjectManager"
PROPERTIES = "org.freedesktop.DBus.Properties"
ADAPTER = "org.bluez.Adapter1"
DEVICE = "org.bluez.Device1"
GATT_MANAGER = "org.bluez.GattManager1"
ADVERTISING_MANAGER = "org.bluez.LEAdvertisingManager1"
GATT_SERVICE = "org.bluez.GattService1"
GATT_CHARACTERISTIC = "org.bluez.GattCharacteristic1"
ADVERTISEMENT = "org.bluez.LEAdvertisement1"

ADAPTER_PATH = "/org/bluez/hci0"
PHONE_A = ADAPTER_PATH + "/dev_AA_AA_AA_AA_AA_01"
PHONE_B = ADAPTER_PATH + "/dev_BB_BB_BB_BB_BB_02"
STRANGER = ADAPTER_PATH + "/dev_CC_CC_CC_CC_CC_03"

failures = []


def say(line):
    print(line, flush=True)


def fail(reason):
    failures.append(reason)
    say("FAIL " + reason)


def check(condition, reason):
    if not condition:
        fail(reason)
    return condition


def frame(payload):
    return struct.pack(">I", len(payload)) + payload


def split_frames(data):
    """The complete payloads in a stream of frames."""
    payloads = []
    while len(data) >= 4:
        (length,) = struct.unpack(">I", data[:4])
        if len(data) < 4 + length:
            break
        payloads.append(data[4:4 + length])
        data = data[4 + length:]
    return payloads


def chunks(data, size):
    return [data[i:i + size] for i in range(0, len(data), size)]


class AccessDenied(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.AccessDenied"


class Failed(dbus.DBusException):
    _dbus_error_name = "org.bluez.Error.Failed"


class AlreadyExists(dbus.DBusException):
    _dbus_error_name = "org.bluez.Error.AlreadyExists"


class DoesNotExist(dbus.DBusException):
    _dbus_error_name = "org.bluez.Error.DoesNotExist"


class PropertiesObject(dbus.service.Object):
    """An object with org.freedesktop.DBus.Properties over a dict per interface."""

    def __init__(self, bus, path, properties):
        super().__init__(bus, path)
        self.path = path
        self.properties = properties

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.properties[interface][name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties.get(interface, {})

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    def change(self, interface, name, value):
        self.properties[interface][name] = value
        self.PropertiesChanged(interface, {name: value}, dbus.Array([], signature="s"))


class Device(PropertiesObject):
    def __init__(self, bus, path, address, connected=True, bonded=True):
        super().__init__(bus, path, {
            DEVICE: {"Address": address, "Adapter": dbus.ObjectPath(ADAPTER_PATH),
                     "Connected": connected, "Paired": bonded, "Trusted": bonded,
                     "Bonded": bonded},
        })


class Adapter(PropertiesObject):
    def __init__(self, bus, bluez, powered):
        super().__init__(bus, ADAPTER_PATH, {
            ADAPTER: {"Address": "00:11:22:33:44:55", "Name": "fake", "Powered": powered},
            GATT_MANAGER: {},
            ADVERTISING_MANAGER: {},
        })
        self.bus = bus
        self.bluez = bluez

    @dbus.service.method(GATT_MANAGER, in_signature="oa{sv}", sender_keyword="sender",
                         async_callbacks=("ok", "error"))
    def RegisterApplication(self, path, options, sender, ok, error):
        key = (sender, str(path))
        if key in self.bluez.applications:
            error(AlreadyExists("application already registered"))
            return
        self.bluez.applications.add(key)
        # bluetoothd reads the tree before it answers; a client that waits for the answer
        # on the thread that serves the tree never gets one.
        application = self.bus.get_object(sender, path, introspect=False)

        def objects_read(objects):
            if self.bluez.accept_application(sender, objects):
                ok()
            else:
                self.bluez.applications.discard(key)
                error(Failed("application rejected"))

        def read_failed(exception):
            fail("GetManagedObjects on the application failed: %s" % exception)
            self.bluez.applications.discard(key)
            error(Failed("could not read the application"))

        application.GetManagedObjects(dbus_interface=OBJECT_MANAGER,
                                      reply_handler=objects_read, error_handler=read_failed,
                                      timeout=10)

    @dbus.service.method(GATT_MANAGER, in_signature="o", sender_keyword="sender")
    def UnregisterApplication(self, path, sender):
        if (sender, str(path)) not in self.bluez.applications:
            raise DoesNotExist("no such application")
        self.bluez.applications.discard((sender, str(path)))
        say("unregistered-app")

    @dbus.service.method(ADVERTISING_MANAGER, in_signature="oa{sv}", sender_keyword="sender",
                         async_callbacks=("ok", "error"))
    def RegisterAdvertisement(self, path, options, sender, ok, error):
        key = (sender, str(path))
        if key in self.bluez.advertisements:
            error(AlreadyExists("advertisement already registered"))
            return
        advertisement = self.bus.get_object(sender, path, introspect=False)

        def read(properties):
            uuids = [str(u).lower() for u in properties.get("ServiceUUIDs", [])]
            good = check(properties.get("Type") == "peripheral", "advertisement type") \
                and check(uuids == [SERVICE_UUID], "advertised UUIDs %r" % uuids) \
                and check(len(properties.get("LocalName", "")) > 0, "no local name")
            if not good:
                error(Failed("advertisement rejected"))
                return
            self.bluez.advertisements.add(key)
            say("advertising " + str(properties["LocalName"]))
            ok()
            self.bluez.advertising_started()

        def read_failed(exception):
            fail("reading the advertisement failed: %s" % exception)
            error(Failed("could not read the advertisement"))

        advertisement.GetAll(ADVERTISEMENT, dbus_interface=PROPERTIES, reply_handler=read,
                             error_handler=read_failed, timeout=10)

    @dbus.service.method(ADVERTISING_MANAGER, in_signature="o", sender_keyword="sender")
    def UnregisterAdvertisement(self, path, sender):
        if (sender, str(path)) not in self.bluez.advertisements:
            raise DoesNotExist("no such advertisement")
        self.bluez.advertisements.discard((sender, str(path)))
        say("unregistered-advertisement")


class Root(dbus.service.Object):
    def __init__(self, bus, bluez):
        super().__init__(bus, "/")
        self.bluez = bluez

    @dbus.service.method(OBJECT_MANAGER, out_signature="a{oa{sa{sv}}}")
    def GetManagedObjects(self):
        if self.bluez.mode == "denied":
            raise AccessDenied("not allowed to talk to BlueZ")
        return {o.path: o.properties for o in self.bluez.objects()}

    @dbus.service.signal(OBJECT_MANAGER, signature="oa{sa{sv}}")
    def InterfacesAdded(self, path, interfaces):
        pass

    @dbus.service.signal(OBJECT_MANAGER, signature="oas")
    def InterfacesRemoved(self, path, interfaces):
        pass


def run(steps):
    """Drives a generator whose yields are asynchronous operations op(ok, error)."""

    def resume(value=None, exception=None):
        try:
            operation = steps.throw(exception) if exception else steps.send(value)
        except StopIteration:
            return
        except Exception as e:  # a broken step must not hang the test
            fail("scenario stopped: %r" % e)
            return
        operation(lambda *result: resume(result[0] if len(result) == 1 else None),
                  lambda e: resume(exception=e))

    resume()


def call(method, *args):
    return lambda ok, error: method(*args, dbus_interface=GATT_CHARACTERISTIC,
                                    reply_handler=ok, error_handler=error, timeout=10)


class FakeBluez:
    def __init__(self, bus, mode, device_id):
        self.bus = bus
        self.mode = mode
        self.device_id = device_id
        self.root = Root(bus, self)
        self.adapter = Adapter(bus, self, mode != "powered-off") if mode != "no-adapter" \
            else None
        stranger = mode == "stranger"
        self.phones = [Device(bus, PHONE_A, "AA:AA:AA:AA:AA:01", connected=not stranger),
                       Device(bus, PHONE_B, "BB:BB:BB:BB:BB:02", connected=not stranger),
                       Device(bus, STRANGER, "CC:CC:CC:CC:CC:03", connected=stranger,
                              bonded=False)] if self.adapter else []
        self.registrations = 0
        self.applications = set()    # (sender, path)
        self.advertisements = set()  # (sender, path)
        self.application = None
        self.scenario_started = False
        self.notified = b""
        self.waiters = []
        self.rx_watch = None

    def objects(self):
        return ([self.adapter] if self.adapter else []) + self.phones

    def accept_application(self, sender, objects):
        services = {p: i[GATT_SERVICE] for p, i in objects.items() if GATT_SERVICE in i}
        good = check(len(services) == 1, "expected one service, got %d" % len(services))
        if not good:
            return False
        service_path, service = next(iter(services.items()))
        good = check(str(service["UUID"]).lower() == SERVICE_UUID, "service UUID") \
            and check(bool(service["Primary"]), "service not primary")
        characteristics = {}
        for path, interfaces in objects.items():
            c = interfaces.get(GATT_CHARACTERISTIC)
            if c is not None and c["Service"] == service_path:
                characteristics[str(c["UUID"]).lower()] = (path, c)
        expected_flags = {
            TX_UUID: {"write", "write-without-response", "encrypt-write"},
            RX_UUID: {"notify", "encrypt-read"},
            DEVICE_ID_UUID: {"read"},
        }
        for uuid, flags in expected_flags.items():
            if not check(uuid in characteristics, "characteristic %s missing" % uuid):
                return False
            actual = {str(f) for f in characteristics[uuid][1]["Flags"]}
            good = check(actual == flags, "flags of %s: %s" % (uuid, sorted(actual))) and good
        value = bytes(characteristics[DEVICE_ID_UUID][1].get("Value", b""))
        good = check(value == self.device_id.encode(), "device id value %r" % value) and good
        if not good:
            return False
        self.application = {
            "sender": sender,
            "characteristics": {
                uuid: self.bus.get_object(sender, path, introspect=False)
                for uuid, (path, _) in characteristics.items()
            },
            "rx_path": characteristics[RX_UUID][0],
        }
        self.registrations += 1
        say("registered-app %d" % self.registrations)
        say("application-owner " + sender)
        return True

    def advertising_started(self):
        if self.mode in ("full", "stranger") and not self.scenario_started \
                and self.application:
            self.scenario_started = True
            run(self.scenario() if self.mode == "full" else self.stranger_scenario())

    def on_rx_changed(self, interface, changed, invalidated):
        if "Value" not in changed:
            return
        value = bytes(changed["Value"])
        check(0 < len(value) <= 180, "notification of %d bytes" % len(value))
        self.notified += value
        for waiter in list(self.waiters):
            waiter()

    def until(self, predicate):
        """An operation that finishes once `predicate` holds after a notification."""

        def operation(ok, error):
            def test():
                if predicate():
                    self.waiters.remove(test)
                    ok()
            self.waiters.append(test)
            test()
        return operation

    def pongs(self):
        return [p for p in split_frames(self.notified) if json.loads(p) == {"type": "pong"}]

    def write(self, phone, chunk, kind="request"):
        tx = self.application["characteristics"][TX_UUID]
        options = dbus.Dictionary({"device": dbus.ObjectPath(phone), "type": kind,
                                   "offset": dbus.UInt16(0), "mtu": dbus.UInt16(185)},
                                  signature="sv")
        value = dbus.Array(chunk, signature="y")
        if kind == "command":
            # A write without response: bluetoothd expects no answer.
            def operation(ok, error):
                tx.WriteValue(value, options, dbus_interface=GATT_CHARACTERISTIC,
                              ignore_reply=True)
                ok()
            return operation
        return call(tx.WriteValue, value, options)

    def scenario(self):
        characteristics = self.application["characteristics"]
        self.watch_rx()
        yield call(characteristics[RX_UUID].StartNotify)
        say("subscribed")

        device_id = self.device_id.encode()
        value = yield call(characteristics[DEVICE_ID_UUID].ReadValue,
                           dbus.Dictionary({"device": dbus.ObjectPath(PHONE_A)},
                                           signature="sv"))
        check(bytes(value) == device_id, "device id read %r" % bytes(value))
        value = yield call(characteristics[DEVICE_ID_UUID].ReadValue,
                           dbus.Dictionary({"offset": dbus.UInt16(4)}, signature="sv"))
        check(bytes(value) == device_id[4:], "device id read from offset 4")

        # Both phones write at once, in small chunks, as phones with a small MTU do.
        ping = frame(b'{"type":"ping"}')
        posted = frame(json.dumps({
            "type": "notification_posted", "id": "bt-1", "appName": "Chat",
            "appPackage": "org.example.chat", "title": "Over Bluetooth",
            "text": "caf\u00e9 \u2615", "timestamp": 1700000000000,
        }, ensure_ascii=False).encode())
        from_a = chunks(ping, 3)
        from_b = chunks(posted, 20)
        for i in range(max(len(from_a), len(from_b))):
            if i < len(from_a):
                yield self.write(PHONE_A, from_a[i])
            if i < len(from_b):
                yield self.write(PHONE_B, from_b[i], kind="command")
        yield self.until(lambda: len(self.pongs()) >= 1)
        say("pong")

        try:
            yield call(characteristics[RX_UUID].WriteValue, dbus.Array(b"xx", signature="y"),
                       dbus.Dictionary({"device": dbus.ObjectPath(PHONE_A)}, signature="sv"))
            fail("a write to RX was accepted")
        except dbus.DBusException as e:
            check(e.get_dbus_name() == "org.bluez.Error.NotSupported",
                  "a write to RX answered %s" % e.get_dbus_name())

        # Phone A drops out in the middle of a frame and comes back.
        yield self.write(PHONE_A, ping[:7])
        self.phones[0].change(DEVICE, "Connected", False)
        self.phones[0].change(DEVICE, "Connected", True)
        for chunk in chunks(ping, 5):
            yield self.write(PHONE_A, chunk)
        yield self.until(lambda: len(self.pongs()) >= 2)
        say("pong after reconnect")
        say("scenario-done")

    def watch_rx(self):
        self.rx_watch = self.bus.add_signal_receiver(
            self.on_rx_changed, signal_name="PropertiesChanged", dbus_interface=PROPERTIES,
            bus_name=self.application["sender"], path=self.application["rx_path"])

    def stranger_scenario(self):
        characteristics = self.application["characteristics"]
        self.watch_rx()
        # BlueZ lets anyone in range write the subscription descriptor.
        yield call(characteristics[RX_UUID].StartNotify)
        say("stranger-subscribed")
        value = yield call(characteristics[DEVICE_ID_UUID].ReadValue,
                           dbus.Dictionary({"device": dbus.ObjectPath(STRANGER)},
                                           signature="sv"))
        check(bytes(value) == self.device_id.encode(), "device id read by the stranger")
        posted = frame(json.dumps({
            "type": "notification_posted", "id": "from-stranger", "appName": "Bank",
            "appPackage": "org.example.bank", "title": "Injected", "text": "not the phone",
            "timestamp": 1700000000000,
        }).encode())
        refused = 0
        for chunk in chunks(posted, 20):
            try:
                yield self.write(STRANGER, chunk)
            except dbus.DBusException as e:
                if check(e.get_dbus_name() == "org.bluez.Error.NotAuthorized",
                         "a stranger's write answered %s" % e.get_dbus_name()):
                    refused += 1
        check(refused == len(chunks(posted, 20)), "a stranger's write was accepted")
        # Writes without response get no answer either way.
        for chunk in chunks(frame(b'{"type":"ping"}'), 5):
            yield self.write(STRANGER, chunk, kind="command")
        say("stranger-refused")

    def phone(self, letter):
        return self.phones[{"A": 0, "B": 1, "C": 2}[letter]]

    def ping(self, letter):
        wanted = len(self.pongs()) + 1
        for chunk in chunks(frame(b'{"type":"ping"}'), 5):
            yield self.write(self.phone(letter).path, chunk)
        yield self.until(lambda: len(self.pongs()) >= wanted)
        say("pong %d" % wanted)

    def command(self, line):
        verb, _, argument = line.partition(" ")
        if verb in ("connect", "disconnect"):
            self.phone(argument).change(DEVICE, "Connected", verb == "connect")
        elif verb == "bond":
            device = self.phone(argument)
            device.change(DEVICE, "Paired", True)
            device.change(DEVICE, "Bonded", True)
        elif verb == "ping":
            run(self.ping(argument))
        elif line == "power-off":
            self.adapter.change(ADAPTER, "Powered", False)
        elif line == "power-on":
            self.adapter.change(ADAPTER, "Powered", True)
        elif line == "restart":
            # bluetoothd restarting: its name leaves the bus, registrations are forgotten.
            self.bus.release_name("org.bluez")
            self.applications.clear()
            self.advertisements.clear()
            self.bus.request_name("org.bluez")
            say("restarted")
        elif line == "quit":
            loop.quit()
        else:
            fail("unknown command %r" % line)


def main():
    global loop
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", default="full",
                        choices=["full", "quiet", "powered-off", "no-adapter", "denied",
                                 "stranger"])
    parser.add_argument("--device-id", default="")
    options = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    bluez = FakeBluez(bus, options.mode, options.device_id)
    bus.request_name("org.bluez")
    loop = GLib.MainLoop()

    pending = b""

    def on_input(source, condition):
        # Raw reads: commands written back to back arrive in one read, and a buffered
        # readline() would keep the second where this watch never looks.
        nonlocal pending
        data = os.read(sys.stdin.fileno(), 4096)
        if not data:  # the test went away
            loop.quit()
            return False
        pending += data
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            bluez.command(line.decode().strip())
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    say("ready")
    loop.run()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()

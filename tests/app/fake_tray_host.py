#!/usr/bin/python3
"""A tray host for tests: the StatusNotifierWatcher and a host on the session bus.

Besides the watcher it serves org.pelorn.TestTrayHost at /TestTrayHost, through which a test
looks at the registered items the way a tray host does: their icon pixmaps, tooltip and
dbusmenu layout, and clicks them (Activate, SecondaryActivate and ContextMenu with a position,
as hosts pass it). It can also give up the watcher's name and take it again, as a desktop
whose tray goes away and comes back. Prints "ready" once it owns its names.
"""
import base64
import json
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = 'org.kde.StatusNotifierWatcher'
ITEM = 'org.kde.StatusNotifierItem'
MENU = 'com.canonical.dbusmenu'
PROPS = 'org.freedesktop.DBus.Properties'
HELPER = 'org.pelorn.TestTrayHost'

# Qt reads IsStatusNotifierHostRegistered through QDBusInterface, which only knows the
# properties that introspection declares.
WATCHER_XML = '''<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="v" direction="out"/></method>
    <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg type="s" direction="out"/></method>
  </interface>
</node>
'''


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, '/StatusNotifierWatcher')
        self.items = []

    @dbus.service.method(WATCHER, in_signature='s', out_signature='', sender_keyword='sender')
    def RegisterStatusNotifierItem(self, service, sender=None):
        # Either a bus name (the item at /StatusNotifierItem) or an object path of the caller.
        name = sender + service if service.startswith('/') else service
        if name not in self.items:
            self.items.append(name)
        self.StatusNotifierItemRegistered(name)

    @dbus.service.method(WATCHER, in_signature='s', out_signature='')
    def RegisterStatusNotifierHost(self, service):
        self.StatusNotifierHostRegistered()

    @dbus.service.signal(WATCHER, signature='s')
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature='s')
    def StatusNotifierItemUnregistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature='')
    def StatusNotifierHostRegistered(self):
        pass

    def properties(self):
        return {
            'RegisteredStatusNotifierItems': dbus.Array(self.items, signature='s'),
            'IsStatusNotifierHostRegistered': dbus.Boolean(True),
            'ProtocolVersion': dbus.Int32(0),
        }

    @dbus.service.method(PROPS, in_signature='ss', out_signature='v')
    def Get(self, interface, name):
        return self.properties()[name]

    @dbus.service.method(PROPS, in_signature='s', out_signature='a{sv}')
    def GetAll(self, interface):
        return self.properties()

    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, in_signature='', out_signature='s')
    def Introspect(self):
        return WATCHER_XML


def split_item(item):
    if '/' in item:
        name, path = item.split('/', 1)
        return name, '/' + path
    return item, '/StatusNotifierItem'


def to_python(value):
    if isinstance(value, (dbus.Array, list)):
        return [to_python(v) for v in value]
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(k): to_python(v) for k, v in value.items()}
    if isinstance(value, (dbus.Struct, tuple)):
        return [to_python(v) for v in value]
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Int32, dbus.UInt32, dbus.Int64, dbus.Byte, int)):
        return int(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath, str)):
        return str(value)
    return value


class Helper(dbus.service.Object):
    def __init__(self, bus, watcher):
        super().__init__(bus, '/TestTrayHost')
        self.bus = bus
        self.watcher = watcher

    def item_property(self, item, name):
        service, path = split_item(item)
        obj = self.bus.get_object(service, path, introspect=False)
        return dbus.Interface(obj, PROPS).Get(ITEM, name)

    @dbus.service.method(HELPER, in_signature='', out_signature='as')
    def Items(self):
        return self.watcher.items

    @dbus.service.method(HELPER, in_signature='ss', out_signature='s')
    def ItemProperty(self, item, name):
        return json.dumps(to_python(self.item_property(item, name)))

    @dbus.service.method(HELPER, in_signature='s', out_signature='s')
    def IconPixmaps(self, item):
        pixmaps = self.item_property(item, 'IconPixmap')
        return json.dumps([{'width': int(w), 'height': int(h),
                            'argb': base64.b64encode(bytes(bytearray(data))).decode()}
                           for (w, h, data) in pixmaps])

    @dbus.service.method(HELPER, in_signature='s', out_signature='s')
    def Menu(self, item):
        service, _ = split_item(item)
        path = self.item_property(item, 'Menu')
        menu = dbus.Interface(self.bus.get_object(service, path, introspect=False), MENU)
        # As a host does before it shows the menu.
        menu.AboutToShow(0)
        _, layout = menu.GetLayout(0, -1, dbus.Array([], signature='s'))
        entries = []
        for child in layout[2]:
            _, props, _ = child
            entries.append(to_python(props))
        return json.dumps(entries)

    def call_item(self, item, method, *args):
        service, path = split_item(item)
        obj = self.bus.get_object(service, path, introspect=False)
        getattr(dbus.Interface(obj, ITEM), method)(*args)

    # A click on an entry of the menu as a host draws it.
    @dbus.service.method(HELPER, in_signature='ss', out_signature='b')
    def ClickMenuEntry(self, item, label):
        service, _ = split_item(item)
        path = self.item_property(item, 'Menu')
        menu = dbus.Interface(self.bus.get_object(service, path, introspect=False), MENU)
        _, layout = menu.GetLayout(0, -1, dbus.Array([], signature='s'))
        for child in layout[2]:
            entry_id, props, _ = child
            if props.get('label') == label:
                menu.Event(entry_id, 'clicked', dbus.Int32(0, variant_level=1), dbus.UInt32(0))
                return True
        return False

    @dbus.service.method(HELPER, in_signature='sii', out_signature='')
    def Activate(self, item, x, y):
        self.call_item(item, 'Activate', dbus.Int32(x), dbus.Int32(y))

    @dbus.service.method(HELPER, in_signature='sii', out_signature='')
    def SecondaryActivate(self, item, x, y):
        self.call_item(item, 'SecondaryActivate', dbus.Int32(x), dbus.Int32(y))

    # What swaybar does on a right click: it draws no menu and leaves it to the item.
    @dbus.service.method(HELPER, in_signature='sii', out_signature='')
    def ContextMenu(self, item, x, y):
        self.call_item(item, 'ContextMenu', dbus.Int32(x), dbus.Int32(y))

    @dbus.service.method(HELPER, in_signature='', out_signature='')
    def ReleaseWatcher(self):
        self.watcher.items = []
        self.bus.release_name(WATCHER)

    @dbus.service.method(HELPER, in_signature='', out_signature='')
    def TakeWatcher(self):
        self.bus.request_name(WATCHER)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus)
    Helper(bus, watcher)
    names = [dbus.service.BusName(WATCHER, bus),
             dbus.service.BusName('org.kde.StatusNotifierHost-%d' % os.getpid(), bus),
             dbus.service.BusName(HELPER, bus)]
    print('ready', flush=True)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)
    loop.run()
    del names


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/python3
"""Writes the menu of the first status item the watcher holds as JSON: each
entry as [id, properties, children], the properties as plain values.

Usage: menu_layout.py FILE  (on the bus of DBUS_SESSION_BUS_ADDRESS)
"""

import json
import sys

import dbus

WATCHER = 'org.kde.StatusNotifierWatcher'
SNI_ITEM = 'org.kde.StatusNotifierItem'
DBUSMENU = 'com.canonical.dbusmenu'
PROPS = 'org.freedesktop.DBus.Properties'


def plain(value):
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Int32, dbus.UInt32, dbus.Int64, dbus.Byte)):
        return int(value)
    if isinstance(value, (dbus.Array, list)):
        return [plain(item) for item in value]
    return str(value)


def entry(node):
    number, properties, children = node
    kept = {str(name): plain(value) for name, value in properties.items() if name != 'icon-data'}
    return [int(number), kept, [entry(child) for child in children]]


def main():
    bus = dbus.SessionBus()
    watcher = bus.get_object(WATCHER, '/StatusNotifierWatcher')
    items = watcher.Get(WATCHER, 'RegisteredStatusNotifierItems', dbus_interface=PROPS)
    if not items:
        return 1
    name, _, path = str(items[0]).partition('/')
    menu_path = bus.get_object(name, '/' + path if path else '/StatusNotifierItem').Get(SNI_ITEM, 'Menu',
                                                                                          dbus_interface=PROPS)
    layout = bus.get_object(name, menu_path).GetLayout(0, -1, [], dbus_interface=DBUSMENU)[1]
    with open(sys.argv[1], 'w') as written:
        json.dump(entry(layout), written)
    return 0


if __name__ == '__main__':
    sys.exit(main())

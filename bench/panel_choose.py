#!/usr/bin/python3
"""Chooses an entry of a status item's menu by its label, as a panel does
when a person clicks it: the menu is said to open, the entry is clicked, the
menu is said to close.

Usage: panel_choose.py LABEL  (on the bus of DBUS_SESSION_BUS_ADDRESS)

The item is the first the status-item watcher holds whose menu has the entry;
exits 0 once the click was answered, 1 when no menu has the entry.
"""

import sys
import time

import dbus

WATCHER = 'org.kde.StatusNotifierWatcher'
SNI_ITEM = 'org.kde.StatusNotifierItem'
DBUSMENU = 'com.canonical.dbusmenu'
PROPS = 'org.freedesktop.DBus.Properties'


def entry_with(layout, label):
    entry, properties, children = layout
    if str(properties.get('label', '')).replace('_', '') == label:
        return int(entry)
    for child in children:
        found = entry_with(child, label)
        if found is not None:
            return found
    return None


def choose(bus, label):
    watcher = bus.get_object(WATCHER, '/StatusNotifierWatcher')
    for item in watcher.Get(WATCHER, 'RegisteredStatusNotifierItems', dbus_interface=PROPS):
        name, _, path = str(item).partition('/')
        path = '/' + path if path else '/StatusNotifierItem'
        menu_path = bus.get_object(name, path).Get(SNI_ITEM, 'Menu', dbus_interface=PROPS)
        menu = bus.get_object(name, menu_path)
        no_data = dbus.String('', variant_level=1)
        menu.Event(0, 'opened', no_data, dbus.UInt32(0), dbus_interface=DBUSMENU)
        entry = entry_with(menu.GetLayout(0, -1, ['label'], dbus_interface=DBUSMENU)[1], label)
        if entry is not None:
            menu.Event(entry, 'clicked', no_data, dbus.UInt32(int(time.time())), dbus_interface=DBUSMENU)
        menu.Event(0, 'closed', no_data, dbus.UInt32(0), dbus_interface=DBUSMENU, ignore_reply=True)
        if entry is not None:
            return True
    return False


def main():
    bus = dbus.SessionBus()
    return 0 if choose(bus, sys.argv[1]) else 1


if __name__ == '__main__':
    sys.exit(main())

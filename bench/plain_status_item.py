#!/usr/bin/python3
"""A plain status item beside which a panel's cost is measured: a three-entry
menu that never changes, or (--counting) whose first entry's label counts down
each second, the least a menu showing a countdown can send. With --mirror FILE
its menu is the one FILE holds (as bench/menu_layout.py writes it), and the
entry whose label says "remaining" counts down: what the panel pays for that
menu with one label changing each second.

Usage: plain_status_item.py [--counting] [--mirror FILE]  (on the bus of DBUS_SESSION_BUS_ADDRESS)

Registers one StatusNotifierItem with its com.canonical.dbusmenu menu, prints
"READY <bus name>" on standard error once the watcher has it, and runs until
it is ended.
"""

import json
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SNI_ITEM = 'org.kde.StatusNotifierItem'
DBUSMENU = 'com.canonical.dbusmenu'
ITEM_PATH = '/StatusNotifierItem'
MENU_PATH = '/MenuBar'
ENTRIES = {1: '59m 59s remaining', 2: 'Settings', 3: 'Quit the Reader'}
# A mirrored menu: each entry's properties and children, the counting entry
# and what its label says after the count.
MIRRORED = {}
COUNTING = [1, '']


def as_dbus(value):
    if isinstance(value, bool):
        return dbus.Boolean(value)
    if isinstance(value, int):
        return dbus.Int32(value)
    if isinstance(value, list):
        return dbus.Array([dbus.Array(keys, signature='s') for keys in value], signature='as')
    return dbus.String(value)


def entry_properties(entry):
    if MIRRORED:
        return dbus.Dictionary({name: as_dbus(value) for name, value in MIRRORED[entry][0].items()}, signature='sv')
    return dbus.Dictionary({'label': dbus.String(ENTRIES[entry])}, signature='sv')


def mirror(path):
    def take(node):
        entry, properties, children = node
        MIRRORED[entry] = (properties, [child[0] for child in children])
        label = str(properties.get('label', ''))
        if 'remaining' in label:
            COUNTING[0] = entry
            COUNTING[1] = label.partition('remaining')[2]
        for child in children:
            take(child)
    take(json.load(open(path)))


def subtree(entry):
    properties, children = MIRRORED[entry]
    return dbus.Struct((dbus.Int32(entry), entry_properties(entry),
                        dbus.Array([subtree(child) for child in children], signature='v')), signature='ia{sv}av')


class PlainMenu(dbus.service.Object):
    @dbus.service.signal(DBUSMENU, signature='a(ia{sv})a(ias)')
    def ItemsPropertiesUpdated(self, updated, removed):
        pass

    def count_down(self):
        left = 3599 - int(time.monotonic()) % 3600
        text = '%dm %ds remaining' % (left // 60, left % 60)
        entry = COUNTING[0]
        if MIRRORED:
            MIRRORED[entry][0]['label'] = '    ' + text + COUNTING[1]
        else:
            ENTRIES[1] = text
        label = dbus.Dictionary({'label': entry_properties(entry)['label']}, signature='sv')
        self.ItemsPropertiesUpdated(dbus.Array([dbus.Struct((dbus.Int32(entry), label), signature='ia{sv}')],
                                               signature='(ia{sv})'), dbus.Array([], signature='(ias)'))
        return True

    @dbus.service.method(DBUSMENU, in_signature='iias', out_signature='u(ia{sv}av)')
    def GetLayout(self, parent, depth, names):
        if MIRRORED:
            return dbus.UInt32(1), subtree(parent if parent in MIRRORED else 0)
        children = dbus.Array([dbus.Struct((dbus.Int32(entry), entry_properties(entry), dbus.Array([], signature='v')),
                                           signature='ia{sv}av') for entry in ENTRIES], signature='v')
        root = dbus.Struct((dbus.Int32(0), dbus.Dictionary({'children-display': 'submenu'}, signature='sv'), children),
                           signature='ia{sv}av')
        return dbus.UInt32(1), root

    @dbus.service.method(DBUSMENU, in_signature='aias', out_signature='a(ia{sv})')
    def GetGroupProperties(self, ids, names):
        known = MIRRORED or ENTRIES
        wanted = [entry for entry in (ids or known) if entry in known]
        return dbus.Array([dbus.Struct((dbus.Int32(entry), entry_properties(entry)), signature='ia{sv}')
                           for entry in wanted], signature='(ia{sv})')

    @dbus.service.method(DBUSMENU, in_signature='is', out_signature='v')
    def GetProperty(self, entry, name):
        return entry_properties(entry).get(name, dbus.String(''))

    @dbus.service.method(DBUSMENU, in_signature='isvu', out_signature='')
    def Event(self, entry, event, data, timestamp):
        pass

    @dbus.service.method(DBUSMENU, in_signature='a(isvu)', out_signature='ai')
    def EventGroup(self, events):
        return dbus.Array([], signature='i')

    @dbus.service.method(DBUSMENU, in_signature='i', out_signature='b')
    def AboutToShow(self, entry):
        return False

    @dbus.service.method(DBUSMENU, in_signature='ai', out_signature='aiai')
    def AboutToShowGroup(self, ids):
        return dbus.Array([], signature='i'), dbus.Array([], signature='i')

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature='ss', out_signature='v')
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature='s', out_signature='a{sv}')
    def GetAll(self, interface):
        return dbus.Dictionary({'Version': dbus.UInt32(3), 'TextDirection': 'ltr', 'Status': 'normal',
                                'IconThemePath': dbus.Array([], signature='s')}, signature='sv')


class PlainItem(dbus.service.Object):
    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature='ss', out_signature='v')
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature='s', out_signature='a{sv}')
    def GetAll(self, interface):
        no_pixmaps = dbus.Array([], signature='(iiay)')
        return dbus.Dictionary({
            'Category': 'ApplicationStatus', 'Id': 'plain-reader', 'Title': 'Reader', 'Status': 'Active',
            'WindowId': dbus.Int32(0), 'IconName': 'text-x-generic', 'IconPixmap': no_pixmaps,
            'OverlayIconName': '', 'OverlayIconPixmap': no_pixmaps, 'AttentionIconName': '',
            'AttentionIconPixmap': no_pixmaps, 'AttentionMovieName': '', 'IconThemePath': '',
            'ToolTip': dbus.Struct(('', no_pixmaps, 'Reader', ''), signature='sa(iiay)ss'),
            'ItemIsMenu': dbus.Boolean(True), 'Menu': dbus.ObjectPath(MENU_PATH)}, signature='sv')

    @dbus.service.method(SNI_ITEM, in_signature='ii', out_signature='')
    def ContextMenu(self, x, y):
        pass

    @dbus.service.method(SNI_ITEM, in_signature='ii', out_signature='')
    def Activate(self, x, y):
        pass


def main():
    if '--mirror' in sys.argv[1:]:
        mirror(sys.argv[sys.argv.index('--mirror') + 1])
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = bus.get_unique_name()
    menu = PlainMenu(bus, MENU_PATH)
    item = PlainItem(bus, ITEM_PATH)
    watcher = bus.get_object('org.kde.StatusNotifierWatcher', '/StatusNotifierWatcher')
    watcher.RegisterStatusNotifierItem(name, dbus_interface='org.kde.StatusNotifierWatcher')
    if '--counting' in sys.argv[1:]:
        GLib.timeout_add(1000, menu.count_down)
    print('READY', name, file=sys.stderr, flush=True)
    GLib.MainLoop().run()
    return 0 if item else 1


if __name__ == '__main__':
    sys.exit(main())

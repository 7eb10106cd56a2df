"""Stand-in panels that show status items the way real ones read them, each on
a connection and a thread of its own (GDBus), so that they hear the item's
signals while the test's own lines run.

MenuHost reads the menu whole once, then after each LayoutUpdated reads the
layout again with only "type" and "children-display" of each entry: an entry
it knew keeps every other property it had, unless ItemsPropertiesUpdated
tells it otherwise; only entries new to it are read whole. It also fails an
item that lacks a property it reads (as a proxy built from the item does),
and, as a typed importer would drop them, a signal of another signature than
the menu's and a property of another type than the menu gives it.

InsideSubmenuHost lays the menu out as the shell's extension does: every
line of a label a line of text in its row, a submenu opened inside the menu
below its row, given only the height the menu's other rows leave on the
screen (it scrolls within that), and a menu taller than the screen cut off
at its bottom edge.

RegistrationHost reads whether the item is its menu (ItemIsMenu) once, when
the item registers, and forgets the item when its name leaves the bus.

PreloadingHost readies the menu at each registration as the shell's
extension does (its first layout, then a request to show it) and never says
it shows it; asked to, it requests the menu again on the same connection, as
when it opens it.
"""

import threading

import gi

gi.require_version('Gio', '2.0')
from gi.repository import Gio, GLib  # noqa: E402  pylint: disable=wrong-import-position

WATCHER = 'org.kde.StatusNotifierWatcher'
ITEM = 'org.kde.StatusNotifierItem'
DBUSMENU = 'com.canonical.dbusmenu'
# What a host that builds a proxy of the item cannot do without.
ITEM_PROPERTIES = ('Id', 'Title', 'Status', 'Menu', 'ItemIsMenu', 'IconAccessibleDesc', 'AttentionAccessibleDesc')
# The menu's signals and entry properties with the types they have: a
# receiver connected for a signature hears no signal of another, and an
# importer that reads a property as its type reads another as nothing.
MENU_SIGNALS = {'ItemsPropertiesUpdated': '(a(ia{sv})a(ias))', 'LayoutUpdated': '(ui)'}
MENU_PROPERTIES = {'type': 's', 'label': 's', 'enabled': 'b', 'visible': 'b', 'icon-name': 's', 'icon-data': 'ay',
                   'shortcut': 'aas', 'toggle-type': 's', 'toggle-state': 'i', 'children-display': 's',
                   'disposition': 's', 'accessible-desc': 's'}


class Host:
    def __init__(self, address):
        self.lock = threading.Lock()
        self.failures = []
        self._address = address
        self._ready = threading.Event()
        self._loop = None
        self._context = None
        threading.Thread(target=self._run, daemon=True).start()
        self._ready.wait(10)

    def _run(self):
        self._context = GLib.MainContext.new()
        self._context.push_thread_default()
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.bus = Gio.DBusConnection.new_for_address_sync(self._address, flags, None, None)
        self._loop = GLib.MainLoop.new(self._context, False)
        self.bus.signal_subscribe(None, WATCHER, 'StatusNotifierItemRegistered', '/StatusNotifierWatcher', None,
                                  Gio.DBusSignalFlags.NONE,
                                  lambda *a: self._guarded(self.item_came, a[5].unpack()[0]))
        self.bus.signal_subscribe('org.freedesktop.DBus', 'org.freedesktop.DBus', 'NameOwnerChanged', None, None,
                                  Gio.DBusSignalFlags.NONE,
                                  lambda *a: self._guarded(self._owner_changed, *a[5].unpack()))
        self.subscribe()
        listed = self.call(WATCHER, '/StatusNotifierWatcher', 'org.freedesktop.DBus.Properties', 'Get',
                           GLib.Variant('(ss)', (WATCHER, 'RegisteredStatusNotifierItems')), '(v)')[0]
        for name in listed:
            self._guarded(self.item_came, name)
        self._ready.set()
        self._loop.run()

    def _guarded(self, handler, *args):
        try:
            handler(*args)
        except GLib.Error as error:
            with self.lock:
                self.failures.append(str(error))

    def _owner_changed(self, name, _before, after):
        if not after:
            self.item_went(name)

    def call(self, name, path, interface, method, args, reply):
        return self.call_typed(name, path, interface, method, args, reply).unpack()

    def call_typed(self, name, path, interface, method, args, reply):
        return self.bus.call_sync(name, path, interface, method, args, GLib.VariantType(reply),
                                  Gio.DBusCallFlags.NONE, 10000, None)

    def item_properties(self, name):
        properties = self.call(name, '/StatusNotifierItem', 'org.freedesktop.DBus.Properties', 'GetAll',
                               GLib.Variant('(s)', (ITEM,)), '(a{sv})')[0]
        missing = [p for p in ITEM_PROPERTIES if p not in properties]
        if missing:
            raise GLib.Error(f'the item lacks {missing}')
        return properties

    def stop(self):
        if self._loop:
            self._context.invoke_full(GLib.PRIORITY_DEFAULT, lambda: self._loop.quit())

    def subscribe(self):
        pass

    def item_came(self, name):
        pass

    def item_went(self, name):
        pass


class MenuHost(Host):
    def __init__(self, address):
        self.entries = {}
        # The entries of the menu itself, not of its submenus.
        self.top = []
        self.item = None
        super().__init__(address)

    def subscribe(self):
        self.bus.signal_subscribe(None, DBUSMENU, 'LayoutUpdated', '/MenuBar', None, Gio.DBusSignalFlags.NONE,
                                  lambda *a: self._guarded(self._heard, a[4], a[5], self._layout_updated))
        self.bus.signal_subscribe(None, DBUSMENU, 'ItemsPropertiesUpdated', '/MenuBar', None,
                                  Gio.DBusSignalFlags.NONE,
                                  lambda *a: self._guarded(self._heard, a[4], a[5], self._properties_updated))

    def _heard(self, member, parameters, handler):
        if parameters.get_type_string() != MENU_SIGNALS[member]:
            raise GLib.Error(f'{member} as {parameters.get_type_string()}, not {MENU_SIGNALS[member]}')
        if member == 'ItemsPropertiesUpdated':
            updated = parameters.get_child_value(0)
            for i in range(updated.n_children()):
                self._check_types(member, updated.get_child_value(i))
        handler(*parameters.unpack())

    @staticmethod
    def _check_types(what, entry):
        """Fails an entry, (ia{sv}...), with a property not of its type."""
        properties = entry.get_child_value(1)
        for i in range(properties.n_children()):
            name = properties.get_child_value(i).get_child_value(0).get_string()
            found = properties.get_child_value(i).get_child_value(1).get_variant().get_type_string()
            if MENU_PROPERTIES.get(name, found) != found:
                raise GLib.Error(f'{what}: {name} of entry {entry.get_child_value(0).get_int32()} as {found}, '
                                 f'not {MENU_PROPERTIES[name]}')

    def item_came(self, name):
        self.item_properties(name)
        self.item = name
        self._read_layout([])

    def _layout(self, names):
        layout = self.call_typed(self.item, '/MenuBar', DBUSMENU, 'GetLayout', GLib.Variant('(iias)', (0, -1, names)),
                                 '(u(ia{sv}av))')

        def check(entry):
            self._check_types('GetLayout', entry)
            children = entry.get_child_value(2)
            for i in range(children.n_children()):
                check(children.get_child_value(i).get_variant())
        check(layout.get_child_value(1))
        return layout.unpack()[1]

    def _read_layout(self, names):
        read = {}
        children = {}
        root = self._layout(names)

        def walk(entry):
            read[entry[0]] = entry[1]
            children[entry[0]] = [child[0] for child in entry[2]]
            for child in entry[2]:
                walk(child)
        walk(root)
        new = [i for i in read if i not in self.entries] if names else []
        whole = {}
        if new:
            group = self.call_typed(self.item, '/MenuBar', DBUSMENU, 'GetGroupProperties',
                                    GLib.Variant('(aias)', (new, [])), '(a(ia{sv}))').get_child_value(0)
            for i in range(group.n_children()):
                self._check_types('GetGroupProperties', group.get_child_value(i))
            for entry_id, properties in group.unpack():
                whole[entry_id] = properties
        with self.lock:
            kept = {}
            for entry_id, properties in read.items():
                if not names:
                    kept[entry_id] = dict(properties)
                elif entry_id in self.entries:
                    kept[entry_id] = {**self.entries[entry_id], **properties}
                else:
                    kept[entry_id] = dict(whole.get(entry_id, properties))
            self.entries = kept
            self.children = children
            self.top = [child[0] for child in root[2]]

    def _layout_updated(self, _revision, _parent):
        if self.item is not None:
            self._read_layout(['type', 'children-display'])

    def _properties_updated(self, updated, removed):
        with self.lock:
            for entry_id, properties in updated:
                if entry_id in self.entries:
                    self.entries[entry_id].update(properties)
            for entry_id, names in removed:
                for name in names:
                    self.entries.get(entry_id, {}).pop(name, None)

    def shows(self, label):
        """Whether a visible entry of the menu or of a submenu has the label."""
        with self.lock:
            return any(p.get('label') == label.replace('_', '__') and p.get('visible', True)
                       for p in self.entries.values())

    def entry(self, label):
        """What the host shows of the menu's own entry with the label (None: no such entry)."""
        with self.lock:
            for entry_id in self.top:
                properties = self.entries[entry_id]
                if properties.get('label') == label.replace('_', '__'):
                    return {'visible': properties.get('visible', True), 'enabled': properties.get('enabled', True),
                            'toggle-state': properties.get('toggle-state', -1)}
        return None


class InsideSubmenuHost(MenuHost):
    # The shell's measures in pixels at text scale 1: a row's padding and line
    # of text, a separator, the menu's own padding, the top bar, and the gap
    # between the menu and the edges of the work area.
    ROW_PADDING = 18
    LINE = 19
    SEPARATOR = 13
    MENU_PADDING = 11
    TOP_BAR = 32
    MARGINS = 16

    def _shown(self, ids):
        """The visible entries, without the separators the shell hides: those
        at either end and those after another."""
        shown = [i for i in ids if self.entries[i].get('visible', True)]
        kept = []
        for i in shown:
            if self.entries[i].get('type') == 'separator' and (not kept or self._separator(kept[-1])):
                continue
            kept.append(i)
        while kept and self._separator(kept[-1]):
            kept.pop()
        return kept

    def _separator(self, entry_id):
        return self.entries[entry_id].get('type') == 'separator'

    def _height(self, entry_id, scale):
        if self._separator(entry_id):
            return self.SEPARATOR
        lines = self.entries[entry_id].get('label', '').count('\n') + 1
        return self.ROW_PADDING + lines * int(self.LINE * scale)

    def laid_out(self, screen_height, scale):
        """What a person sees on a screen of that height: the bottom of the
        menu's last row measured from the screen's top, and for each submenu
        of the menu (by its label) how many of its rows show when it is
        opened."""
        with self.lock:
            top_bar = round(self.TOP_BAR * scale)
            most = screen_height - top_bar - self.MARGINS
            rows = self._shown(self.top)
            height = self.MENU_PADDING + sum(self._height(i, scale) for i in rows)
            submenus = {}
            for i in rows:
                if self.entries[i].get('children-display') != 'submenu':
                    continue
                inner = self._shown(self.children.get(i, []))
                room = max(0, most - height)
                shown, used = 0, 0
                for j in inner:
                    used += self._height(j, scale)
                    if used > room:
                        break
                    shown += 1 if not self._separator(j) else 0
                submenus[self.entries[i].get('label')] = (shown, sum(1 for j in inner if not self._separator(j)))
            return {'bottom': top_bar + self.MARGINS // 2 + height, 'submenus': submenus}

    def cramped(self, screen_height, scale, fewest):
        """What a person cannot reach on such a screen: each submenu that
        shows fewer than the fewest rows (or than all it has), and the menu's
        bottom when it is below the screen's."""
        laid = self.laid_out(screen_height, scale)
        failures = [f'{label}: {shown} of {rows} rows' for label, (shown, rows) in laid['submenus'].items()
                    if shown < min(fewest, rows)]
        if laid['bottom'] > screen_height:
            failures.append(f'bottom at {laid["bottom"]}')
        return failures


class RegistrationHost(Host):
    def __init__(self, address):
        self.items = {}
        super().__init__(address)

    def item_came(self, name):
        is_menu = self.item_properties(name)['ItemIsMenu']
        with self.lock:
            self.items[name] = is_menu

    def item_went(self, name):
        with self.lock:
            self.items.pop(name, None)

    def shown(self):
        """Whether each item the host shows is its menu, as read when it registered."""
        with self.lock:
            return sorted(self.items.values())


class PreloadingHost(Host):
    """Readies the item's menu each time the item registers (its layout, then
    the request: 'AboutToShow' of the menu or 'AboutToShowGroup' of the menu
    and its submenus) and never says it opened or closed it; ask() asks for
    it again, as a panel that opens it without saying so."""

    def __init__(self, address, request='AboutToShow'):
        self.readied = 0
        self.item = None
        self._request = request
        super().__init__(address)

    def item_came(self, name):
        root = self.call(name, '/MenuBar', DBUSMENU, 'GetLayout', GLib.Variant('(iias)', (0, -1, [])),
                         '(u(ia{sv}av))')[1]
        self.item = name
        self.ask([0] + [child[0] for child in root[2] if child[2]])
        with self.lock:
            self.readied += 1

    def ask(self, menus=(0,)):
        """Asks for the menus (the root's id first) as the host does."""
        if self._request == 'AboutToShow':
            self.call(self.item, '/MenuBar', DBUSMENU, 'AboutToShow', GLib.Variant('(i)', (menus[0],)), '(b)')
        else:
            self.call(self.item, '/MenuBar', DBUSMENU, 'AboutToShowGroup', GLib.Variant('(ai)', (list(menus),)),
                      '(aiai)')

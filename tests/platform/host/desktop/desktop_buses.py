#!/usr/bin/python3
"""Private system and session buses with mocked desktop services, for tests.

Usage: desktop_buses.py SERVICE...  (logind, upower, notifications,
gnome-screensaver, screensaver, mutter-idle, gnome-session, networkmanager,
resolved, bluez, sni-watcher, sni-watcher-dropping, sni-watcher-deaf,
portal-settings, portal-settings-old, portal-shortcuts, portal-remote-desktop,
portal-remote-desktop-v1, portal-back-end, portal-back-end-other, slow-korvane, quitting-korvane, busy-korvane, xfconf)

Prints "READY <system address> <session address>" once everything answers,
then runs each line read from standard input as a Python expression or
statement with the helpers below in scope and prints one answer line:
"OK <repr of the value>" or "ERR <message>". Stops everything at the end of
its input.
"""

import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
import zlib

import dbus
import dbusmock
from dbusmock import DBusTestCase

import panel_hosts

MOCK = dbusmock.MOCK_IFACE
PROPS = dbus.PROPERTIES_IFACE
LOGIND_MANAGER = 'org.freedesktop.login1.Manager'
SESSION_PATH = '/org/freedesktop/login1/session/c1'
NM_MANAGER = 'org.freedesktop.NetworkManager'
NM_WIFI_DEVICE = '/org/freedesktop/NetworkManager/Devices/wlan0'
RESOLVED = 'org.freedesktop.resolve1'
RESOLVED_MANAGER = 'org.freedesktop.resolve1.Manager'
SNI_WATCHER = 'org.kde.StatusNotifierWatcher'
SNI_ITEM = 'org.kde.StatusNotifierItem'
DBUSMENU = 'com.canonical.dbusmenu'
PORTAL = 'org.freedesktop.portal.Desktop'
PORTAL_PATH = '/org/freedesktop/portal/desktop'
PORTAL_SETTINGS = 'org.freedesktop.portal.Settings'
PORTAL_SHORTCUTS = 'org.freedesktop.portal.GlobalShortcuts'
PORTAL_REMOTE_DESKTOP = 'org.freedesktop.portal.RemoteDesktop'
# A portal's CreateSession that grants the session at once, its answer
# coming before its own reply (as a portal may).
PORTAL_CREATE_SESSION = ('CreateSession', 'a{sv}', 'o',
    'handle = "/org/freedesktop/portal/desktop/request/1/" + args[0]["handle_token"]; '
    'session = "/org/freedesktop/portal/desktop/session/1/" + args[0]["session_handle_token"]; '
    'self.AddObject(handle, "org.freedesktop.portal.Request", {}, []); '
    'self.AddObject(session, "org.freedesktop.portal.Session", {}, [("Close", "", "", "")]); '
    'objects[handle].EmitSignal("org.freedesktop.portal.Request", "Response", "ua{sv}", '
    '[dbus.UInt32(0), {"session_handle": dbus.String(session, variant_level=1)}]); '
    'ret = handle')
PORTAL_SESSION = 'org.freedesktop.portal.Session'
# The desktop's back ends of the portal: one that makes remote desktop and
# global shortcuts sessions, one that makes none. The portal's mock says
# nothing when one stops, as the portal does not.
PORTAL_BACK_ENDS = {'portal-back-end': ('org.freedesktop.impl.portal.desktop.mock',
                                        ['org.freedesktop.impl.portal.RemoteDesktop',
                                         'org.freedesktop.impl.portal.GlobalShortcuts']),
                    'portal-back-end-other': ('org.freedesktop.impl.portal.desktop.other',
                                              ['org.freedesktop.impl.portal.Settings'])}
XFCONF = 'org.xfce.Xfconf'
SHELL = 'org.gnome.Shell'
SHELL_EXTENSIONS = 'org.gnome.Shell.Extensions'
# The session mode the mocked shell runs in, kept when it starts again.
shell_mode = {'mode': 'user'}

# The watchers, by how many of the first registrations they take they list none.
SNI_WATCHERS = {'sni-watcher': 0, 'sni-watcher-dropping': 1, 'sni-watcher-deaf': 1000}

daemons = []
mocks = {}
processes = {}
# Mocked portals that predate ReadOne.
old_portals = set()
# The mocks log every call; shown only when asked for.
MOCK_LOG = sys.stderr if os.environ.get('KORV_BUS_LOG') else subprocess.DEVNULL


def spawn_plain(name, path, interface, system_bus=False):
    daemons.append(DBusTestCase.spawn_server(name, path, interface, system_bus, stdout=MOCK_LOG))
    processes[name] = daemons[-1]
    obj = DBusTestCase.get_dbus(system_bus).get_object(name, path)
    return obj


def start(service):
    if service == 'logind':
        daemon, obj = DBusTestCase.spawn_server_template('logind', {}, stdout=MOCK_LOG)
        daemons.append(daemon)
        processes['org.freedesktop.login1'] = daemon
        obj.AddSession('c1', 'seat0', dbus.UInt32(os.getuid()), 'tester', True, dbus_interface=MOCK)
        # What the template leaves out: our session by process, and the lid.
        obj.AddMethod(LOGIND_MANAGER, 'GetSessionByPID', 'u', 'o', f'ret = "{SESSION_PATH}"',
                      dbus_interface=MOCK)
        obj.AddProperty(LOGIND_MANAGER, 'LidClosed', False, dbus_interface=MOCK)
        mocks['logind'] = obj
    elif service == 'upower':
        daemon, obj = DBusTestCase.spawn_server_template('upower', {'LidIsPresent': True, 'LidIsClosed': False},
                                                         stdout=MOCK_LOG)
        daemons.append(daemon)
        mocks['upower'] = obj
    elif service == 'notifications':
        daemon, obj = DBusTestCase.spawn_server_template('notification_daemon', {}, stdout=MOCK_LOG)
        daemons.append(daemon)
        processes['org.freedesktop.Notifications'] = daemon
        mocks['notifications'] = obj
    elif service == 'gnome-screensaver':
        daemon, obj = DBusTestCase.spawn_server_template('gnome_screensaver', {}, stdout=MOCK_LOG)
        daemons.append(daemon)
        mocks['gnome-screensaver'] = obj
    elif service == 'screensaver':
        obj = spawn_plain('org.freedesktop.ScreenSaver', '/org/freedesktop/ScreenSaver', 'org.freedesktop.ScreenSaver')
        obj.AddMethods('org.freedesktop.ScreenSaver', [
            ('Inhibit', 'ss', 'u', 'self.cookies = getattr(self, "cookies", 0) + 1; ret = self.cookies'),
            ('UnInhibit', 'u', '', ''),
            ('GetSessionIdleTime', '', 'u', 'ret = 4000'),
            ('GetActive', '', 'b', 'ret = False'),
            ('SetActive', 'b', 'b', 'self.EmitSignal("", "ActiveChanged", "b", [args[0]]); ret = True'),
        ], dbus_interface=MOCK)
        mocks['screensaver'] = obj
    elif service == 'mutter-idle':
        obj = spawn_plain('org.gnome.Mutter.IdleMonitor', '/org/gnome/Mutter/IdleMonitor/Core',
                          'org.gnome.Mutter.IdleMonitor')
        obj.AddMethod('org.gnome.Mutter.IdleMonitor', 'GetIdletime', '', 't', 'ret = 7000', dbus_interface=MOCK)
        mocks['mutter-idle'] = obj
    elif service == 'gnome-session':
        obj = spawn_plain('org.gnome.SessionManager', '/org/gnome/SessionManager', 'org.gnome.SessionManager')
        obj.AddMethods('org.gnome.SessionManager', [
            ('Inhibit', 'susu', 'u', 'self.cookies = getattr(self, "cookies", 0) + 1; ret = self.cookies'),
            ('Uninhibit', 'u', '', ''),
        ], dbus_interface=MOCK)
        mocks['gnome-session'] = obj
    elif service == 'networkmanager':
        daemon, obj = DBusTestCase.spawn_server_template('networkmanager', {}, stdout=MOCK_LOG)
        daemons.append(daemon)
        # The template leaves the primary connection out.
        nm_manager().AddProperty(NM_MANAGER, 'PrimaryConnection', dbus.ObjectPath('/'), dbus_interface=MOCK)
        mocks['networkmanager'] = obj
    elif service == 'resolved':
        obj = spawn_plain(RESOLVED, '/org/freedesktop/resolve1', RESOLVED_MANAGER, system_bus=True)
        obj.AddProperty(RESOLVED_MANAGER, 'DNS', resolved_servers([]), dbus_interface=MOCK)
        mocks['resolved'] = obj
    elif service == 'bluez':
        daemon, obj = DBusTestCase.spawn_server_template('bluez5', {}, stdout=MOCK_LOG)
        daemons.append(daemon)
        obj.AddAdapter('hci0', 'machine', dbus_interface='org.bluez.Mock')
        mocks['bluez'] = obj
    elif service in SNI_WATCHERS:
        # The panel's watcher: it takes registrations, lists the items and
        # says so; one kind lists none of the first registrations it takes
        # (it failed to read the item, or was not ready yet).
        obj = spawn_plain(SNI_WATCHER, '/StatusNotifierWatcher', SNI_WATCHER)
        obj.AddMethod(SNI_WATCHER, 'RegisterStatusNotifierItem', 's', '',
                      'self.registrations = getattr(self, "registrations", 0) + 1\n'
                      f'items = self.props["{SNI_WATCHER}"]["RegisteredStatusNotifierItems"]\n'
                      f'if self.registrations > {SNI_WATCHERS[service]} and args[0] not in items:\n'
                      f'    self.props["{SNI_WATCHER}"]["RegisteredStatusNotifierItems"] = '
                      'dbus.Array(list(items) + [args[0]], signature="s")\n'
                      f'    self.EmitSignal("{SNI_WATCHER}", "StatusNotifierItemRegistered", "s", [args[0]])',
                      dbus_interface=MOCK)
        obj.AddProperties(SNI_WATCHER, {'IsStatusNotifierHostRegistered': True, 'ProtocolVersion': dbus.Int32(0),
                                        'RegisteredStatusNotifierItems': dbus.Array([], signature='s')},
                          dbus_interface=MOCK)
        mocks['sni-watcher'] = obj
    elif service == 'slow-korvane':
        # A Korvane that answers no script in time.
        obj = spawn_plain('com.qz.Korvane', '/com/qz/Korvane', 'com.qz.Korvane.Scripting')
        obj.AddMethod('com.qz.Korvane.Scripting', 'Perform', 'sa{ss}', 'v',
                      '__import__("time").sleep(30); ret = True', dbus_interface=MOCK)
    elif service == 'quitting-korvane':
        # A Korvane that quits as the call comes, answering nothing.
        obj = spawn_plain('com.qz.Korvane', '/com/qz/Korvane', 'com.qz.Korvane.Scripting')
        obj.AddMethod('com.qz.Korvane.Scripting', 'Perform', 'sa{ss}', 'v',
                      '__import__("time").sleep(0.2); __import__("os")._exit(0)', dbus_interface=MOCK)
    elif service == 'busy-korvane':
        # A Korvane with too many calls waiting.
        obj = spawn_plain('com.qz.Korvane', '/com/qz/Korvane', 'com.qz.Korvane.Scripting')
        obj.AddMethod('com.qz.Korvane.Scripting', 'Perform', 'sa{ss}', 'v',
                      'raise dbus.exceptions.DBusException("Korvane has too many script calls waiting", '
                      'name="com.qz.Korvane.Scripting.Busy")', dbus_interface=MOCK)
    elif service in ('portal-settings', 'portal-settings-old'):
        portal()
        if service == 'portal-settings-old':
            old_portals.add('portal')
        set_color_scheme(0, announce=False)
    elif service == 'portal-shortcuts':
        # Each request answers at once, before its own reply (as a portal may).
        portal().AddProperty(PORTAL_SHORTCUTS, 'version', dbus.UInt32(1), dbus_interface=MOCK)
        portal().AddMethods(PORTAL_SHORTCUTS, [PORTAL_CREATE_SESSION], dbus_interface=MOCK)
        answer_bind_shortcuts(0, True)
    elif service in ('portal-remote-desktop', 'portal-remote-desktop-v1'):
        # A pointer; each request answers at once, before its own reply. The
        # later portal keeps the permission (version 2) and its Start answers
        # at once too; version 1 keeps nothing, and its Start waits for the
        # person to answer the desktop's dialog, as GNOME 43's does.
        version = 2 if service == 'portal-remote-desktop' else 1
        portal().AddProperty(PORTAL_REMOTE_DESKTOP, 'version', dbus.UInt32(version), dbus_interface=MOCK)
        portal().AddProperty(PORTAL_REMOTE_DESKTOP, 'AvailableDeviceTypes', dbus.UInt32(3), dbus_interface=MOCK)
        portal().AddMethods(PORTAL_REMOTE_DESKTOP, [
            PORTAL_CREATE_SESSION,
            ('SelectDevices', 'oa{sv}', 'o',
             'handle = "/org/freedesktop/portal/desktop/request/1/" + args[1]["handle_token"]; '
             'self.AddObject(handle, "org.freedesktop.portal.Request", {}, []); '
             'objects[handle].EmitSignal("org.freedesktop.portal.Request", "Response", "ua{sv}", '
             '[dbus.UInt32(0), dbus.Dictionary({}, signature="sv")]); '
             'ret = handle'),
            ('NotifyPointerMotion', 'oa{sv}dd', '', ''),
        ], dbus_interface=MOCK)
        answer_remote_desktop_start(0 if version == 2 else None)
    elif service in PORTAL_BACK_ENDS:
        name, interfaces = PORTAL_BACK_ENDS[service]
        obj = spawn_plain(name, PORTAL_PATH, interfaces[0])
        # An interface shows in the object's introspection once it has a member.
        for interface in interfaces:
            obj.AddProperty(interface, 'version', dbus.UInt32(1), dbus_interface=MOCK)
        mocks[service] = obj
    elif service == 'gnome-shell':
        # The shell: its session mode, and its extensions' states (none known).
        obj = spawn_plain(SHELL, '/org/gnome/Shell', SHELL)
        obj.AddProperty(SHELL, 'Mode', shell_mode['mode'], dbus_interface=MOCK)
        obj.AddMethod(SHELL_EXTENSIONS, 'GetExtensionInfo', 's', 'a{sv}', 'ret = dbus.Dictionary({}, signature="sv")',
                      dbus_interface=MOCK)
        mocks['gnome-shell'] = obj
    elif service == 'xfconf':
        # Xfce's settings daemon: each channel's properties, a change said
        # with PropertyChanged (channel, property, value), a removal with
        # PropertyRemoved.
        obj = spawn_plain(XFCONF, '/org/xfce/Xfconf', XFCONF)
        obj.AddMethods(XFCONF, [
            ('GetAllProperties', 'ss', 'a{sv}',
             'ret = dbus.Dictionary({}, signature="sv")\n'
             'for (channel, name), value in getattr(self, "xfconf", {}).items():\n'
             '    if channel == args[0] and name.startswith(args[1]):\n'
             '        ret[name] = value'),
            ('SetProperty', 'ssv', '',
             'self.xfconf = getattr(self, "xfconf", {}); self.xfconf[(args[0], args[1])] = args[2]; '
             f'self.EmitSignal("{XFCONF}", "PropertyChanged", "ssv", args)'),
            ('ResetProperty', 'ssb', '',
             'getattr(self, "xfconf", {}).pop((args[0], args[1]), None); '
             f'self.EmitSignal("{XFCONF}", "PropertyRemoved", "ss", args[:2])'),
        ], dbus_interface=MOCK)
        mocks['xfconf'] = obj
    else:
        raise ValueError(f'unknown service {service}')


# --- helpers for the tests --------------------------------------------------------------------

def calls(service, method):
    """The arguments of each call of the method, as lists of plain values."""
    return [[plain(a) for a in args] for _, name, args in mocks[service].GetCalls(dbus_interface=MOCK)
            if name == method]


def notifications_shown():
    """The numbers of the notifications the stand-in server still shows: it
    numbers them from 1 in the order of the Notify calls, none replaces
    another, and a CloseNotification takes one away."""
    closed = {args[0] for args in calls('notifications', 'CloseNotification')}
    count = len(calls('notifications', 'Notify'))
    return [number for number in range(1, count + 1) if number not in closed]


def install_failing_notifications():
    """A notification server the session bus would start, whose program
    fails at once; answers whether the bus lists it."""
    with open(os.path.join(DBusTestCase.get_services_dir(), 'failing-notifications.service'), 'w',
              encoding='utf-8') as service:
        service.write('[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/false\n')
    driver = DBusTestCase.get_dbus(False).get_object('org.freedesktop.DBus', '/org/freedesktop/DBus')
    driver.ReloadConfig(dbus_interface='org.freedesktop.DBus')
    return 'org.freedesktop.Notifications' in driver.ListActivatableNames(dbus_interface='org.freedesktop.DBus')


def notifications_received():
    """How many Notify calls the slow server has taken, answered or not (it
    cannot be asked while it makes one wait)."""
    try:
        with open(received_notices(), encoding='utf-8') as taken:
            return len(taken.read())
    except FileNotFoundError:
        return 0


def received_notices():
    return os.path.join(DBusTestCase.get_services_dir().rsplit('/', 1)[0], 'notices-received')


def slow_notifications(seconds):
    """The notification server answers Notify only after the given time, as a
    desktop shell busy drawing the banner does: the notification is on screen
    and listed meanwhile."""
    mocks['notifications'].AddMethod('org.freedesktop.Notifications', 'Notify', 'susssasa{sv}i', 'u',
                                     f'open({received_notices()!r}, "a").write("n")\n'
                                     f'time.sleep({seconds})\n'
                                     'ret = args[1] or self.next_id\n'
                                     'self.next_id += 0 if args[1] else 1', dbus_interface=MOCK)


def plain(value):
    if isinstance(value, (dbus.Boolean,)):
        return bool(value)
    if isinstance(value, (dbus.Int32, dbus.UInt32, dbus.Int64, dbus.UInt64, dbus.Byte, dbus.Int16, dbus.UInt16)):
        return int(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, dbus.Double):
        return float(value)
    if isinstance(value, (dbus.Array, list, dbus.Struct, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Dictionary):
        return {str(k): plain(v) for k, v in value.items()}
    return value


def inhibitors(who=None):
    """logind's listing as (what, who, why, mode) tuples."""
    listed = mocks['logind'].ListInhibitors(dbus_interface=LOGIND_MANAGER)
    return [tuple(plain(e)[:4]) for e in listed if who is None or str(e[1]) == who]


def wait_for(predicate, seconds=20.0):
    """Polls until the predicate holds (long enough for a sanitized program on a
    loaded machine; a predicate that holds returns at once); its last value."""
    end = time.monotonic() + seconds
    value = predicate()
    while not value and time.monotonic() < end:
        time.sleep(0.05)
        value = predicate()
    return value


def stop(service):
    """Ends a mocked service; its name leaves the bus."""
    names = {'mutter-idle': 'org.gnome.Mutter.IdleMonitor', 'gnome-shell': SHELL,
             'screensaver': 'org.freedesktop.ScreenSaver',
             'sni-watcher': SNI_WATCHER, 'resolved': RESOLVED, 'notifications': 'org.freedesktop.Notifications',
             'portal': PORTAL}
    names.update({back_end: name for back_end, (name, _) in PORTAL_BACK_ENDS.items()})
    daemon = processes[names[service]]
    daemon.terminate()
    daemon.wait(timeout=5)
    bus = DBusTestCase.get_dbus(service == 'resolved')
    return wait_for(lambda: not bus.name_has_owner(names[service]))


def restart(service):
    """Ends a mocked service and starts a fresh one under the same name, as an
    upgrade or a crash and restart would: whatever it held is forgotten."""
    if service == 'logind':
        daemon = processes['org.freedesktop.login1']
        daemon.terminate()
        daemon.wait(timeout=5)
        bus = DBusTestCase.get_dbus(True)
        wait_for(lambda: not bus.name_has_owner('org.freedesktop.login1'))
    else:
        stop(service)
    start(service)


def set_logind_idle(seconds):
    """Idle for that long by logind's hint; None for not idle."""
    since = dbus.UInt64(int((time.time() - (seconds or 0)) * 1e6))
    mocks['logind'].Set(LOGIND_MANAGER, 'IdleSinceHint', since, dbus_interface=PROPS)
    mocks['logind'].Set(LOGIND_MANAGER, 'IdleHint', dbus.Boolean(seconds is not None), dbus_interface=PROPS)


stalls = {}


def stall_logind(seconds):
    """logind stops answering (it is stopped, as a busy or swapped-out service
    is), and answers what came meanwhile after that many seconds."""
    stall('org.freedesktop.login1', seconds)


def stall(name, seconds):
    """The mocked service of that bus name stops answering, as a busy one
    does, and answers what came meanwhile after that many seconds."""
    daemon = processes[name]
    os.kill(daemon.pid, signal.SIGSTOP)
    timer = threading.Timer(seconds, lambda: os.kill(daemon.pid, signal.SIGCONT))
    timer.daemon = True
    timer.start()
    stalls[daemon.pid] = timer


def kill_logind():
    """logind ends at once, answering nothing (also when stalled); its name
    leaves the bus."""
    daemon = processes.pop('org.freedesktop.login1')
    daemons.remove(daemon)
    # Its number may be another process's by the time the stall would end.
    if daemon.pid in stalls:
        stalls.pop(daemon.pid).cancel()
    daemon.kill()
    daemon.wait(timeout=5)
    bus = DBusTestCase.get_dbus(True)
    return wait_for(lambda: not bus.name_has_owner('org.freedesktop.login1'))


def pause_bus(system_bus, paused):
    """Stops (or lets go on) a bus daemon: it accepts connections but
    answers nothing meanwhile."""
    pid = DBusTestCase.system_bus_pid if system_bus else DBusTestCase.session_bus_pid
    if not pid:
        return  # it has been stopped
    try:
        os.kill(pid, signal.SIGSTOP if paused else signal.SIGCONT)
    except ProcessLookupError:
        pass  # it has ended already


def refuse_inhibit():
    mocks['logind'].AddMethod(LOGIND_MANAGER, 'Inhibit', 'ssss', 'h',
                              'raise dbus.exceptions.DBusException("Refused by policy", '
                              'name="org.freedesktop.DBus.Error.AccessDenied")', dbus_interface=MOCK)


def slow_screensaver_inhibit(seconds):
    """The screen saver answers its Inhibit only after that many seconds."""
    mocks['screensaver'].AddMethod('org.freedesktop.ScreenSaver', 'Inhibit', 'ss', 'u',
                                   f'__import__("time").sleep({seconds}); ret = 1', dbus_interface=MOCK)


def emit_logind(member, value):
    mocks['logind'].EmitSignal(LOGIND_MANAGER, member, 'b', [value], dbus_interface=MOCK)


def set_session_property(name, value):
    session = DBusTestCase.get_dbus(True).get_object('org.freedesktop.login1', SESSION_PATH)
    session.UpdateProperties('org.freedesktop.login1.Session', {name: value}, dbus_interface=MOCK)


def add_user_session(session_id, remote):
    """Another session of this user starts (a remote one: the user logged in
    from elsewhere), as logind says with SessionNew."""
    path = mocks['logind'].AddSession(session_id, 'seat0', dbus.UInt32(os.getuid()), 'tester', False,
                                      dbus_interface=MOCK)
    session = DBusTestCase.get_dbus(True).get_object('org.freedesktop.login1', path)
    session.Set('org.freedesktop.login1.Session', 'Remote', dbus.Boolean(remote), dbus_interface=PROPS)
    mocks['logind'].EmitSignal(LOGIND_MANAGER, 'SessionNew', 'so', [session_id, path], dbus_interface=MOCK)
    return str(path)


def remove_user_session(session_id):
    """The session ends, as logind says with SessionRemoved."""
    path = f'/org/freedesktop/login1/session/{session_id}'
    mocks['logind'].RemoveObject(path, dbus_interface=MOCK)
    mocks['logind'].EmitSignal(LOGIND_MANAGER, 'SessionRemoved', 'so', [session_id, dbus.ObjectPath(path)],
                               dbus_interface=MOCK)


def slow_session_listing(seconds):
    """logind lists the sessions only after that many seconds (a busy logind),
    longer than a call waits by default."""
    mocks['logind'].AddMethod(LOGIND_MANAGER, 'ListSessions', '', 'a(susso)',
                              f'__import__("time").sleep({seconds}); '
                              'ret = [(k.split("/")[-1], o.Get("org.freedesktop.login1.Session", "User")[0], '
                              'o.Get("org.freedesktop.login1.Session", "Name"), '
                              'o.Get("org.freedesktop.login1.Session", "Seat")[0], k) '
                              'for k, o in objects.items() if "/session/" in k]', dbus_interface=MOCK)


def session_calls(method):
    session = DBusTestCase.get_dbus(True).get_object('org.freedesktop.login1', SESSION_PATH)
    return [[plain(a) for a in args] for _, name, args in session.GetCalls(dbus_interface=MOCK) if name == method]


def set_logind_lid(closed):
    mocks['logind'].Set(LOGIND_MANAGER, 'LidClosed', dbus.Boolean(closed), dbus_interface=PROPS)


def set_upower_lid(closed):
    # The mock's Set sends PropertiesChanged, as the daemon does.
    mocks['upower'].Set('org.freedesktop.UPower', 'LidIsClosed', dbus.Boolean(closed), dbus_interface=PROPS)


def nm_manager():
    return DBusTestCase.get_dbus(True).get_object(NM_MANAGER, '/org/freedesktop/NetworkManager')


def path_part(text):
    return ''.join(c if c.isascii() and c.isalnum() else '_' for c in text)


def join_wifi(ssid, primary=True):
    """The Wi-Fi device joins the network (made on first use); answers the
    active connection's path."""
    nm = mocks['networkmanager']
    if NM_WIFI_DEVICE not in nm_manager().GetDevices(dbus_interface=NM_MANAGER):
        nm.AddWiFiDevice('wlan0', 'wlan0', 30, dbus_interface=MOCK)
    name = path_part(ssid)
    point = nm.AddAccessPoint(NM_WIFI_DEVICE, 'ap_' + name, ssid, '00:11:22:33:44:55', 2, 2412, 54000, 80, 0,
                              dbus_interface=MOCK)
    connection = nm.AddWiFiConnection(NM_WIFI_DEVICE, 'c_' + name, ssid, '', dbus_interface=MOCK)
    active = nm.AddActiveConnection([NM_WIFI_DEVICE], connection, point, 'a_' + name, 2, dbus_interface=MOCK)
    if primary:
        nm_manager().Set(NM_MANAGER, 'PrimaryConnection', dbus.ObjectPath(active), dbus_interface=PROPS)
    return str(active)


def leave_wifi(ssid):
    """The Wi-Fi device leaves the network and forgets its access point and
    connection, so that it can join the network again."""
    nm = mocks['networkmanager']
    active = '/org/freedesktop/NetworkManager/ActiveConnection/a_' + path_part(ssid)
    if nm_manager().Get(NM_MANAGER, 'PrimaryConnection', dbus_interface=PROPS) == active:
        nm_manager().Set(NM_MANAGER, 'PrimaryConnection', dbus.ObjectPath('/'), dbus_interface=PROPS)
    nm.RemoveActiveConnection(NM_WIFI_DEVICE, active, dbus_interface=MOCK)
    nm.RemoveWifiConnection(NM_WIFI_DEVICE, '/org/freedesktop/NetworkManager/Settings/c_' + path_part(ssid),
                            dbus_interface=MOCK)
    nm.RemoveAccessPoint(NM_WIFI_DEVICE, '/org/freedesktop/NetworkManager/AccessPoint/ap_' + path_part(ssid),
                         dbus_interface=MOCK)


def set_wifi_strength(ssid, strength):
    mocks['networkmanager'].SetProperty('/org/freedesktop/NetworkManager/AccessPoint/ap_' + path_part(ssid),
                                        NM_MANAGER + '.AccessPoint', 'Strength', dbus.Byte(strength, variant_level=1),
                                        dbus_interface=MOCK)


def connection_uuid(active):
    bus = DBusTestCase.get_dbus(True)
    return str(bus.get_object(NM_MANAGER, active).Get(NM_MANAGER + '.Connection.Active', 'Uuid', dbus_interface=PROPS))


def connect_vpn(name, kind, uuid):
    """A connection of the type ('vpn', 'wireguard') with that name and uuid
    is activated beside the others, on no device of its own."""
    settings = DBusTestCase.get_dbus(True).get_object(NM_MANAGER, '/org/freedesktop/NetworkManager/Settings')
    connection = settings.AddConnection({'connection': {'id': name, 'type': kind, 'uuid': uuid}},
                                        dbus_interface=NM_MANAGER + '.Settings')
    mocks['networkmanager'].AddActiveConnection(dbus.Array([], signature='s'), connection, '/', 'v_' + path_part(name),
                                                2, dbus_interface=MOCK)


def disconnect_vpn(name):
    active = dbus.ObjectPath('/org/freedesktop/NetworkManager/ActiveConnection/v_' + path_part(name))
    nm = mocks['networkmanager']
    remaining = [path for path in nm_manager().Get(NM_MANAGER, 'ActiveConnections', dbus_interface=PROPS)
                 if path != active]
    nm.SetProperty('/org/freedesktop/NetworkManager', NM_MANAGER, 'ActiveConnections',
                   dbus.Array(remaining, signature='o', variant_level=1), dbus_interface=MOCK)
    nm.RemoveObject(active, dbus_interface=MOCK)


def resolved_servers(servers):
    def entry(link, address):
        family = socket.AF_INET6 if ':' in address else socket.AF_INET
        return dbus.Struct((dbus.Int32(link), dbus.Int32(family),
                            dbus.Array([dbus.Byte(b) for b in socket.inet_pton(family, address)], signature='y')))
    return dbus.Array([entry(link, address) for link, address in servers], signature='(iiay)')


def set_resolved_servers(servers):
    """servers: (link index, address) pairs, link 0 the service's own."""
    mocks['resolved'].Set(RESOLVED_MANAGER, 'DNS', resolved_servers(servers), dbus_interface=PROPS)


def bluez(method, *args):
    """Calls one of the Bluetooth mock's own methods on the adapter hci0."""
    return getattr(mocks['bluez'], method)('hci0', *args, dbus_interface='org.bluez.Mock')


def forget_bluetooth(address):
    adapter = DBusTestCase.get_dbus(True).get_object('org.bluez', '/org/bluez/hci0')
    adapter.RemoveDevice('/org/bluez/hci0/dev_' + address.replace(':', '_'), dbus_interface='org.bluez.Adapter1')


# --- the panel's side of a status item ----------------------------------------------------------

def panel_item():
    """The bus name of the item last registered with the watcher, or None."""
    registered = calls('sni-watcher', 'RegisterStatusNotifierItem')
    return registered[-1][0] if registered else None


def panel_owner():
    """The unique name of the connection the item is on: it keeps it whatever
    names the item takes."""
    return str(DBusTestCase.get_dbus(False).get_name_owner(panel_item()))


def panel_listed():
    """The items the watcher lists."""
    return plain(mocks['sni-watcher'].Get(SNI_WATCHER, 'RegisteredStatusNotifierItems', dbus_interface=PROPS))


def panel_forget_items():
    """The watcher lists no item any more."""
    mocks['sni-watcher'].Set(SNI_WATCHER, 'RegisteredStatusNotifierItems', dbus.Array([], signature='s'),
                             dbus_interface=PROPS)


def panel_host_appears():
    mocks['sni-watcher'].EmitSignal(SNI_WATCHER, 'StatusNotifierHostRegistered', '', [], dbus_interface=MOCK)


hosts = {}


def start_host(kind, *args):
    """Starts a stand-in panel (panel_hosts.py): 'menu', 'inside', 'registration' or 'preloading', with the
    host's own arguments."""
    host = {'menu': panel_hosts.MenuHost, 'inside': panel_hosts.InsideSubmenuHost,
            'registration': panel_hosts.RegistrationHost, 'preloading': panel_hosts.PreloadingHost}[kind]
    hosts[kind] = host(os.environ['DBUS_SESSION_BUS_ADDRESS'], *args)


def match_rules(name):
    """The match rules of the connection that owns the name, as the bus holds them."""
    bus = DBusTestCase.get_dbus(False)
    driver = bus.get_object('org.freedesktop.DBus', '/org/freedesktop/DBus')
    owner = name if name.startswith(':') else bus.get_name_owner(name)
    return plain(driver.GetAllMatchRules(dbus_interface='org.freedesktop.DBus.Debug.Stats').get(owner, []))


def process_match_rules(pid):
    """Every match rule that the process's connections hold on either bus, as
    the bus daemons hold them (their debug statistics)."""
    rules = []
    for system_bus in (False, True):
        bus = DBusTestCase.get_dbus(system_bus)
        driver = bus.get_object('org.freedesktop.DBus', '/org/freedesktop/DBus')
        held = driver.GetAllMatchRules(dbus_interface='org.freedesktop.DBus.Debug.Stats')
        for name, named in held.items():
            try:
                owner_pid = driver.GetConnectionUnixProcessID(name, dbus_interface='org.freedesktop.DBus')
            except dbus.exceptions.DBusException:
                continue  # gone meanwhile
            if owner_pid == pid:
                rules.extend(str(rule) for rule in named)
    return rules


def panel_object(path):
    return DBusTestCase.get_dbus(False).get_object(panel_item(), path)


def panel_property(name):
    return plain(panel_object('/StatusNotifierItem').Get(SNI_ITEM, name, dbus_interface=PROPS))


def panel_icon():
    """The item's pixmaps as (width, height, bytes, opaque pixels)."""
    pixmaps = panel_object('/StatusNotifierItem').Get(SNI_ITEM, 'IconPixmap', dbus_interface=PROPS)
    return [(int(w), int(h), len(data), sum(1 for a in bytes(data)[::4] if a)) for w, h, data in pixmaps]


def panel_letters(side):
    """The item's picture of that height: (width, height, width and height of
    the box around its strong pixels, alpha 200 and more: a title drawn in,
    and a checksum of its pixels)."""
    pixmaps = panel_object('/StatusNotifierItem').Get(SNI_ITEM, 'IconPixmap', dbus_interface=PROPS)
    for w, h, data in pixmaps:
        if int(h) != side:
            continue
        alpha = bytes(data)[::4]
        strong = [(i % int(w), i // int(w)) for i, a in enumerate(alpha) if a >= 200]
        checksum = zlib.crc32(bytes(data))
        if not strong:
            return (int(w), int(h), 0, 0, checksum)
        xs, ys = [x for x, _ in strong], [y for _, y in strong]
        return (int(w), int(h), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1, checksum)
    return None


def panel_ink(side):
    """The grey of the item's picture of that height where it is most opaque:
    the ink its picture is drawn in."""
    pixmaps = panel_object('/StatusNotifierItem').Get(SNI_ITEM, 'IconPixmap', dbus_interface=PROPS)
    for w, h, data in pixmaps:
        if int(h) == side:
            data = bytes(data)
            strongest = max(range(0, len(data), 4), key=lambda i: data[i])
            return data[strongest + 1]
    return None


def panel_layout():
    """The menu as a list of entries: (id, parent id, properties)."""
    revision, root = panel_object('/MenuBar').GetLayout(0, -1, dbus.Array([], signature='s'),
                                                        dbus_interface=DBUSMENU)
    entries = []

    def walk(entry, parent):
        entries.append((int(entry[0]), parent, plain(entry[1])))
        for child in entry[2]:
            walk(child, int(entry[0]))
    walk(root, None)
    return entries


def panel_entry(label):
    """The id and properties of the visible menu entry with the label."""
    for entry_id, _, properties in panel_layout():
        if properties.get('label') == label.replace('_', '__') and properties.get('visible', True):
            return entry_id, properties
    return None


def panel_event(entry_id, event, wait=True, menu=None):
    """Sends a menu event; without wait, as a panel sends it: no answer awaited.
    menu: the menu's object, when it was found before (the program may be gone
    by now, and finding it again would fail)."""
    (menu or panel_object('/MenuBar')).Event(entry_id, event, dbus.String('', variant_level=1), dbus.UInt32(0),
                                             dbus_interface=DBUSMENU, ignore_reply=not wait)


def korvane(command, options=None):
    """Asks the running program through its scripting channel, with the command's options."""
    service = DBusTestCase.get_dbus(False).get_object('com.qz.Korvane', '/com/qz/Korvane')
    return plain(service.Perform(command, dbus.Dictionary(options or {}, signature='ss'),
                                 dbus_interface='com.qz.Korvane.Scripting'))


def panel_choose(label):
    """With a program that runs on its own: opens the menu, clicks the entry
    with the label once it is there, and closes the menu."""
    menu = panel_object('/MenuBar')
    panel_event(0, 'opened', menu=menu)
    entry = wait_for(lambda: panel_entry(label))
    if entry:
        panel_event(entry[0], 'clicked', menu=menu)
    # The click may have ended the program (Quit): the close is not answered,
    # and goes to the menu found before the click.
    panel_event(0, 'closed', wait=False, menu=menu)
    return bool(entry)


# A program that takes Korvane's name on the session bus and answers every
# script with true, as Korvane would.
SQUATTER = """
import sys, dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(sys.argv[1])
class Squatter(dbus.service.Object):
    @dbus.service.method('com.qz.Korvane.Scripting', in_signature='sa{ss}', out_signature='v')
    def Perform(self, command, options):
        return dbus.Boolean(True, variant_level=1)
Squatter(bus, '/com/qz/Korvane')
owned = bus.request_name('com.qz.Korvane', dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
print('OWNER' if owned == dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER else 'NOT OWNER', flush=True)
GLib.MainLoop().run()
"""


def squat(uid=None):
    """Starts the squatter (as the user id, when given: the session bus then
    lets every user in); answers whether it owns the name."""
    if uid is not None:
        conf = DBusTestCase.get_services_dir().rsplit('/', 1)[0] + '/dbusmock_session_cfg'
        with open(conf, encoding='utf-8') as config:
            text = config.read()
        with open(conf, 'w', encoding='utf-8') as config:
            config.write(text.replace('<allow own="*"/>', '<allow own="*"/>\n    <allow user="*"/>'))
        bus = DBusTestCase.get_dbus(False).get_object('org.freedesktop.DBus', '/org/freedesktop/DBus')
        bus.ReloadConfig(dbus_interface='org.freedesktop.DBus')

    def as_user():
        if uid is not None:
            os.setgroups([])
            os.setgid(uid)
            os.setuid(uid)
    squatter = subprocess.Popen(['/usr/bin/python3', '-c', SQUATTER, os.environ['DBUS_SESSION_BUS_ADDRESS']],
                                stdout=subprocess.PIPE, text=True, preexec_fn=as_user)
    daemons.append(squatter)
    processes['squatter'] = squatter
    return squatter.stdout.readline().strip()


def stop_squatter():
    """The squatter ends; its name leaves it."""
    squatter = processes.pop('squatter')
    squatter.terminate()
    squatter.wait(timeout=5)
    daemons.remove(squatter)
    return True


pending = {}


def panel_call_later(interface, path, method, *args):
    """Calls a method of the item that answers only once Korvane's main loop
    has acted, from a thread of its own (the test runs that loop meanwhile);
    answers a number for panel_answer."""
    number = len(pending)
    pending[number] = None

    def call():
        try:
            bus = dbus.bus.BusConnection(os.environ['DBUS_SESSION_BUS_ADDRESS'])
            answer = bus.get_object(panel_item(), path).get_dbus_method(method, interface)(*args, timeout=10)
            pending[number] = ('OK', plain(answer))
        except dbus.exceptions.DBusException as error:
            pending[number] = ('ERR', error.get_dbus_name())
    threading.Thread(target=call, daemon=True).start()
    return number


def panel_answer(number):
    return pending[number]


def call_korvane(name, path, interface, method, signature, args):
    """Calls a method of the running program as any client of the bus may,
    with arguments of any size: ('OK', answer) or ('ERR', error name)."""
    bus = dbus.bus.BusConnection(os.environ['DBUS_SESSION_BUS_ADDRESS'])
    try:
        return ('OK', plain(bus.call_blocking(name, path, interface, method, signature, args, timeout=120)))
    except dbus.exceptions.DBusException as error:
        return ('ERR', error.get_dbus_name())
    finally:
        bus.close()


def menu_call(method, signature, *args):
    """A call of the item's menu (call_korvane)."""
    return call_korvane(panel_item(), '/MenuBar', DBUSMENU, method, signature, args)


relayed = []


def session_relay():
    """A socket that carries each connection made to it on to the session
    bus, whose connection that registered a status item cut_relayed() ends
    while the bus runs on, as a daemon ends the connection of a client it
    refuses. Answers its address."""
    target = os.environ['DBUS_SESSION_BUS_ADDRESS'].split(',')[0]
    kind, _, where = target.partition('=')
    upstream_address = ('\0' + where) if kind == 'unix:abstract' else where
    path = os.path.join(DBusTestCase.get_services_dir().rsplit('/', 1)[0], 'relay')
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen()
    marker = b'RegisterStatusNotifierItem'

    def pump(source, sink, pair=None):
        seen = b''
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                if pair is not None and not pair['item']:
                    seen = seen[-len(marker):] + data
                    pair['item'] = marker in seen
                sink.sendall(data)
        except OSError:
            pass
        for end in (source, sink):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def accept():
        while True:
            client, _ = server.accept()
            upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            upstream.connect(upstream_address)
            pair = {'ends': (client, upstream), 'item': False}
            relayed.append(pair)
            threading.Thread(target=pump, args=(client, upstream, pair), daemon=True).start()
            threading.Thread(target=pump, args=(upstream, client), daemon=True).start()
    threading.Thread(target=accept, daemon=True).start()
    return 'unix:path=' + path


def relayed_items():
    """How many of the relay's connections have registered a status item."""
    return sum(1 for pair in relayed if pair['item'])


def cut_relayed():
    """Ends the relay's connections that registered a status item; answers how many."""
    cut = [pair for pair in relayed if pair['item']]
    for pair in cut:
        for end in pair['ends']:
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        relayed.remove(pair)
    return len(cut)


def portal():
    """The desktop portal's object, made on first use; its interfaces are added by each service."""
    if 'portal' not in mocks:
        mocks['portal'] = spawn_plain(PORTAL, PORTAL_PATH, PORTAL_SETTINGS)
    return mocks['portal']


def bound_shortcuts():
    """Each BindShortcuts call as (session, [(id, preferred trigger)])."""
    return [(args[0], [(s[0], s[1].get('preferred_trigger')) for s in args[1]])
            for args in calls('portal', 'BindShortcuts')]


def session_closed(session):
    session = DBusTestCase.get_dbus(False).get_object(PORTAL, session)
    return any(name == 'Close' for _, name, _ in session.GetCalls(dbus_interface=MOCK))


def press_portal_shortcut(session, shortcut_id):
    portal().EmitSignal(PORTAL_SHORTCUTS, 'Activated', 'osta{sv}',
                        [dbus.ObjectPath(session), shortcut_id, dbus.UInt64(0), dbus.Dictionary({}, signature='sv')],
                        dbus_interface=MOCK)


def answer_bind_shortcuts(response, bound, refusing=()):
    """How the desktop answers BindShortcuts from now on: its response (0
    granted, 1 cancelled) and whether the shortcuts asked for are listed as
    bound (a desktop that cannot name the program binds none), but for the
    ids it refuses (keys it keeps for itself)."""
    listed = f'list(filter(lambda s: s[0] not in {tuple(refusing)!r}, args[1]))' if bound else '[]'
    portal().AddMethods(PORTAL_SHORTCUTS, [
        ('BindShortcuts', 'oa(sa{sv})sa{sv}', 'o',
         'handle = "/org/freedesktop/portal/desktop/request/1/" + args[3]["handle_token"]; '
         'self.AddObject(handle, "org.freedesktop.portal.Request", {}, []); '
         'objects[handle].EmitSignal("org.freedesktop.portal.Request", "Response", "ua{sv}", '
         f'[dbus.UInt32({response}), {{"shortcuts": dbus.Array({listed}, signature="(sa{{sv}})", variant_level=1)}}]); '
         'ret = handle'),
    ], dbus_interface=MOCK)


def answer_remote_desktop_start(response):
    """What the person answers the remote desktop's dialog from now on: 0
    allowed (with a restore token), 1 refused, None only later, by
    person_answers_remote_desktop."""
    answer = ('' if response is None else
              f'results = {{"devices": dbus.UInt32(2, variant_level=1), '
              f'"restore_token": dbus.String("token-" + str(len(self.call_log)), variant_level=1)}} if {response} == 0 '
              'else dbus.Dictionary({}, signature="sv"); '
              'objects[handle].EmitSignal("org.freedesktop.portal.Request", "Response", "ua{sv}", '
              f'[dbus.UInt32({response}), results]); ')
    portal().AddMethods(PORTAL_REMOTE_DESKTOP, [
        ('Start', 'osa{sv}', 'o',
         'handle = "/org/freedesktop/portal/desktop/request/1/" + args[2]["handle_token"]; '
         'self.AddObject(handle, "org.freedesktop.portal.Request", {}, []); ' + answer + 'ret = handle'),
    ], dbus_interface=MOCK)


# The Start requests the person has answered.
answered_starts = set()


def person_answers_remote_desktop(response):
    """The person answers the dialog of each Start still waiting: 0 allowed
    (the devices, no token: a portal that keeps nothing), 1 cancelled. Answers
    how many were waiting."""
    waiting = ['/org/freedesktop/portal/desktop/request/1/' + args[2]['handle_token']
               for args in calls('portal', 'Start')]
    waiting = [handle for handle in waiting if handle not in answered_starts]
    results = ({'devices': dbus.UInt32(2, variant_level=1)} if response == 0
               else dbus.Dictionary({}, signature='sv'))
    for handle in waiting:
        answered_starts.add(handle)
        DBusTestCase.get_dbus(False).get_object(PORTAL, handle).EmitSignal(
            'org.freedesktop.portal.Request', 'Response', 'ua{sv}', [dbus.UInt32(response), results],
            dbus_interface=MOCK)
    return len(waiting)


def remote_desktop_selections():
    """Each SelectDevices call's options but its handle token."""
    return [{key: value for key, value in args[1].items() if key != 'handle_token'}
            for args in calls('portal', 'SelectDevices')]


def remote_desktop_sessions():
    """The session of each CreateSession of the remote desktop, in order."""
    return ['/org/freedesktop/portal/desktop/session/1/' + args[0]['session_handle_token']
            for args in calls('portal', 'CreateSession')]


def pointer_motions():
    """Each NotifyPointerMotion as (session, dx, dy)."""
    return [(args[0], args[2], args[3]) for args in calls('portal', 'NotifyPointerMotion')]


def replace_portal(service, start_answer=0):
    """A new portal of the service takes the name from the running one, as a
    restarted portal does (the name changes owner at once): it knows none of
    the old one's sessions, and its Start answers start_answer (see
    answer_remote_desktop_start). The old one ends. Run it without serving the
    program's loop, so that the new portal is whole before the program hears
    of it. Answers whether the name changed owner."""
    bus = DBusTestCase.get_dbus(False)
    before = bus.get_name_owner(PORTAL)
    old = processes.pop(PORTAL)
    mocks.pop('portal')
    # A mock takes its name replacing an owner that allows it, as every mock
    # does (the test case's own spawning refuses a name that has an owner).
    daemons.append(subprocess.Popen([sys.executable, '-m', 'dbusmock', PORTAL, PORTAL_PATH, PORTAL_SETTINGS],
                                    stdout=MOCK_LOG))
    processes[PORTAL] = daemons[-1]
    wait_for(lambda: bus.get_name_owner(PORTAL) != before)
    mocks['portal'] = bus.get_object(PORTAL, PORTAL_PATH)
    start(service)
    answer_remote_desktop_start(start_answer)
    old.terminate()
    old.wait(timeout=5)
    return bus.get_name_owner(PORTAL) != before


def restart_portal(service, start_answer=0):
    """The portal stops, and a new one of the service starts (its name
    without an owner in between), answering Start with start_answer. Run it
    without serving the program's loop, as replace_portal. Answers whether the
    new one holds the name."""
    stop('portal')
    mocks.pop('portal')
    start(service)
    answer_remote_desktop_start(start_answer)
    return DBusTestCase.get_dbus(False).name_has_owner(PORTAL)


def refuse_remote_desktop_sessions():
    """The portal offers a pointer but takes no CreateSession (its back end
    cannot make one): the call answers an error."""
    portal().AddMethods(PORTAL_REMOTE_DESKTOP, [
        ('CreateSession', 'a{sv}', 'o',
         'raise dbus.exceptions.DBusException("no back end", name="org.freedesktop.DBus.Error.Failed")'),
    ], dbus_interface=MOCK)
    return True


def close_portal_session(session):
    """The desktop ends the session (the person stopped sharing, say)."""
    DBusTestCase.get_dbus(False).get_object(PORTAL, session).EmitSignal(
        PORTAL_SESSION, 'Closed', 'a{sv}', dbus.Array([dbus.Dictionary({}, signature='sv')], signature='v'),
        dbus_interface=MOCK)


def xfconf_set(channel, prop, value):
    """One of Xfce's settings: a bool, an int (kept unsigned), a float or a
    list of floats (an array of doubles, as a panel's colour)."""
    if isinstance(value, bool):
        value = dbus.Boolean(value)
    elif isinstance(value, int):
        value = dbus.UInt32(value)
    elif isinstance(value, float):
        value = dbus.Double(value)
    elif isinstance(value, list):
        value = dbus.Array([dbus.Double(v, variant_level=1) if isinstance(v, float) else
                            dbus.Int32(v, variant_level=1) for v in value], signature='v')
    mocks['xfconf'].SetProperty(channel, prop, value, dbus_interface=XFCONF)


def xfconf_reset(channel, prop):
    mocks['xfconf'].ResetProperty(channel, prop, False, dbus_interface=XFCONF)


def xfconf_channel(channel, properties):
    """The channel holding these properties alone, each change said."""
    for prop in mocks['xfconf'].GetAllProperties(channel, '/', dbus_interface=XFCONF):
        xfconf_reset(channel, prop)
    for prop, value in properties.items():
        xfconf_set(channel, prop, value)


def shell_restart(mode):
    """The shell started again in that session mode."""
    shell_mode['mode'] = mode
    restart('gnome-shell')


def shell_extension(uuid, state, path):
    """An extension's state (1 running, 2 disabled) and folder, as the shell
    answers and announces it."""
    info = dbus.Dictionary({'uuid': uuid, 'state': dbus.Double(state), 'path': path}, signature='sv')
    mocks['gnome-shell'].AddMethod(
        SHELL_EXTENSIONS, 'GetExtensionInfo', 's', 'a{sv}',
        f'ret = dbus.Dictionary({{"state": dbus.Double({state}), "path": {path!r}}} if args[0] == {uuid!r} else {{}}, '
        'signature="sv")', dbus_interface=MOCK)
    mocks['gnome-shell'].EmitSignal(SHELL_EXTENSIONS, 'ExtensionStateChanged', 'sa{sv}', [uuid, info],
                                    dbus_interface=MOCK)


def set_color_scheme(scheme, announce=True):
    """The desktop's colour scheme (0 none, 1 dark, 2 light): what Read
    answers (and ReadOne, unless the portal is of the old kind), announced
    with SettingChanged."""
    portal = mocks['portal']
    # Read wraps the value in one variant more than ReadOne does.
    methods = [('Read', 'ss', 'v', f'ret = dbus.UInt32({scheme}, variant_level=2)')]
    if 'portal' not in old_portals:
        methods.append(('ReadOne', 'ss', 'v', f'ret = dbus.UInt32({scheme}, variant_level=1)'))
    portal.AddMethods(PORTAL_SETTINGS, methods, dbus_interface=MOCK)
    if announce:
        portal.EmitSignal(PORTAL_SETTINGS, 'SettingChanged', 'ssv',
                          ['org.freedesktop.appearance', 'color-scheme', dbus.UInt32(scheme, variant_level=1)],
                          dbus_interface=MOCK)


traffic = {'stop': None, 'rounds': 0}


def start_traffic():
    """Until stop_traffic(), from a connection of its own: the panel opens and
    closes the item's menu and reads its layout, the notification server
    closes and answers Korvane's notices, and the settings portal announces
    a new colour scheme, each without waiting for Korvane, which may be
    quitting or gone meanwhile (a call that fails is simply made again)."""
    stopping = threading.Event()
    traffic['stop'] = stopping

    def run():
        bus = dbus.bus.BusConnection(os.environ['DBUS_SESSION_BUS_ADDRESS'])
        number = 0
        item = None
        while not stopping.is_set():
            number += 1
            if item is None:
                try:
                    item = panel_item()
                except Exception:  # pylint: disable=broad-except
                    pass
            steps = [
                lambda: bus.call_blocking(item, '/MenuBar', DBUSMENU, 'Event', 'isvu',
                                          (0, 'opened' if number % 2 else 'closed', dbus.String(''), 0),
                                          timeout=0.3),
                lambda: bus.call_blocking(item, '/MenuBar', DBUSMENU, 'AboutToShow', 'i', (0,),
                                          timeout=0.3),
                lambda: bus.call_blocking(item, '/MenuBar', DBUSMENU, 'GetLayout', 'iias',
                                          (0, -1, dbus.Array([], signature='s')), timeout=0.3),
                lambda: bus.call_blocking(PORTAL, PORTAL_PATH, MOCK, 'EmitSignal', 'sssav',
                                          (PORTAL_SETTINGS, 'SettingChanged', 'ssv',
                                           ['org.freedesktop.appearance', 'color-scheme',
                                            dbus.UInt32(number % 3, variant_level=1)]), timeout=0.3),
                lambda: bus.call_blocking('org.freedesktop.Notifications', '/org/freedesktop/Notifications', MOCK,
                                          'EmitSignal', 'sssav',
                                          ('org.freedesktop.Notifications',
                                           'NotificationClosed' if number % 2 else 'ActionInvoked',
                                           'uu' if number % 2 else 'us',
                                           [dbus.UInt32(1 + number % 4), dbus.UInt32(2) if number % 2 else 'default']),
                                          timeout=0.3),
            ]
            for step in steps:
                try:
                    step()
                except Exception:  # pylint: disable=broad-except
                    pass
            traffic['rounds'] = number
            time.sleep(0.005)
        bus.close()

    thread = threading.Thread(target=run, daemon=True)
    traffic['thread'] = thread
    thread.start()
    return True


def stop_traffic():
    """Ends the traffic of start_traffic(); answers how many rounds it made."""
    traffic['stop'].set()
    traffic['thread'].join(timeout=10)
    return traffic['rounds']


def stop_bus(pid):
    """Ends a bus daemon. It forked away from us, so it is not our child to
    wait for; a descriptor of the process names it while it is signalled and
    waited for, where its number could by then name another process. Once
    ended it is forgotten, so that the fixture's end does not signal the
    number again."""
    try:
        handle = os.pidfd_open(pid)
    except ProcessLookupError:
        handle = None
    if handle is not None:
        try:
            signal.pidfd_send_signal(handle, signal.SIGTERM)
            if not select.select([handle], [], [], 3)[0]:
                signal.pidfd_send_signal(handle, signal.SIGKILL)
        except ProcessLookupError:
            pass
        finally:
            os.close(handle)
    if pid == DBusTestCase.system_bus_pid:
        DBusTestCase.system_bus_pid = None
    if pid == DBusTestCase.session_bus_pid:
        DBusTestCase.session_bus_pid = None


def main():
    DBusTestCase.start_system_bus()
    DBusTestCase.start_session_bus()
    try:
        for service in sys.argv[1:]:
            start(service)
        print('READY', os.environ['DBUS_SYSTEM_BUS_ADDRESS'], os.environ['DBUS_SESSION_BUS_ADDRESS'], flush=True)
        scope = dict(globals())
        for line in sys.stdin:
            line = line.strip()
            if not line:
                continue
            try:
                try:
                    value = eval(line, scope)  # pylint: disable=eval-used
                except SyntaxError:
                    exec(line, scope)  # pylint: disable=exec-used
                    value = None
                print('OK', repr(value).replace('\n', ' '), flush=True)
            except Exception as error:  # pylint: disable=broad-except
                print('ERR', str(error).replace('\n', ' '), flush=True)
    finally:
        for host in hosts.values():
            host.stop()
        for daemon in daemons:
            daemon.terminate()
        for daemon in daemons:
            try:
                daemon.wait(timeout=3)
            except Exception:  # pylint: disable=broad-except
                daemon.kill()
        for pid in (DBusTestCase.system_bus_pid, DBusTestCase.session_bus_pid):
            if pid:
                pause_bus(pid == DBusTestCase.system_bus_pid, False)
                stop_bus(pid)
        shutil.rmtree(DBusTestCase.get_services_dir().rsplit('/', 1)[0], ignore_errors=True)


if __name__ == '__main__':
    main()

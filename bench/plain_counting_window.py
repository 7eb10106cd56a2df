#!/usr/bin/python3
"""A plain GTK window beside which a counting pane's cost is measured: three
caption and figure rows whose first and last figures count each second, the least a
GTK window showing a count each second costs.

Usage: plain_counting_window.py  (on the display of DISPLAY)

Prints "READY" on standard error once the window is on screen, and runs until
it is ended.
"""

import sys
import time

import gi

gi.require_version('Gtk', '3.0')
from gi.repository import GLib, Gtk  # noqa: E402


def total_text():
    seconds = int(time.monotonic())
    return '%d days %d hours %02d minutes %02d seconds' % (
        seconds // 86400, seconds // 3600 % 24, seconds // 60 % 60, seconds % 60)


def main():
    window = Gtk.Window(title='Plain counting window')
    grid = Gtk.Grid(row_spacing=6, column_spacing=12, margin=20)
    figures = []
    for row, caption in enumerate(('Total time awake:', 'Sessions recorded:', 'Average session:')):
        grid.attach(Gtk.Label(label=caption, xalign=0.0), 0, row, 1, 1)
        figure = Gtk.Label(label=total_text() if row != 1 else '1', xalign=0.0)
        grid.attach(figure, 1, row, 1, 1)
        figures.append(figure)
    window.add(grid)
    # Beside the measured program's window, not over it.
    window.move(520, 320)

    def count():
        figures[0].set_text(total_text())
        figures[2].set_text(total_text())
        return True

    def shown(*_):
        print('READY', file=sys.stderr, flush=True)

    window.connect('map-event', shown)
    window.connect('destroy', Gtk.main_quit)
    window.show_all()
    GLib.timeout_add(1000, count)
    Gtk.main()
    return 0


if __name__ == '__main__':
    sys.exit(main())

#pragma once

class AboutWindow;
class DebugConsole;
class InterfaceBuilder;

// The debug console window (rows table, auto-scroll checkbox, clear button,
// hidden until debug mode is switched on) and the debug-mode toggle, a
// checkbox in the About window.
void buildDebugConsole(const InterfaceBuilder& builder, DebugConsole& console, const AboutWindow& about);

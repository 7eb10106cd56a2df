#pragma once

class InterfaceBuilder;

// Builds the status menu with its items and connects their outlets.
void buildStatusMenu(InterfaceBuilder& builder);

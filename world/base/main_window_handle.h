#pragma once
// The main window as the links and the login service's orders reach it: its handle, the messages the links post
// to it and the menu commands an order stands for. The window procedure itself is the start-up's.
#include "platform/main_loop.h"

#include <cstdint>

// Window messages of the service links.
constexpr uint32_t WM_PELLAM_LINK = 1027;   // login link socket notice
constexpr uint32_t WM_SERVICE_LOGIN = 1029; // a service accepted this server's log-in
constexpr uint32_t WM_KS_LINK = 1034;       // storage link socket notice
constexpr uint32_t WM_QUORIN_LINK = 1038;   // extended storage link socket notice

// Menu commands of the "Players" and "About" popups.
constexpr uint32_t IDM_ABOUT = 104;
constexpr uint32_t IDM_DISCONNECT_WITH_CLOSE = 32924;
constexpr uint32_t IDM_DISCONNECT_WITHOUT_CLOSE = 32925;
constexpr uint32_t IDM_DISCONNECT_PLAYER = 32926;
constexpr uint32_t IDM_DISCONNECT_5_MINUTES = 32928;
constexpr uint32_t IDM_DISCONNECT_3_MINUTES = 32929;
constexpr uint32_t IDM_DISCONNECT_1_MINUTE = 32930;
constexpr uint32_t IDM_DISCONNECT_OFF_LEVELERS = 32987;
constexpr uint32_t IDM_DISCONNECT_OFF_TRADERS = 32988;

// The main window; null until the start-up sets it.
MainLoop* MainWindow();
void SetMainWindow(MainLoop* window);

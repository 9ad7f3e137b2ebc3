#pragma once
// The world server's program frame after the command line and the crash handler: the main window, the
// start-up, the service links, the message loop and the shutdown. Returns the exit code.
class MainLoop;

int ValdorWinMain(MainLoop& loop);

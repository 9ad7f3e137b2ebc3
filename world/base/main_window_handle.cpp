#include "world/base/main_window_handle.h"

namespace
{
MainLoop* gMainWindow = nullptr;
} // namespace

MainLoop* MainWindow()
{
    return gMainWindow;
}

void SetMainWindow(MainLoop* window)
{
    gMainWindow = window;
}

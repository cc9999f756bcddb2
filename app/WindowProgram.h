#pragma once

#include <functional>

class QMainWindow;

// The program as main() runs it: the command line's passes, the application
// object, the window and its event loop. `shown`, when given, is called once
// the window is shown (the start-up tests use it to look at the window and
// close it). Returns the exit code.
int RunWindowProgram(int argc, char** argv, const std::function<void(QMainWindow& window)>& shown = {});
